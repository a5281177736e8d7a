#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/StateDump.h"

namespace engine {
class SkeletonAnimation;
class Slider;
}  // namespace engine

// The story quiz's side in the main game: the HUD entry button hidden, greyed or live by the top
// vehicle, its new-tag, the one-time entry tutorial, the splash that hides the switch into the
// quiz panel, and the UFO's loop sound while either mini-game runs.
class VuraDezMiniGameManager : public engine::Component, public engine::StateSource {
  public:
    static constexpr int kUnlockPlane = 7;
    static constexpr int kGreyFromPlane = 2;
    static constexpr int kTutorialElement = 21;
    static constexpr float kGreyTint = 0.5f;
    static constexpr double kTutorialPauseSeconds = 2;

    static inline VuraDezMiniGameManager* Instance = nullptr;

    bool MuteBoxSound = false;
    // Set on entering the quiz, kept for the process.
    static inline bool InDuriRarForLimitedTimeOffer = false;
    // Set on entering the quiz, cleared by its exit; the periodic rank check waits it out.
    static inline bool InDuriRarForRank = false;

    std::vector<engine::Ref<engine::GameObject>> mainGameObjects;
    engine::Ref<engine::GameObject> miniGameButton;
    engine::Ref<engine::GameObject> newTag;
    engine::Ref<engine::GameObject> MiniGamePanel;
    engine::Ref<engine::GameObject> SplashIdleGame;
    engine::Ref<engine::GameObject> NewFreeCarWindow, LevelUpWindow, UnlockedItem, CarSale, OneTimeOffer,
        RateUs;
    engine::Ref<engine::GameObject> Ufo;
    engine::Ref<engine::Slider> progressSlider;
    engine::Ref<engine::SkeletonAnimation> miniGameSplash;
    engine::Vector3 position{};
    double splashDuration = 3.5;

    void CheckGameAvailable();
    void CheckNewTag();
    // The entry: one splash at a time.
    void StartSplash();
    engine::Routine PlaySplashThenStartGame();
    void SwitchGame(int v);
    void StartTutorial(int index);
    void MuteUfo();
    void UnMuteUfo();

    bool SplashRunning() const { return IsRunning(splash_); }
    bool TutorialRunning() const { return IsRunning(tutorial_); }

    std::string StateName() const override { return "VuraDezMiniGameManager"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    enum class Look { Hidden, Grey, Live };
    engine::Routine CheckWhenLoaded();
    engine::Routine StartTutorialMiniGame();
    bool AnyWindowShows() const;
    void PointAtButton();
    // Takes the entry tutorial's hand, spotlight and tap catcher away once the quiz opens.
    void HideTutorialPointer();

    Look look_ = Look::Hidden;
    bool subscribed_ = false;
    engine::RoutineHandle tutorial_;
    engine::RoutineHandle splash_;
    bool pointing_ = false;
};
