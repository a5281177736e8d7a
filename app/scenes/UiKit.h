#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextAnchor.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

// Small builders the scene code uses to lay out UI in canvas units (1080 x 1920 reference).
namespace uikit {

struct Anchor {
    engine::Vector2 min, max, pivot;
};
inline constexpr Anchor kCenter{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}};
inline constexpr Anchor kTop{{0.5f, 1}, {0.5f, 1}, {0.5f, 1}};
inline constexpr Anchor kTopLeft{{0, 1}, {0, 1}, {0, 1}};
inline constexpr Anchor kTopRight{{1, 1}, {1, 1}, {1, 1}};
inline constexpr Anchor kBottom{{0.5f, 0}, {0.5f, 0}, {0.5f, 0}};
inline constexpr Anchor kBottomLeft{{0, 0}, {0, 0}, {0, 0}};
inline constexpr Anchor kBottomRight{{1, 0}, {1, 0}, {1, 0}};

// Panels are opaque: nothing beneath a window shows through its text.
inline constexpr engine::Color kPanel{0.13f, 0.17f, 0.27f, 1};
inline constexpr engine::Color kTitleBar{0.22f, 0.33f, 0.6f, 1};
inline constexpr engine::Color kClose{0.85f, 0.3f, 0.3f, 1};
inline constexpr engine::Color kButton{0.98f, 0.67f, 0.15f, 1};
inline constexpr engine::Color kText{1, 1, 1, 1};
// The dimmed screen behind a page.
inline constexpr engine::Color kShade{0, 0, 0, 0.6f};
// A count or tag in a button's or an item's corner, and the corner tag of an offer page.
inline constexpr engine::Color kBadge{0.9f, 0.2f, 0.25f, 1};
inline constexpr engine::Color kOfferBadge{0.9f, 0.25f, 0.35f, 1};
// An offer's former price and the line struck through it.
inline constexpr engine::Color kOldPrice{0.75f, 0.75f, 0.8f, 1};
inline constexpr engine::Color kStrike{0.9f, 0.2f, 0.2f, 1};

// A root canvas scaled from 1080 x 1920, matched on width.
engine::RectTransform* Canvas(const std::string& name, int sortOrder, engine::GameObject* parent = nullptr);
engine::RectTransform* Rect(engine::GameObject* parent, const std::string& name, Anchor anchor,
                            engine::Vector2 position, engine::Vector2 size);
// A rectangle that fills its parent.
engine::RectTransform* Fill(engine::GameObject* parent, const std::string& name);
engine::Image* Box(engine::GameObject* parent, const std::string& name, Anchor anchor,
                   engine::Vector2 position, engine::Vector2 size, engine::Color color,
                   const std::string& sprite = "");
engine::Text* Label(engine::GameObject* parent, const std::string& name, Anchor anchor,
                    engine::Vector2 position, engine::Vector2 size, const std::string& text, int fontSize,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter,
                    engine::Color color = kText);
// An image with a button and a centred caption child named "Text".
engine::Button* ButtonBox(engine::GameObject* parent, const std::string& name, Anchor anchor,
                          engine::Vector2 position, engine::Vector2 size, const std::string& caption,
                          engine::Color color = kButton, int fontSize = 44);

// A window's title bar across the top of its panel: a strip and the centred title "Title".
engine::Text* TitleBar(engine::GameObject* panel, float panelWidth, const std::string& title,
                       int fontSize = 60);
// The close control at the panel's top right corner, named "Close".
engine::Button* CloseControl(engine::GameObject* panel);
// A vertically scrolling, masked list over `background`, stretched between the anchors with the
// given offsets. Its "Content" child stacks rows of `rowWidth` top down and grows with them; that
// content is returned.
engine::GameObject* ScrollColumn(engine::GameObject* parent, const std::string& name,
                                 engine::Vector2 anchorMin, engine::Vector2 anchorMax,
                                 engine::Vector2 offsetMin, engine::Vector2 offsetMax, float rowWidth,
                                 float spacing, engine::Color background);
// Turns a window's "Box" into a tall panel: `width` wide, the canvas's height less `inset`,
// centred and lowered by `drop`; its placeholder "Body" is hidden and its title bar spans the
// new width, the title keeping room for the close control. The panel, or null without one.
engine::GameObject* TallPanel(engine::GameObject& window, float width, float inset, float drop);
// A line that says a window's feature is not in the game yet, above its buttons.
engine::Text* NotBuiltNote(engine::GameObject* panel, float panelWidth);
// Keeps the text on one line, shrinking it from its size down to minSize to stay in its box: an
// amount's unit letters or a long name stay in sight.
engine::Text* ShrinkToOneLine(engine::Text* text, int minSize);

}  // namespace uikit
