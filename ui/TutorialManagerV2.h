#pragma once

#include <optional>
#include <string_view>

#include "engine/core/Component.h"
#include "ui/TutorialStep.h"

// A simpler step runner that follows each step's nextId and advances on a matching game event.
// It keeps its step under the plain preference "tutorial_step".
class TutorialManagerV2 : public engine::Component {
  public:
    static constexpr std::string_view kStepKey = "tutorial_step";

    static inline TutorialManagerV2* _instance = nullptr;
    // Creates an object carrying the runner when none exists.
    static TutorialManagerV2* Instance();

    int _currentStepId = 1;
    std::optional<TutorialStep> _currentStep;
    bool _lockObject = false;
    int _tutorialMode = -1;

    void LoadState();
    void ShowCurrentStep();
    void OnGameEvent(int triggerType, int value);
    void Advance();
    void GoToNextTutorial() { Advance(); }
    void SaveState() const;
    void SetLockObject(bool on) { _lockObject = on; }
    void SetTutorialMode(int mode) { _tutorialMode = mode; }

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
