/*
 * Builds UI pieces by creating child objects, adding components and returning a pointer to the
 * part a caller is likely to adjust. Placement goes through Rect for anchored pieces; Box and
 * Label add an image or a text to it, and ButtonBox, TitleBar and CloseControl are put together
 * from those. TallPanel works after the fact, finding a finished window's parts by the child names
 * "Box", "Body", "TitleBar" and "Title", so those names tie the builders and their callers
 * together.
 */
#include "app/scenes/UiKit.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace uikit {

// The scaler keeps its default settings; nothing here sets the reference size.
engine::RectTransform* Canvas(const std::string& name, int sortOrder, engine::GameObject* parent) {
    auto* rect = engine::RectTransform::Create(name, parent);
    rect->gameObject().AddComponent<engine::Canvas>()->sortingOrder = sortOrder;
    rect->gameObject().AddComponent<engine::CanvasScaler>();
    return rect;
}

// Position runs from the anchor point to the pivot, and the preset anchors use the same corner or
// edge for both. With kTopRight, {-25, -25} therefore puts the top right corner 25 units inside
// the parent's.
engine::RectTransform* Rect(engine::GameObject* parent, const std::string& name, Anchor anchor,
                            engine::Vector2 position, engine::Vector2 size) {
    auto* rect = engine::RectTransform::Create(name, parent);
    rect->SetAnchors(anchor.min, anchor.max);
    rect->SetPivot(anchor.pivot);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

engine::RectTransform* Fill(engine::GameObject* parent, const std::string& name) {
    auto* rect = engine::RectTransform::Create(name, parent);
    rect->StretchToParent();
    return rect;
}

engine::Image* Box(engine::GameObject* parent, const std::string& name, Anchor anchor,
                   engine::Vector2 position, engine::Vector2 size, engine::Color color,
                   const std::string& sprite) {
    auto* image = Rect(parent, name, anchor, position, size)->gameObject().AddComponent<engine::Image>();
    // An empty name leaves the image without a sprite, so it shows as a plain coloured rectangle.
    if (!sprite.empty()) image->SetSprite(sprite);
    image->color = color;
    return image;
}

engine::Text* Label(engine::GameObject* parent, const std::string& name, Anchor anchor,
                    engine::Vector2 position, engine::Vector2 size, const std::string& text, int fontSize,
                    engine::TextAnchor alignment, engine::Color color) {
    auto* label = Rect(parent, name, anchor, position, size)->gameObject().AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->alignment = alignment;
    label->color = color;
    // Text takes no raycasts, so a caption never catches the tap meant for the button beneath it.
    label->raycastTarget = false;
    return label;
}

engine::Button* ButtonBox(engine::GameObject* parent, const std::string& name, Anchor anchor,
                          engine::Vector2 position, engine::Vector2 size, const std::string& caption,
                          engine::Color color, int fontSize) {
    engine::Image* image = Box(parent, name, anchor, position, size, color);
    auto* button = image->gameObject().AddComponent<engine::Button>();
    engine::Text* text = Label(&image->gameObject(), "Text", kCenter, {0, 0}, size, caption, fontSize);
    // Stretching ties the caption to the button, so it follows if a caller resizes the button
    // later.
    text->rectTransform().StretchToParent();
    return button;
}

namespace {
constexpr float kTitleBarHeight = 150;
// The title's room on both sides for the close control.
constexpr float kTitleMargin = 260;
}  // namespace

// The title is 110 high and starts 20 below the top, which leaves 20 under it in the 150-high
// strip.
engine::Text* TitleBar(engine::GameObject* panel, float panelWidth, const std::string& title, int fontSize) {
    Box(panel, "TitleBar", kTop, {0, 0}, {panelWidth, kTitleBarHeight}, kTitleBar)->raycastTarget = false;
    // Room on both sides for the close control, so the title stays centred.
    return Label(panel, "Title", kTop, {0, -20}, {panelWidth - kTitleMargin, kTitleBarHeight - 40}, title,
                 fontSize);
}

engine::Button* CloseControl(engine::GameObject* panel) {
    return ButtonBox(panel, "Close", kTopRight, {-25, -25}, {100, 100}, "X", kClose, 52);
}

engine::GameObject* ScrollColumn(engine::GameObject* parent, const std::string& name,
                                 engine::Vector2 anchorMin, engine::Vector2 anchorMax,
                                 engine::Vector2 offsetMin, engine::Vector2 offsetMax, float rowWidth,
                                 float spacing, engine::Color background) {
    engine::Image* view = Box(parent, name, kCenter, {0, 0}, {0, 0}, background);
    engine::RectTransform& rect = view->rectTransform();
    // Offsets are measured from the anchors, so the anchors are set first.
    rect.SetAnchors(anchorMin, anchorMax);
    rect.SetOffsetMin(offsetMin);
    rect.SetOffsetMax(offsetMax);
    view->gameObject().AddComponent<engine::RectMask2D>();
    auto* scroll = view->gameObject().AddComponent<engine::ScrollRect>();
    scroll->horizontal = false;
    // The top pivot makes the content grow downwards as rows are added, keeping the first row in
    // place.
    engine::RectTransform* content = Rect(&view->gameObject(), "Content", kTop, {0, 0}, {rowWidth, 0});
    auto* column = content->gameObject().AddComponent<engine::VerticalLayoutGroup>();
    column->spacing = spacing;
    // Rows keep the size they were built with; the column only positions them.
    column->childControlWidth = false;
    column->childControlHeight = false;
    column->childForceExpandWidth = false;
    column->childForceExpandHeight = false;
    column->childAlignment = engine::TextAnchor::UpperCenter;
    column->padding.top = 10;
    column->padding.bottom = 10;
    // Height follows the rows: three of 100 with spacing 20 give 10 + 300 + 40 + 10 = 360.
    content->gameObject().AddComponent<engine::ContentSizeFitter>()->verticalFit =
        engine::FitMode::PreferredSize;
    // The view is both mask and viewport.
    scroll->SetViewport(&rect);
    scroll->SetContent(content);
    return &content->gameObject();
}

engine::GameObject* TallPanel(engine::GameObject& window, float width, float inset, float drop) {
    engine::GameObject* box = window.FindChild("Box");
    if (!box) return nullptr;
    engine::RectTransform& panel = engine::RectTransform::Require(*box);
    panel.SetAnchors({0.5f, 0}, {0.5f, 1});
    panel.SetPivot({0.5f, 0.5f});
    // With the anchors spanning the parent's height, a negative height delta is a reduction: in a
    // 1920-high parent, inset 300 gives 1620, and drop 50 then leaves 200 above and 100 below.
    panel.SetSizeDelta({width, -inset});
    panel.SetAnchoredPosition({0, -drop});
    if (engine::GameObject* body = box->FindChild("Body")) body->SetActive(false);
    for (auto [name, partWidth] : {std::pair{"TitleBar", width}, std::pair{"Title", width - kTitleMargin}})
        if (engine::GameObject* part = box->FindChild(name)) {
            engine::RectTransform& rect = engine::RectTransform::Require(*part);
            // Only the width changes; a part that is missing is skipped.
            rect.SetSizeDelta({partWidth, rect.sizeDelta().y});
        }
    return box;
}

engine::Text* NotBuiltNote(engine::GameObject* panel, float panelWidth) {
    return Label(panel, "NotBuilt", kBottom, {0, 230}, {panelWidth - 100, 90},
                 "This part of the game is not built yet.", 38, engine::TextAnchor::MiddleCenter,
                 {1, 0.85f, 0.45f, 1});
}

// Set the font size before calling, since the current one becomes the upper limit.
engine::Text* ShrinkToOneLine(engine::Text* text, int minSize) {
    text->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    text->resizeTextForBestFit = true;
    text->resizeTextMinSize = minSize;
    text->resizeTextMaxSize = text->fontSize;
    return text;
}

}  // namespace uikit
