#pragma once

#include <array>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/StateDump.h"
#include "ui/TutorialStep.h"

// Runs the numbered tutorial steps: holds the current step and saves its id, decides when a step
// is shown, hands it to the presenter and moves on when the player has done what it asked.
class TutorialManager : public engine::Component, public engine::StateSource {
  public:
    // What the current step id reads once no step is current (past the last step, or no step for a
    // player far ahead): above every id that a feature waits for, so the tutorial counts as done.
    static constexpr int kFinishedTutorialId = 1000;
    static constexpr int kNoGuideType = -1;
    static constexpr int kItemCount = 6;
    // From this level index on a saved step resumes at the table's last step.
    static constexpr int kLastTourLevel = 16;

    static inline TutorialManager* ins = nullptr;

    // While set, taps on vehicles, slots and the VIP slot are ignored.
    bool lockObject = false;
    // Set by the user-name load, cleared by every save; nothing reads it.
    bool active = false;
    engine::Ref<engine::GameObject> bottomPanel;
    engine::Ref<engine::GameObject> skipButton;
    // Another feature's own tutorial is running; step windows wait for it.
    bool IsExternalTutorialRunning = false;
    std::optional<TutorialStep> currentTutorialState;
    // The id of the step on screen waiting for the player's action; -1 when none.
    int tutorialMode = -1;
    // 0 lucky spin, 1 quest, 2 time warp, 3 booster: unlocked and not yet explained.
    std::array<bool, kItemCount> fourItemsUnlocked{};

    // The current step's id and guide type, kept in step with currentTutorialState; tests of the
    // features that read them may set them directly.
    int currentTutorialId = 1;
    int currentGuideType = 0;

    int GetCurrentTutorialId() const { return currentTutorialId; }
    int GetCurrentTutorialGuideType() const { return currentGuideType; }
    bool HasCurrentTutorial() const { return currentTutorialState.has_value(); }
    void SetCurrentTutorial(int index);

    void SaveTutorialState();
    void LoadTutorialState();
    // 15 and 16 resume at 14, 17 at 18, 21 and 22 at 20, 31 at 30, 32 to 36 at 34, 37 at 38.
    static int RemapSavedStep(int savedId);

    engine::Routine StartTutorial();
    void ShouldShowTutorial(int level);
    engine::Routine checkTutorialAppeareTime(int level);
    engine::Routine SetTutorialWindow();
    void GoToNextTutorial();
    void DelegateEvent(bool isUI);
    void SkipTutorialStep();

    void CheckBottomPanelActivity();
    engine::Routine TutorialLevelCheck();
    void SetBottomPanelActive(bool on);

    bool GetItemState(int item) const;
    void SetItemState(int item, bool on);
    // The speed page's close at step 17: the tour's reward goes through the congratulation page.
    void GetRewardAfterTourHandler() const;
    void ResetEventTutorialPlayerPrefs();
    // The first and last step id of the tour that runs at the current level index.
    std::array<int, 2> GetStartEndTutorialId() const;

    void SetTutorialMode(int mode) { tutorialMode = mode; }
    void SetLockObject(bool on) { lockObject = on; }
    void SetActiveStatus(bool on) { active = on; }

    static int CurrentLevelIndex();
    static bool IsEventRace();

    std::string StateName() const override { return "TutorialManager"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void SetCurrent(std::optional<TutorialStep> step);
    void StartWindow();
    void SignInAttempt();
    bool ThunderRaceHoldsTutorial() const;
    // The step lives in the awaiting window routine's frame.
    engine::Routine Present(const TutorialStep& step);
    void AfterPresenting();
    void SetSkipVisible(bool on) const;
    void SetBlockerVisible(bool on) const;
    void ShowElements(std::initializer_list<int> indexes) const;

    void SkipByStep();
    void SkipMerge(int level);
    void SkipSendToRace();
    void SkipRecall();
    void HidePointer(bool isDelay) const;

    // A step window is waiting to present; a second matching check leaves it to that window.
    bool windowPending_ = false;
    // The step last put on screen, so that no window presents it (and binds its action) twice.
    int shownStepId_ = -1;
};
