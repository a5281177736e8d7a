#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/StateDump.h"
#include "minigames/quiz/StorySO.h"

// What the quiz's saved numbers give the player: the side characters' moods after an answer,
// the hero's wealth tier, which side characters stand on the menu, and the one-time gems of two
// questions a story, paid into the main game's diamonds.
class RewardManager : public engine::Component, public engine::StateSource {
  public:
    static constexpr int kFirstGemQuestion = 4;
    static constexpr int kSecondGemQuestion = 9;
    static constexpr int kFirstGems = 10;
    static constexpr int kSecondGems = 20;

    static inline RewardManager* instance = nullptr;

    int SelenaMood = 0, AnnaMood = 0, TinaMood = 0;
    // 0, or -1 when the last chosen option gave a character a negative value.
    int BoyMood = 0;

    // The last submitted option's value for character c; 0 when it has none.
    static int CharacterMood(int c);
    // On the correct panel, the moods take the last submitted option's values.
    void GivingPoint(const std::string& screen);
    static int ChangeSkinBaseOnGold(int money);
    static void AddCharachters(std::set<std::string>& names, const std::vector<int>& values,
                               const std::vector<StorySO::characterIcon>& characters);
    // Pays question q's gems of story s once; only questions 4 and 9 pay.
    static void AddGemReward(int s, int q);
    void ResetCharactersFlags();

    std::string StateName() const override { return "RewardManager"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void OnDestroy() override;
};
