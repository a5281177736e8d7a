/*
 * Builds the vehicle progress bar's widgets, stores them in a controller on the bar's root and
 * hands that root to the manager. The animator sits on the same root and calls the controller when
 * the upgrade animation ends.
 */
#include "app/scenes/CarProgressBarBuilder.h"

#include "app/scenes/UiKit.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "playfield/CarProgressGuiController.h"
#include "playfield/CarProgressManager.h"

namespace {

constexpr engine::Color kTrack{0.2f, 0.25f, 0.35f, 1};
constexpr engine::Color kFill{0.35f, 0.8f, 1, 1};
constexpr engine::Color kShine{1, 1, 0.7f, 0.6f};
constexpr float kUpgradeSeconds = 0.4f;

// The trigger starts Upgrade, which plays once for 0.4 seconds; the event at its end tells the
// view, and the animator goes back to the looping Idle.
void AddUpgradeAnimation(engine::GameObject& bar, CarProgressGuiController& view) {
    auto* animator = bar.AddComponent<engine::Animator>();
    animator->AddState("Idle", 1, true);
    animator->AddState("Upgrade", kUpgradeSeconds, false);
    animator->AddParameter(CarProgressGuiController::kUpgradeTrigger, engine::AnimatorParameterType::Trigger);
    animator->AddTransition({"", "Upgrade", {{CarProgressGuiController::kUpgradeTrigger}}});
    // Names no trigger, unlike the transition above, so Upgrade returns to Idle by itself.
    animator->AddTransition({"Upgrade", "Idle", {}, true, 1});
    // Holds the view by plain reference, which works because view and animator are components of
    // the same bar object. Moving one of them elsewhere would need a checked reference.
    animator->AddEvent("Upgrade", 1, [&view] { view.SetAnimationTrigger(); });
    view.progressbarAnim = animator;
}

}  // namespace

void BuildCarProgressBar(engine::GameObject& canvas, CarProgressManager& manager) {
    // Inside the race loop, between its top straight and the first row of slots.
    engine::GameObject* bar =
        &uikit::Rect(&canvas, "CarProgressBar", uikit::kTop, {0, -430}, {680, 110})->gameObject();
    auto* view = bar->AddComponent<CarProgressGuiController>();
    view->lastCar = uikit::Box(bar, "LastCar", uikit::kCenter, {-280, 0}, {100, 100}, {1, 1, 1, 1});
    view->nextCar = uikit::Box(bar, "NextCar", uikit::kCenter, {280, 0}, {100, 100}, {1, 1, 1, 1});
    view->nextCarIndex = uikit::Label(bar, "NextCarIndex", uikit::kCenter, {280, -70}, {160, 40}, "", 30);

    engine::Image* track = uikit::Box(bar, "Track", uikit::kCenter, {0, 0}, {420, 44}, kTrack);
    auto* slider = track->gameObject().AddComponent<engine::Slider>();
    engine::Image* fill = uikit::Box(&track->gameObject(), "Fill", uikit::kCenter, {0, 0}, {420, 44}, kFill);
    fill->rectTransform().StretchToParent();
    fill->type = engine::ImageType::Filled;
    fill->fillMethod = engine::FillMethod::Horizontal;
    fill->raycastTarget = false;
    slider->SetFillRect(&fill->rectTransform());
    // Follows SetFillRect so that the slider already has its fill, and raises no change event
    // while the view is half wired.
    slider->SetValueWithoutNotify(0);
    view->carProgressBar = slider;
    view->sliderFill = fill;
    // Created after the fill, as a later sibling, so the percentage draws over the coloured part.
    view->progressText =
        uikit::Label(&track->gameObject(), "ProgressText", uikit::kCenter, {0, 0}, {420, 44}, "0%", 32);

    engine::Image* shine = uikit::Box(bar, "Shine", uikit::kCenter, {0, 0}, {480, 80}, kShine);
    shine->raycastTarget = false;
    shine->gameObject().SetActive(false);
    view->shineParticle = &shine->gameObject();
    AddUpgradeAnimation(*bar, *view);
    // Handed over last, when the view's fields and the animator are in place.
    manager.ProgressBar = bar;
}
