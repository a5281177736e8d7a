#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/StateDump.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// The reward box: every three minutes of main-race play one is due among the random boxes; a tap
// opens its page with the next prize of a fixed cycle, claimed for a rewarded ad through the
// congratulation page, whose confirm advances the cycle.
class RewardBoxManager : public engine::Component, public engine::StateSource {
  public:
    enum class EnumRewardBoxType : int {
        FreeGem = 0,
        FreeCar = 1,
        Earning5X = 2,
        TimeWarp = 3,
        FreeGemForBannerRemover = 4
    };
    static constexpr int kTypesInTurn = 4;
    static constexpr int kDropFromLevelIndex = 4;
    static constexpr int kOfferFromLastFreeCar = 8;
    static constexpr float kFreeCarPictureScale = 1.2f;

    static inline RewardBoxManager* ins = nullptr;

    bool timeToDropRewardBox = false;
    // The type of the next box, saved.
    int rewardType = 0;
    // The type of the box being opened.
    EnumRewardBoxType currentRewardType = EnumRewardBoxType::FreeGem;
    // By type; entry 1 becomes the picture of the free vehicle's level.
    std::vector<std::string> rewardSprites;
    std::vector<std::string> rewardMessages;
    std::vector<std::string> congratPageMessages;
    engine::Ref<engine::Text> rewardMessage;
    engine::Ref<engine::Image> rewardSprite;
    int boxClicks = 0;
    int claims = 0;

    void OnBoxClick();
    void OnClaimClick();
    void GiveReward();
    void NextRewardType();
    std::string GetRewardSprite(EnumRewardBoxType type) const;
    std::string GetRewardTextCongrats(EnumRewardBoxType type) const;
    void GiveRewardForRemoveBanner();
    EnumRewardBoxType GetCongratsRewardType() const { return currentRewardType; }
    void CountDown(float deltaTime);
    void CountDownSpecialOffer(float deltaTime);
    // The free vehicle's level: two below the highest unlocked, at least 1.
    static int FreeCarLevel();

    std::string StateName() const override { return "RewardBoxManager"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void RefreshCarSprite();
    engine::Routine CheckForRewardBox();
    void AnswerAd(int request, bool rewarded);

    int nextAdRequest_ = 0;
    // The box whose page was opened last and is not paid yet; an answer pays it once.
    int unpaidRequest_ = 0;
    bool claimOpen_ = false;
};
