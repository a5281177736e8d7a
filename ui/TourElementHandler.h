#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

class BoxController;

// Draws what a tutorial step asks for, in a plain form: the guide's text in a speech panel that a
// tap closes, the text of a pointing step in a hint strip, and a pointer at the HUD control or the
// playfield spot the step is about. For a HUD control an invisible click-catcher lies over it; a
// tap there runs the control's own click and moves the tutorial on.
class TourElementHandler : public engine::Component {
  public:
    static constexpr float kPointAboveCentre = 600;

    static inline TourElementHandler* ins = nullptr;

    engine::Ref<engine::RectTransform> handObject;
    engine::Ref<engine::GameObject> driverPack;
    engine::Ref<engine::Text> infoText;
    engine::Ref<engine::Text> speakerText;
    engine::Ref<engine::GameObject> stepHint;
    engine::Ref<engine::Text> stepHintText;
    engine::Ref<engine::GameObject> blocker;
    engine::Ref<engine::Button> buttonHandler;

    // A feature's first-open explanation is on screen; closing it leaves the tutorial where it is.
    bool unlockedItemState = false;
    bool justinApears = false;
    // A tour, not a step, is pointing; hiding the pointer then does not move the tutorial.
    bool FromTour = false;
    int tutorialId = 0;
    // The last guide text handed over, with its step and figure.
    std::string justinText;
    int justinStepId = 0;
    int justinFigure = 0;

    void SetDriverInfo(const std::string& dec, int id);
    void SetJustinInfo(const std::string& dec, int id, int characterPosition);
    void SetUiHandler(int id);
    void SetObjHandler(int id);
    void SetUnlockedItemHandler(int id);

    void DeactiveTutorial(bool isDelay);
    void ResetTutorialMode();
    void ButtonHandler();
    // The speech panel's tap: closes it and, after a step's text or popup, moves the tutorial on.
    void CloseEvent();

    bool GetUnlockedItemState() const { return unlockedItemState; }
    void SetUnlockedItemState(bool state) { unlockedItemState = state; }

    // The box the box step drops on slot 4, once it is there.
    static BoxController* TutorialBox();
    // The element a HUD-pointer step points at, or -1.
    static int ElementForStep(int id);
    bool IsPointing() const;
    // False while the feature a step shows or points at is not in the game; such a step is passed
    // over at once.
    static bool StepFeatureBuilt(int id);

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void ShowPanel(const std::string& text, const std::string& speaker);
    void ShowHint(int id);
    void HideHint();
    // The hint strip and the skip control move to the half of the screen the pointer is not on.
    void KeepHelpAwayFrom(float screenY);
    void PlaceHandAtScreen(engine::Vector3 screen);
    void PlaceHandAtWorld(engine::Vector3 world);
    void PlaceHandAtSlot(int slotIndex);
    void PlaceHandFromCentre(float y);
    void LayCatcher(engine::RectTransform* target);
    // The element whose control stands for the step's feature, or -1.
    static int FeatureElement(int id);
    // What a tap on the pointed control does for the step.
    static std::function<void()> StepAction(int id, engine::Button* control);
    void PointAtElement(int elementIndex);
    void DropTutorialBox();
    engine::Routine WaitForBoxOpen();
    engine::Routine WaitForRecall();

    // The speech panel shows an unlocked-feature popup; its close runs the popup's close.
    bool popupOpen_ = false;
};
