#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/Sequence.h"
#include "engine/anim/Tween.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/StateDump.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

class BoxController;

// Draws what a tutorial step asks for: the guide's text in a speech panel that a tap closes, the
// text of a pointing step in a hint strip, and a hand with a dark spotlight at the HUD control or
// the playfield spot the step is about. For a HUD control an invisible click-catcher lies over it;
// a tap there runs the step's action and moves the tutorial on. Positions are anchored positions
// on the tutorial layer, whose centre is (0, 0).
class TourElementHandler : public engine::Component, public engine::StateSource {
  public:
    static constexpr float kPointAboveCentre = 600;

    static inline TourElementHandler* ins = nullptr;

    static constexpr float kDarkRestScale = 21;
    static constexpr float kCatcherFactor = 4;
    static constexpr float kTourCatcherFactor = 5;
    static constexpr double kHandMoveSeconds = 1.2;
    static constexpr double kDarkZoomSeconds = 0.45;

    // The hand's place; its picture (handPicture) is what a drag hand moves, from and to
    // positions relative to the hand's place.
    engine::Ref<engine::RectTransform> handObject;
    engine::Ref<engine::RectTransform> handPicture;
    // The hand's picture and its fingertip in it (its pivot). A hand whose picture would stand
    // past the screen's left edge, on the left column's controls, points from their right.
    struct HandLook {
        std::string sprite;
        engine::Vector2 fingertip;
    };
    HandLook handDown, handFromRight;
    // The idle quick-buy hand: its place, its scaling part and the tap mark under it.
    engine::Ref<engine::RectTransform> handObjectTween;
    engine::Ref<engine::RectTransform> handObjectSelfTween;
    engine::Ref<engine::RectTransform> pointerTapSelfTween;
    engine::Ref<engine::GameObject> pointerTapTween;
    std::shared_ptr<engine::Sequence> handSequence;
    // The tap mark under the fingertip, shown for a tap hand.
    engine::Ref<engine::GameObject> pointerTap;
    // The dark spotlight: as large as the layer, with a clear hole at its centre; its scale runs
    // from kDarkRestScale down to twice the target's spotlight factor.
    engine::Ref<engine::RectTransform> darkPanel;
    std::shared_ptr<engine::Tween> handTween;
    std::shared_ptr<engine::Tween> darkTween;
    std::shared_ptr<engine::Tween> tapTween;
    engine::Ref<engine::GameObject> driverPack;
    // The plain panel's animator: "Slide" in, "SlideLeft" out.
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Text> infoText;
    // The guide figures; the one speaking shows.
    std::array<engine::Ref<engine::GameObject>, 3> justinFigures;
    engine::Ref<engine::Text> justinText;
    // The figure panel's animator: "JustinSlide" in, "JustinTalk", "JustinOut"; trigger "JustinTalk".
    engine::Ref<engine::Animator> justinAnimator;
    engine::Ref<engine::Text> speakerText;
    engine::Ref<engine::GameObject> stepHint;
    engine::Ref<engine::Text> stepHintText;
    engine::Ref<engine::GameObject> blocker;
    engine::Ref<engine::Button> buttonHandler;
    // The canvas layers that hold the pages (each page a hub with its drawn box as child).
    std::vector<engine::Ref<engine::GameObject>> pageLayers;

    // Steps 16 and 17 ask the banner to make room once pointing is done.
    bool speedTutorial = false;
    // The last hand positions computed: from, and to.
    engine::Vector3 temp_1{}, temp_2{};
    // A step's drag hand on the screen: where the fingertip starts and where it ends.
    engine::Vector3 dragFromScreen{}, dragToScreen{};
    // A feature's first-open explanation is on screen; closing it leaves the tutorial where it is.
    bool unlockedItemState = false;
    bool justinApears = false;
    // A tour, not a step, is pointing; hiding the pointer then does not move the tutorial.
    bool FromTour = false;
    // Set by the UFO tour: the UFO page hides its ad button once.
    bool FromHelitutorial = false;
    int tutorialId = 0;
    // The step and the figure of the last guide text handed over.
    int justinStepId = 0;
    int justinFigure = 0;

    // Shows the hand at center; mode 0 is a drag hand moving its picture from `from` to `to`
    // without end, any other mode a tap hand with its tap mark.
    void SetHandState(int mode, engine::Vector3 center, engine::Vector3 from, engine::Vector3 to,
                      bool globalPosition);
    void SetDarkPanel(engine::Vector3 zoom, engine::Vector3 position, bool globalPosition);
    // The speech panel's tap: the panel's exit, at whose end the panel closes; the first step's
    // figure talks first.
    void ClickEventerWindow();

    void SetDriverInfo(const std::string& dec, int id);
    void SetJustinInfo(const std::string& dec, int id, int characterPosition);
    void SetUiHandler(int id);
    void SetObjHandler(int id);
    void SetUnlockedItemHandler(int id);

    // The daily reward tour (step 24) and the leaderboard tour (after the guide's text of step 26);
    // each points only when its HUD control is in the game.
    engine::Routine HandleDailyTutorial();
    engine::Routine LeaderBoardSelfToturial();
    // After the rescue game's introduction: hand, spotlight and catcher on its HUD entry button,
    // whose tap enters the game; the pointer stays while the game takes over the screen.
    engine::Routine HandleMiniTutorial();
    // Step 21: once the first UFO flies and its place is known, hand and spotlight on it; the tap
    // on the UFO ends the step.
    engine::Routine HelliTutorial();

    // The idle hints' hand: a drag from one slot to another (isMerge) or to the race start, or a
    // rest on the slot when both are the same; on the VIP slot; and the quick-buy's idle press.
    void SetHandPosition(int parkingSlot_1, int parkingSlot_2, bool isMerge);
    void SetHandPositionForVipBox(int parkingSlot_1, int parkingSlot_2);
    void SetIdleHand();
    void DeactiveHand();

    void DeactiveTutorial(bool isDelay);
    void ResetTutorialMode();
    void ButtonHandler();
    // Closes the speech panel (see DriverPackController::CloseEvent).
    void CloseEvent();

    bool GetUnlockedItemState() const { return unlockedItemState; }
    void SetUnlockedItemState(bool state) { unlockedItemState = state; }

    // The box the box step drops on slot 4, once it is there.
    static BoxController* TutorialBox();
    // The element a HUD-pointer step points at, or -1.
    static int ElementForStep(int id);
    bool IsPointing() const;
    bool SpotlightShows() const;
    std::string StateName() const override { return "TourElementHandler"; }
    nlohmann::json DumpState() const override;
    // False while the feature a step shows or points at is not in the game; such a step is passed
    // over at once.
    static bool StepFeatureBuilt(int id);

  protected:
    void Awake() override;
    void OnDestroy() override;
    // A control that moves while the hand points at it (a page still opening) takes the hand,
    // the spotlight and the tap catcher along.
    void LateUpdate() override;

  private:
    void ApplyHandLook(const HandLook& look);
    void ChooseHandLook(engine::Vector3 from, engine::Vector3 to);
    bool handFromRightShown_ = false;
    // The control the hand was last laid on by PointAt, and its screen centre then; cleared by
    // any other placement of the hand.
    engine::Ref<engine::RectTransform> pointedControl_;
    engine::Vector3 pointedCentre_{};
    void ShowPanel(bool figure);
    void PointAtUfoFreeClaim();
    void ShowHint(int id);
    // The hint strip with the text of the given step, whichever step is current.
    void ShowHintText(int stepId);
    void HideHint();
    // The hint strip and the skip control move to the half of the screen the pointer is not on.
    void KeepHelpAwayFrom(float screenY);
    // The screen area drawn by the page the control lies on, when it lies on one.
    std::optional<engine::Rect> PageAround(const engine::RectTransform& control) const;
    // The hint strip and the skip control move into the band of the screen below the page,
    // stacked or side by side; false when the band cannot hold them.
    bool KeepHelpOffPage(const engine::Rect& page);
    void RestoreHintWidth();
    float builtHintWidth_ = 0;
    // The hand's anchored position for a screen point or a playfield point; the screen points of
    // the vehicle standing on a slot and of the race start.
    engine::Vector3 AnchoredAtScreen(engine::Vector3 screen);
    engine::Vector3 AnchoredAtWorld(engine::Vector3 world);
    engine::Vector3 ScreenAtVehicleOn(int slotIndex);
    engine::Vector3 ScreenAtRaceStart();
    engine::Vector3 AnchoredAtRaceStart();
    // A spotlight centre given around the middle of the first lot's four slots, where the board
    // stands on this screen.
    engine::Vector3 AroundLot(engine::Vector3 offset);
    void DragHand(engine::Vector3 from, engine::Vector3 to, float zoom, engine::Vector3 centre);
    void DragHandOnScreen(engine::Vector3 from, engine::Vector3 to, float zoom, engine::Vector3 centre);
    void TapHand(engine::Vector3 at, float zoom, engine::Vector3 centre);
    // Hand and spotlight on the control; the catcher over it, kCatcherFactor times sizeFrom.
    void PointAt(engine::RectTransform& target, engine::RectTransform& sizeFrom);
    void LayCatcher(engine::RectTransform& sizeFrom, float factor);
    // The element whose control stands for the step's feature, or -1.
    static int FeatureElement(int id);
    // What a tap on the pointed control does for the step.
    static std::function<void()> StepAction(int id, engine::Button* control);
    engine::RectTransform* Element(int index) const;
    void DropTutorialBox();
    engine::Routine WaitForBoxOpen();
    engine::Routine WaitForRecall();
};
