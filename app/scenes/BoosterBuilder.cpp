/*
 * Builds the auto-merge button with its icon and bar, gives the bar's fill to the manager placed
 * on the same object, and makes a tap call that manager. The window layers should already be on
 * the canvas, because the button takes its place in the sibling order from them.
 */
#include "app/scenes/BoosterBuilder.h"

#include "app/scenes/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "session/AutoMergeManager.h"

namespace {
constexpr engine::Color kMergeColor{0.55f, 0.35f, 0.95f, 1};
constexpr engine::Color kBarBack{0.08f, 0.1f, 0.16f, 1};
}  // namespace

void BuildBoosters(engine::GameObject& canvas) {
    engine::Image* box =
        uikit::Box(&canvas, "AutoMergeButton", uikit::kBottomLeft, {30, 40}, {170, 170}, uikit::kPanel);
    engine::GameObject* button = &box->gameObject();
    auto* autoMerge = button->AddComponent<AutoMergeManager>();
    uikit::Box(button, "Icon", uikit::kCenter, {0, 18}, {110, 100}, kMergeColor, "auto_merge")
        ->raycastTarget = false;
    engine::Image* back = uikit::Box(button, "Bar", uikit::kBottom, {0, 12}, {140, 22}, kBarBack);
    back->raycastTarget = false;
    engine::Image* fill =
        uikit::Box(&back->gameObject(), "Fill", uikit::kCenter, {0, 0}, {140, 22}, kMergeColor);
    fill->rectTransform().StretchToParent();
    fill->type = engine::ImageType::Filled;
    fill->fillMethod = engine::FillMethod::Horizontal;
    fill->raycastTarget = false;
    // A Filled image is cut by its amount, not resized, so the fill can stay stretched over the
    // whole bar and still start out empty.
    fill->SetFillAmount(0);
    autoMerge->slider = fill;
    engine::Ref<AutoMergeManager> run(autoMerge);
    button->AddComponent<engine::Button>()->onClick.AddListener([run] {
        if (run) run->ActiveAutoMerge();
    });
    // Below the window layers, which every window is shown on.
    if (engine::GameObject* pages = canvas.FindChild("FullPages"))
        button->SetSiblingIndex(pages->GetSiblingIndex());
}
