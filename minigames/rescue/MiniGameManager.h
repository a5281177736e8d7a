#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/StateDump.h"

// Opens the rescue game from the main game: the HUD entry button hidden, greyed or live by the
// player's level, the one announcement when it opens up, and the switch into the game. The game
// lives, inactive, under `miniGameParent`; leaving it reloads the main scene.
class MiniGameManager : public engine::Component, public engine::StateSource {
  public:
    static constexpr int gameUnlockLevel = 12;
    // From this level index on the button shows, greyed until the unlock level.
    static constexpr int kGreyFromLevel = 5;
    static constexpr int kAnnouncementStep = 44;
    static constexpr engine::Color kLive{1, 1, 1, 1};
    static constexpr engine::Color kGrey{0.5f, 0.5f, 0.5f, 1};

    static inline MiniGameManager* ins = nullptr;
    // The announcement's guide words are on screen; their close leads the player to the button.
    static inline bool showNextMini = false;
    // Set on entering and kept for the process.
    static inline bool InMiniMergeGameForLimitedTimeOffer = false;
    // Set on entering, cleared on leaving.
    static inline bool InMiniMergeGameForRank = false;
    // An announcement was made and the game not entered since: the button wears its badge.
    static inline bool badgeDue = false;

    engine::Ref<engine::GameObject> miniGameButton;
    engine::Ref<engine::GameObject> newTag;
    engine::Ref<engine::GameObject> UnlockItem;
    std::vector<engine::Ref<engine::GameObject>> mainGameObjects;
    engine::Ref<engine::GameObject> miniGameParent;

    // The rescue game's controller exists and its object is active.
    static bool IsInMiniGame();
    // The availability check, as a routine of this manager: a check still waiting to announce
    // is replaced, so that two never announce.
    void StartCheck();
    engine::Routine CheckGameAvailable();
    void SwitchGame(bool isMiniGame);
    // The world position of the HUD entry button.
    engine::Vector3 GetButtonPos() const;

    std::string StateName() const override { return "MiniGameManager"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    enum class ButtonLook { Hidden, Grey, Live };
    engine::Routine CheckWhenLoaded();
    void ShowButton(ButtonLook look);
    engine::Routine AnnounceFirstTime();
    engine::Routine AnnounceRaised(int highest);
    engine::Routine WaitForFreeScreen(double pauseSeconds);
    void ShowBadge();

    ButtonLook look_ = ButtonLook::Hidden;
    engine::RoutineHandle check_;
};
