/*
 * Turns the engine's renderers into rectangles, pictures and texts in a DrawList, measured in
 * screen pixels. Draw takes the main camera's scale, walks the renderers in their draw order and
 * hands each one to the method for its kind. Those methods share one pattern: project the
 * position, scale the size by pixelsPerUnit, drop what cannot be seen, then add a shape under the
 * game object's name. Nothing is kept between calls but two material property ids.
 */
#include "app/frontend/WorldDrawer.h"

#include "app/frontend/PictureShapes.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/ParticleSystem.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/world/Camera.h"
#include "engine/world/SortingLayer.h"
#include "engine/world/SpriteRenderer.h"
#include "engine/world/WorldText.h"

namespace frontend {
namespace {
using engine::Color;
using engine::Rect;
using engine::Vector2;

constexpr float kCornerShare = 0.2f;
constexpr Color kSkeletonColor{0.55f, 0.45f, 0.7f, 1};

// Multiplies channel by channel, alpha included: white leaves the other colour as it is, and two
// alphas of 0.5 give 0.25.
Color Tint(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Whether a rectangle turned about its centre can show on the screen.
bool OnScreen(Rect r) {
    // Half the diagonal reaches every corner at any angle, so the test needs no rotation. A 30 x
    // 40 rectangle has a reach of 25: centred at x = -25 it is kept, at -26 dropped. It may keep a
    // shape that just misses the screen, but never drops a visible one.
    float reach = std::hypot(r.width, r.height) / 2;
    Vector2 c = r.center();
    return c.x + reach >= 0 && c.y + reach >= 0 && c.x - reach <= static_cast<float>(engine::Screen::width) &&
           c.y - reach <= static_cast<float>(engine::Screen::height);
}
}  // namespace

void WorldDrawer::Draw(DrawList& list, Pass pass) {
    engine::Camera* camera = engine::Camera::main();
    // The size is a divisor below, so zero must not get past here.
    if (!camera || camera->orthographicSize <= 0) return;
    if (pass == Pass::UnderUi) list.background = camera->backgroundColor;
    // The orthographic size is half the height the camera sees: 1920 pixels at size 5 give 192
    // pixels per unit.
    float pixelsPerUnit = static_cast<float>(camera->pixelHeight()) / (2 * camera->orthographicSize);
    for (engine::Renderer* renderer : engine::Renderer::DrawOrder()) {
        // Each renderer passes this test in just one of the two passes, so running both draws none
        // twice. Kinds not matched below are skipped.
        if (engine::SortingLayer::IsOverUi(renderer->sortingLayerName) != (pass == Pass::OverUi)) continue;
        if (auto* sprite = dynamic_cast<engine::SpriteRenderer*>(renderer))
            DrawSprite(list, *sprite, *camera, pixelsPerUnit);
        else if (auto* text = dynamic_cast<engine::WorldText*>(renderer))
            DrawText(list, *text, *camera, pixelsPerUnit);
        else if (auto* particles = dynamic_cast<engine::ParticleSystem*>(renderer)) {
            // Those of UI objects stand in screen pixels; the canvas draws them.
            if (!engine::Canvas::Of(particles->gameObject()))
                DrawParticles(list, *particles, *camera, pixelsPerUnit);
        } else if (auto* skeleton = dynamic_cast<engine::SkeletonAnimation*>(renderer))
            DrawSkeleton(list, *skeleton, *camera, pixelsPerUnit);
    }
}

void WorldDrawer::DrawSprite(DrawList& list, const engine::SpriteRenderer& renderer,
                             const engine::Camera& camera, float pixelsPerUnit) {
    if (!renderer.sprite) return;
    const engine::Transform& t = renderer.transform();
    Vector2 centre = camera.WorldToScreenPoint(t.position()).xy();
    engine::Vector3 scale = t.lossyScale();
    Vector2 local = renderer.LocalSize();
    // A mirrored object has a negative scale; the absolute value keeps it from being dropped as
    // empty.
    Vector2 size{std::abs(local.x * scale.x) * pixelsPerUnit, std::abs(local.y * scale.y) * pixelsPerUnit};
    Rect rect{centre.x - size.x / 2, centre.y - size.y / 2, size.x, size.y};
    // Either arc property is enough, and this comes before the picture lookup, so such a sprite is
    // drawn as a wedge even when it has a picture.
    if (renderer.material.HasFloat(ArcStart()) || renderer.material.HasFloat(ArcEnd())) {
        DrawWedge(list, renderer, rect);
        return;
    }
    if (const Picture* picture = PictureTable::ActivePicture(renderer.sprite->name)) {
        // The sprite's own colour stands in for art; a picture keeps its colours and takes only
        // the renderer's tint (transparent, darkened).
        if (size.x <= 0 || size.y <= 0 || renderer.color.a <= 0 || !OnScreen(rect)) return;
        PictureShapes::Add(list, *picture, rect, renderer.color, t.eulerZ(), renderer.flipX,
                           renderer.gameObject().name());
        return;
    }
    Color color = Tint(renderer.sprite->color, renderer.color);
    if (size.x <= 0 || size.y <= 0 || color.a <= 0 || !OnScreen(rect)) return;
    // The corner radius follows the shorter side: a 100 x 50 sprite gets corners of 10 pixels.
    RectShape shape{rect, color, kCornerShare * std::min(size.x, size.y), t.eulerZ()};
    shape.label = renderer.sprite->label;
    // The label takes the shape's alpha so that both fade together.
    shape.labelColor = ContrastingLabelColor(color).WithAlpha(color.a);
    list.AddRect(std::move(shape), renderer.gameObject().name());
}

int WorldDrawer::ArcStart() {
    // The id is looked up on the first call only.
    static const int id = engine::Material::PropertyToID("_Arc1");
    return id;
}

int WorldDrawer::ArcEnd() {
    static const int id = engine::Material::PropertyToID("_Arc2");
    return id;
}

// A disc showing the sector from _Arc1 clockwise to 360 - _Arc2, angles from the top: a full
// sweep from the top, clockwise, cut to the shown share and turned clockwise by _Arc1.
void WorldDrawer::DrawWedge(DrawList& list, const engine::SpriteRenderer& renderer, Rect rect) {
    const float from = std::clamp(renderer.material.GetFloat(ArcStart()), 0.f, 360.f);
    const float to = std::clamp(360.f - renderer.material.GetFloat(ArcEnd()), 0.f, 360.f);
    // With _Arc1 = 90 and _Arc2 = 180 the sector runs from 90 to 180 degrees, a share of 0.25.
    // Arcs that add up to 360 or more leave nothing to show, and the check below returns.
    const float shown = (to - from) / 360.f;
    Color color = Tint(renderer.sprite->color, renderer.color);
    if (shown <= 0 || rect.width <= 0 || rect.height <= 0 || color.a <= 0 || !OnScreen(rect)) return;
    // A radius of half the shorter side makes a square rectangle a disc.
    RectShape shape{rect, color, std::min(rect.width, rect.height) / 2, renderer.transform().eulerZ() - from};
    shape.fill = {FillMethod::Radial360, shown, 2, true};
    list.AddRect(std::move(shape), renderer.gameObject().name());
}

void WorldDrawer::DrawText(DrawList& list, const engine::WorldText& renderer, const engine::Camera& camera,
                           float pixelsPerUnit) {
    if (renderer.text.empty() || renderer.color.a <= 0) return;
    const engine::Transform& t = renderer.transform();
    Vector2 centre = camera.WorldToScreenPoint(t.position()).xy();
    // Only the vertical scale counts, so a horizontal stretch does not change the letters.
    float size = renderer.size * std::abs(t.lossyScale().y) * pixelsPerUnit;
    if (size < 1) return;
    float width = static_cast<float>(engine::Screen::width);
    // The block is as wide as the screen and is placed so that its alignment edge falls on the
    // object. With a width of 1080 and the object at x = 300, centred text gets left = -240, text
    // ending there -780 and text starting there 300. When both flags are set, endsAtObject wins.
    float left = centre.x - width / 2;
    HorizontalAlign align = HorizontalAlign::Center;
    if (renderer.endsAtObject) {
        left = centre.x - width;
        align = HorizontalAlign::Right;
    } else if (renderer.startsAtObject) {
        left = centre.x;
        align = HorizontalAlign::Left;
    }
    // Twice the text size in height, centred on the object, so the middle alignment puts the line
    // at its position.
    TextBlock block{Rect{left, centre.y - size, width, 2 * size},
                    {{renderer.text, renderer.color, size}},
                    align,
                    VerticalAlign::Middle,
                    false};
    list.AddText(std::move(block), renderer.gameObject().name());
}

void WorldDrawer::DrawParticles(DrawList& list, const engine::ParticleSystem& system,
                                const engine::Camera& camera, float pixelsPerUnit) {
    for (const engine::Particle& p : system.particles()) {
        // Particle positions and sizes are taken as world values; the system's own transform is
        // not applied.
        float size = p.size * pixelsPerUnit;
        Vector2 centre = camera.WorldToScreenPoint(p.position).xy();
        Rect rect{centre.x - size / 2, centre.y - size / 2, size, size};
        // Skips this particle only; the rest of the system is still drawn.
        if (size <= 0 || p.color.a <= 0 || !OnScreen(rect)) continue;
        list.AddRect({rect, p.color, size / 2}, system.gameObject().name());
    }
}

void WorldDrawer::DrawSkeleton(DrawList& list, engine::SkeletonAnimation& skeleton,
                               const engine::Camera& camera, float pixelsPerUnit) {
    const engine::Transform& t = skeleton.transform();
    Vector2 centre = camera.WorldToScreenPoint(t.position()).xy();
    engine::Vector3 scale = t.lossyScale();
    Vector2 size{std::abs(skeleton.size.x * scale.x) * pixelsPerUnit,
                 std::abs(skeleton.size.y * scale.y) * pixelsPerUnit};
    Rect rect{centre.x - size.x / 2, centre.y - size.y / 2, size.x, size.y};
    if (size.x <= 0 || size.y <= 0 || !OnScreen(rect)) return;
    RectShape shape{rect, kSkeletonColor, kCornerShare * std::min(size.x, size.y), t.eulerZ()};
    // The label names the animation on track 0; with no such track the shape keeps its default
    // label.
    if (auto track = skeleton.state().GetCurrent(0)) shape.label = track->animation;
    shape.labelColor = ContrastingLabelColor(kSkeletonColor);
    list.AddRect(std::move(shape), skeleton.gameObject().name());
}

}  // namespace frontend
