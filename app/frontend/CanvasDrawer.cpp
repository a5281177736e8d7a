/*
 * Turns the live UI into a DrawList, back to front. Draw updates the canvases, then goes through
 * them in sorted order and adds their images and texts, followed by the particles that belong to
 * each canvas. Positions are screen pixels with y growing upward, and colours are already tinted
 * when they enter the list. Text layouts are kept between frames in one shared cache, which Draw
 * has to refresh with NewFrame before TextLines reads it.
 */
#include "app/frontend/CanvasDrawer.h"

#include "app/frontend/PictureShapes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Bitmaps.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMetrics.h"
#include "engine/video/VideoPlayer.h"

namespace frontend {
namespace {
using engine::Color;
using engine::Rect;
using engine::Vector2;

// The corner radius of a sprite's box is this share of its shorter side, up to kMaxCornerPixels: a
// side of 100 pixels gives 18, sides from 200 up give 36.
constexpr float kCornerShare = 0.18f;
constexpr float kMaxCornerPixels = 36;
// Turns up to this size count as none, since an angle worked out from float corners is seldom
// exactly zero.
constexpr float kStraightDegrees = 0.01f;

Color Tint(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Where a UI rectangle lands on the screen, turned and scaled as its transforms say.
struct Placement {
    Vector2 centre;
    float width, height, degrees;
};

Placement PlacementOf(const engine::RectTransform& rt) {
    // The corners run from bottom left over top left and top right to bottom right. Width and
    // height are lengths of edges, so a turn does not change them: a bottom edge of (0, 10) gives
    // width 10 at 90 degrees.
    auto corners = rt.GetWorldCorners();
    Vector2 bottomLeft = corners[0].xy(), topLeft = corners[1].xy(), bottomRight = corners[3].xy();
    Vector2 right = bottomRight - bottomLeft, up = topLeft - bottomLeft;
    Vector2 centre = (corners[0].xy() + corners[2].xy()) / 2;
    float degrees = std::atan2(right.y, right.x) / engine::kDeg2Rad;
    return {centre, right.Magnitude(), up.Magnitude(), degrees};
}

// An image's screen rectangle and its turn: a turned image is drawn round its placed centre.
struct TurnedRect {
    Rect rect;
    float degrees = 0;
};

TurnedRect TurnedRectOf(const engine::Image& image) {
    const Placement at = PlacementOf(image.rectTransform());
    // An upright image uses its own DrawRect. A turned one gets its unturned box round the centre,
    // to be drawn with the angle: centre (50, 50) with 40 by 20 starts at (30, 40).
    if (std::abs(at.degrees) <= kStraightDegrees) return {image.DrawRect(), 0};
    return {{at.centre.x - at.width / 2, at.centre.y - at.height / 2, at.width, at.height}, at.degrees};
}

ShapeFill FillOf(const engine::Image& image) {
    if (image.type != engine::ImageType::Filled) return {};
    // Any fill method other than the two straight ones is drawn as a full-circle fill. Images of
    // other types have returned the default fill above.
    FillMethod method = FillMethod::Radial360;
    if (image.fillMethod == engine::FillMethod::Horizontal) method = FillMethod::Horizontal;
    if (image.fillMethod == engine::FillMethod::Vertical) method = FillMethod::Vertical;
    return {method, image.fillAmount(), image.fillOrigin, image.fillClockwise};
}

HorizontalAlign HorizontalOf(engine::TextAnchor anchor) {
    float f = engine::HorizontalFraction(anchor);
    // The limits lie between the fractions 0, 0.5 and 1, so no float has to match exactly.
    return f < 0.25f ? HorizontalAlign::Left : (f > 0.75f ? HorizontalAlign::Right : HorizontalAlign::Center);
}

// A button or badge whose own text names it shows that text, not its picture's label.
bool HasTextChild(const engine::GameObject& object) {
    // Looks at direct children only. A disabled or empty text does not count, so the picture's
    // label stays.
    for (size_t i = 0; i < object.childCount(); ++i) {
        auto* text = object.GetChild(i)->GetComponent<engine::Text>();
        if (text && text->isActiveAndEnabled() && !text->text.empty()) return true;
    }
    return false;
}

// Each text's layout, kept between frames while everything it is worked out from stays the same:
// the text, its colour and font settings, its box, and the metrics the UI measures with.
class KeptLayouts {
  public:
    // Called once per drawn frame: forgets every layout when the metrics changed, and the
    // layouts of texts no longer drawn now and then.
    void NewFrame() {
        const Probe probe = Measure();
        if (!(probe == probe_)) {
            kept_.clear();
            probe_ = probe;
        }
        ++frame_;
        // Entries unused for more than 600 frames are dropped at every 600th frame: at frame 1200
        // one last used at 599 goes, one last used at 600 stays.
        if (frame_ % kSweepFrames == 0)
            std::erase_if(kept_, [&](const auto& e) { return e.second.usedAt + kSweepFrames < frame_; });
    }

    // The key is the text's address, which a new text may reuse after the old one is gone; the
    // comparison of the inputs then causes a new layout unless they are equal. The returned
    // reference holds until NewFrame erases the entry, as adding entries to an unordered_map does
    // not move the others.
    const engine::TextLayout& Of(const engine::Text& text) {
        Entry& e = kept_[&text];
        const engine::Vector2 box = text.rectTransform().size();
        if (!e.valid || !Same(e, text, box)) {
            // What is copied here has to match what Same compares. A new text property that
            // affects the layout must be added to Entry, to this list and to Same, or an outdated
            // layout will be drawn.
            e.text = text.text;
            e.color = text.color;
            e.rich = text.supportRichText;
            e.fontSize = text.fontSize;
            e.bestFit = text.resizeTextForBestFit;
            e.minSize = text.resizeTextMinSize;
            e.maxSize = text.resizeTextMaxSize;
            e.alignment = text.alignment;
            e.horizontal = text.horizontalOverflow;
            e.vertical = text.verticalOverflow;
            e.box = box;
            e.layout = text.Layout();
            e.valid = true;
        }
        e.usedAt = frame_;
        return e.layout;
    }

  private:
    static constexpr uint64_t kSweepFrames = 600;

    struct Entry {
        std::string text;
        Color color;
        bool rich = false;
        int fontSize = 0;
        bool bestFit = false;
        int minSize = 0, maxSize = 0;
        engine::TextAnchor alignment{};
        engine::HorizontalWrapMode horizontal{};
        engine::VerticalWrapMode vertical{};
        Vector2 box;
        engine::TextLayout layout;
        bool valid = false;
        uint64_t usedAt = 0;
    };
    struct Probe {
        float widths[3];
        float height;
        bool operator==(const Probe& o) const {
            return std::equal(std::begin(widths), std::end(widths), std::begin(o.widths)) &&
                   height == o.height;
        }
    };

    static bool Same(const Entry& e, const engine::Text& t, Vector2 box) {
        // The string is compared last, so it is reached only when all the cheaper fields agree.
        return e.box == box && e.fontSize == t.fontSize && e.color == t.color &&
               e.rich == t.supportRichText && e.bestFit == t.resizeTextForBestFit &&
               e.minSize == t.resizeTextMinSize && e.maxSize == t.resizeTextMaxSize &&
               e.alignment == t.alignment && e.horizontal == t.horizontalOverflow &&
               e.vertical == t.verticalOverflow && e.text == t.text;
    }
    // Samples the metrics in a few sizes, one of them bold. The layouts do not record which
    // metrics they were made with, so a change in one of these numbers is the sign to drop them.
    static Probe Measure() {
        return {{engine::TextMetrics::LineWidth("Hg0 Wi,", 13),
                 engine::TextMetrics::LineWidth("Hg0 Wi,", 41, true),
                 engine::TextMetrics::LineWidth("mmm 1.5", 97)},
                engine::TextMetrics::LineHeight(29)};
    }

    std::unordered_map<const engine::Text*, Entry> kept_;
    // Starts with values no real measurement gives, so the first NewFrame stores a true one.
    Probe probe_{{-1, -1, -1}, -1};
    uint64_t frame_ = 0;
};

// One cache for the whole process, made on first use. Of does not check the metrics itself, so
// text drawn without a NewFrame before it could get layouts from older metrics.
KeptLayouts& Layouts() {
    static KeptLayouts layouts;
    return layouts;
}

// Runs the clip (if any) around one graphic's commands.
template <class F>
void Clipped(DrawList& list, const engine::Graphic& graphic, F&& draw) {
    auto clip = graphic.ScreenClipRect();
    if (clip) list.PushClip(*clip);
    // A return inside draw leaves just the callback, so the clip pushed above is still popped.
    draw();
    if (clip) list.PopClip();
}
}  // namespace

namespace {
// The canvas whose draw batch holds the object, if any.
engine::Canvas* BatchOf(const engine::GameObject& object) {
    for (engine::Canvas* c = engine::Canvas::Of(object); c;) {
        if (c->isSortingCanvas()) return c;
        // A canvas that does not sort draws within one further up, so the search goes on from its
        // parent object. Null means that no sorting canvas is above, as for an object in the game
        // world.
        const engine::GameObject* above = c->gameObject().parent();
        c = above ? engine::Canvas::Of(*above) : nullptr;
    }
    return nullptr;
}
}  // namespace

std::vector<std::pair<engine::Canvas*, engine::ParticleSystem*>> CanvasDrawer::UiParticles() {
    std::vector<std::pair<engine::Canvas*, engine::ParticleSystem*>> out;
    // Collected in the renderers' draw order, which the systems of one canvas keep among
    // themselves. Systems outside any canvas are left out.
    for (engine::Renderer* renderer : engine::Renderer::DrawOrder()) {
        auto* system = dynamic_cast<engine::ParticleSystem*>(renderer);
        if (!system || !system->isActiveAndEnabled() || system->particles().empty()) continue;
        if (engine::Canvas* batch = BatchOf(system->gameObject())) out.emplace_back(batch, system);
    }
    return out;
}

void CanvasDrawer::Draw(DrawList& list) {
    // Has to precede the drawing below, which reads the canvases' rectangles and scale.
    engine::Canvas::UpdateAll();
    Layouts().NewFrame();
    const auto particles = UiParticles();
    for (engine::Canvas* canvas : engine::Canvas::SortedCanvases()) {
        canvas->ForEachGraphic([&](engine::Graphic& graphic) {
            // Graphics that are neither image nor text add nothing to the list.
            if (auto* image = dynamic_cast<engine::Image*>(&graphic))
                Clipped(list, *image, [&] { DrawImage(list, *image); });
            else if (auto* text = dynamic_cast<engine::Text*>(&graphic))
                Clipped(list, *text, [&] { DrawText(list, *text); });
        });
        // Added after the canvas's graphics, so the particles lie over them and under the next
        // canvas.
        for (const auto& [batch, system] : particles)
            if (batch == canvas) DrawParticles(list, *system, canvas->rootCanvas()->scaleFactor());
    }
}

// A canvas's world is the screen in pixels: particles stand where the simulation put them.
void CanvasDrawer::DrawParticles(DrawList& list, const engine::ParticleSystem& system, float scale) {
    for (const engine::Particle& p : system.particles()) {
        // The size is in canvas units and is scaled, the position is not: size 10 at scale 2 gives
        // 20 pixels. A corner radius of half the size then makes the square a disc.
        const float size = p.size * scale;
        if (size <= 0 || p.color.a <= 0) continue;
        const Rect rect{p.position.x - size / 2, p.position.y - size / 2, size, size};
        list.AddRect({rect, p.color, size / 2}, system.gameObject().name());
    }
}

// What an image shows: its sprite, or while a video plays on it, the picture named by the clip.
static const engine::Sprite* ShownSprite(const engine::Image& image) {
    const auto* video = image.gameObject().GetComponent<engine::VideoPlayer>();
    // A video that is not playing falls through to the image's own sprite. The result points into
    // the atlas or the image, and is null when there is nothing to show.
    if (video && video->clip && video->isPlaying()) return &engine::SpriteAtlas::Find(video->clip->name);
    return image.sprite ? &*image.sprite : nullptr;
}

// The frame of an enabled outline, under the image's own drawing.
static void DrawOutline(DrawList& list, const engine::Image& image) {
    const auto* outline = image.gameObject().GetComponent<engine::Outline>();
    if (!outline || !outline->enabled() || outline->effectColor.a <= 0) return;
    const auto [rect, degrees] = TurnedRectOf(image);
    if (rect.width <= 0 || rect.height <= 0) return;
    engine::Canvas* canvas = image.canvas();
    const float width = outline->effectDistance * (canvas ? canvas->scaleFactor() : 1);
    // Grows the box on all four sides: 100 pixels wide with an outline of 3 becomes 106. The fill
    // is clear, and the outline's alpha is multiplied by the image's, so both fade together.
    RectShape frame{{rect.x - width, rect.y - width, rect.width + 2 * width, rect.height + 2 * width},
                    engine::Color::Clear(),
                    0,
                    degrees};
    frame.outline = outline->effectColor.WithAlpha(outline->effectColor.a * image.DrawColor().a);
    frame.outlineWidth = width;
    list.AddRect(std::move(frame), image.gameObject().name() + "/Outline");
}

void CanvasDrawer::DrawImage(DrawList& list, const engine::Image& image) {
    DrawOutline(list, image);
    const engine::Sprite* sprite = ShownSprite(image);
    const auto bitmap = sprite ? engine::Bitmaps::Find(sprite->name) : nullptr;
    // A bitmap wins over a picture of the same name. With neither, the sprite is drawn as a
    // coloured box, and an image without a sprite as a plain rectangle.
    if (const Picture* picture = sprite && !bitmap ? PictureTable::ActivePicture(sprite->name) : nullptr)
        return DrawPicture(list, image, *picture);
    Color color = image.DrawColor();
    if (sprite) color = Tint(sprite->color, color);
    if (color.a <= 0) return;
    const auto [rect, degrees] = TurnedRectOf(image);
    if (rect.width <= 0 || rect.height <= 0) return;
    RectShape shape{rect, color, 0, degrees};
    // Set before the branches below, so bitmap, round hole and box are all filled partly in the
    // same way.
    shape.fill = FillOf(image);
    if (bitmap) {
        shape.bitmap = sprite->name;
        shape.bitmapVersion = bitmap->version;
        list.AddRect(std::move(shape), image.gameObject().name());
        return;
    }
    if (image.roundHole) {
        shape.roundHole = true;
        list.AddRect(std::move(shape), image.gameObject().name());
        return;
    }
    if (sprite) {
        shape.cornerRadius = std::min(kCornerShare * std::min(rect.width, rect.height), kMaxCornerPixels);
        if (!HasTextChild(image.gameObject())) shape.label = sprite->label;
        // The contrast is taken from the tinted colour, and the label takes over its alpha, so it
        // fades with the box.
        shape.labelColor = ContrastingLabelColor(color).WithAlpha(color.a);
    }
    list.AddRect(std::move(shape), image.gameObject().name());
}

void CanvasDrawer::DrawPicture(DrawList& list, const engine::Image& image, const Picture& picture) {
    Color color = image.DrawColor();
    // The sprite's colour plays no part here: the picture is tinted with the image's colour alone,
    // and a fully clear image adds nothing.
    if (color.a <= 0) return;
    const auto [rect, degrees] = TurnedRectOf(image);
    PictureShapes::Add(list, picture, rect, color, degrees, false, image.gameObject().name());
}

void CanvasDrawer::DrawText(DrawList& list, const engine::Text& text) {
    if (text.text.empty()) return;
    std::vector<TextBlock> lines = TextLines(text);
    const std::string& source = text.gameObject().name();
    // Shadow and outline are copies of the lines in one colour, faded with the text.
    auto addCopies = [&](Color color, std::initializer_list<Vector2> offsets) {
        Color drawn = text.ApplyTint(color);
        drawn.a *= text.color.a;
        if (drawn.a <= 0) return;
        // Each line is taken by value, because the originals are needed again for the next offset
        // and for the text itself. The runs' own colours are replaced, so coloured words cast a
        // shadow in one colour.
        for (Vector2 offset : offsets)
            for (TextBlock line : lines) {
                line.rect.x += offset.x;
                line.rect.y += offset.y;
                for (TextRun& run : line.runs) run.color = drawn;
                list.AddText(std::move(line), source);
            }
    };
    engine::Canvas* canvas = text.canvas();
    float scale = canvas ? canvas->scaleFactor() : 1;
    // Shadow first, then the outline, then the text on top. The outline is four copies shifted
    // diagonally, so two lines with both effects give 2 + 8 + 2 = 12 blocks.
    if (text.shadow) addCopies(text.shadowColor, {text.shadowDistance * scale});
    if (text.outline) {
        Vector2 d = text.outlineDistance * scale;
        addCopies(text.outlineColor, {{d.x, d.y}, {-d.x, d.y}, {d.x, -d.y}, {-d.x, -d.y}});
    }
    for (TextBlock& line : lines) list.AddText(std::move(line), source);
}

// One block per laid-out line, so wrapping and best fit are the UI's own; inside its line box
// the renderer aligns the line again with its own font, so edges and centres stay put.
std::vector<TextBlock> CanvasDrawer::TextLines(const engine::Text& text) {
    const engine::RectTransform& rt = text.rectTransform();
    Rect local = rt.rect();
    Rect screen = rt.screenRect();
    // Pixels per layout unit: a box 200 wide that covers 400 pixels gives 2. A box without width
    // takes the canvas's scale instead of dividing by zero.
    float scale =
        local.width > 0 ? screen.width / local.width : (text.canvas() ? text.canvas()->scaleFactor() : 1);
    const engine::TextLayout& layout = Layouts().Of(text);
    std::vector<TextBlock> out;
    for (const engine::TextLine& line : layout.lines) {
        // Line offsets count down from the box's top while the screen's y grows upward. With yMax
        // 500, offset 20, height 15 and scale 2 the line's top is 460 and its rectangle starts at
        // y 430.
        float top = screen.yMax() - line.offset.y * scale;
        TextBlock block{Rect{screen.x + line.offset.x * scale, top - line.height * scale, line.width * scale,
                             line.height * scale},
                        {},
                        HorizontalOf(text.alignment),
                        VerticalAlign::Middle,
                        false};
        for (const engine::TextRun& run : line.runs) {
            // A run without a size of its own takes the one the layout settled on.
            int size = run.fontSize > 0 ? run.fontSize : layout.fontSize;
            block.runs.push_back({run.text, text.ApplyTint(run.color), static_cast<float>(size) * scale,
                                  run.bold, run.italic});
        }
        // A blank line adds no block, yet the lines below keep their places, as their offsets come
        // from the layout.
        if (!block.runs.empty()) out.push_back(std::move(block));
    }
    return out;
}

}  // namespace frontend
