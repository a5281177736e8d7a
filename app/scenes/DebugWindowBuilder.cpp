/*
 * Builds a canvas under the kept root, with a panel that holds two buttons and two scrolling log
 * panes. A DebugLogWindow on the canvas object receives pointers to all of them. No click listener
 * is attached here; the buttons are passed on as plain objects.
 */
#include "app/scenes/DebugWindowBuilder.h"

#include "app/scenes/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "foundations/DebugLogWindow.h"

namespace {

// The two parts of a pane that the window needs. The pointers do not own anything; the objects
// live in the panel's hierarchy.
struct Pane {
    engine::GameObject* scroll;
    engine::Text* text;
};

Pane LogPane(engine::GameObject* panel, const char* name) {
    // Both panes are made with this same place and size, so they cover each other when both are
    // active.
    engine::Image* view = uikit::Box(panel, name, uikit::kCenter, {0, -60}, {1000, 1500}, {0, 0, 0, 0.8f});
    auto* scroll = view->gameObject().AddComponent<engine::ScrollRect>();
    // The content starts as tall as the view, 1500, so there is nothing further to scroll to until
    // it is made taller.
    engine::RectTransform* content =
        uikit::Rect(&view->gameObject(), "Content", uikit::kTop, {0, 0}, {980, 1500});
    scroll->SetViewport(&view->rectTransform());
    scroll->SetContent(content);
    scroll->horizontal = false;
    engine::Text* text = uikit::Label(&content->gameObject(), "LogText", uikit::kTop, {0, 0}, {980, 1500}, "",
                                      30, engine::TextAnchor::UpperLeft, {0.7f, 1, 0.7f, 1});
    return {&view->gameObject(), text};
}

}  // namespace

void BuildDebugLogWindow(engine::GameObject& keptRoot) {
    engine::RectTransform* canvas = uikit::Canvas("DebugCanvas", 1000, &keptRoot);
    engine::GameObject* root = &canvas->gameObject();
    auto* window = root->AddComponent<DebugLogWindow>();
    engine::Image* panel =
        uikit::Box(root, "Panel", uikit::kCenter, {0, 0}, {1080, 1920}, {0.05f, 0.05f, 0.08f, 0.9f});
    window->panel = &panel->gameObject();
    window->toggle =
        &uikit::ButtonBox(&panel->gameObject(), "Toggle", uikit::kTopLeft, {40, -40}, {460, 120}, "Rewarded")
             ->gameObject();
    window->toggle2 = &uikit::ButtonBox(&panel->gameObject(), "Toggle2", uikit::kTopRight, {-40, -40},
                                        {460, 120}, "Other ads")
                           ->gameObject();
    Pane first = LogPane(&panel->gameObject(), "Scroll");
    Pane second = LogPane(&panel->gameObject(), "Scroll2");
    window->scrollRect = first.scroll;
    window->scrollRect2 = second.scroll;
    window->logTextView = first.text;
    window->logTextView2 = second.text;
}
