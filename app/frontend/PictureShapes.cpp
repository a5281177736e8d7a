/*
 * Turns a picture description into shapes on a draw list: the picture itself, turned and mirrored
 * by PoseFor, then a round badge if it has one. Tint and scale are applied first, so the badge
 * follows the picture's final size and opacity.
 */
#include "app/frontend/PictureShapes.h"

#include <algorithm>
#include <cmath>

namespace frontend {
namespace {
using engine::Color;
using engine::Rect;

constexpr float kBadgeShare = 0.42f;
constexpr float kMinBadgePixels = 22;
// A large picture (a page's new vehicle) keeps a badge of a readable size, not a third of it.
constexpr float kMaxBadgePixels = 72;
constexpr Color kBadgeOutline{1, 1, 1, 1};
constexpr Color kUntieredBadge{0.12f, 0.14f, 0.2f, 1};

Color Tint(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// The small threshold makes straight up and down count as right, where rounding leaves the cosine
// of 90 degrees just below zero.
bool PointsLeft(float degrees) {
    return std::cos(degrees * engine::kDeg2Rad) < -1e-4f;
}
}  // namespace

PictureShapes::Pose PictureShapes::PoseFor(const Picture& picture, float heading) {
    if (picture.still) return {0, false};
    if (!picture.facing) return {heading, false};
    const float facing = *picture.facing;
    if (!picture.upright) return {heading - facing, false};
    // A side view keeps its wheels down: it looks left or right, and tilts at most a right angle.
    const bool left = PointsLeft(heading);
    const bool nativeLeft = PointsLeft(facing);
    // A picture facing right (0) with heading 170 is mirrored and tilted by -10 instead of being
    // turned nearly upside down.
    return {left ? heading - 180 : heading, left != nativeLeft};
}

void PictureShapes::Add(DrawList& list, const Picture& picture, Rect rect, Color tint, float heading,
                        bool flipX, const std::string& source) {
    if (picture.tint) tint = Tint(*picture.tint, tint);
    if (tint.a <= 0 || rect.width <= 0 || rect.height <= 0) return;
    if (picture.scale != 1) {
        engine::Vector2 centre = rect.center();
        rect = {centre.x - rect.width * picture.scale / 2, centre.y - rect.height * picture.scale / 2,
                rect.width * picture.scale, rect.height * picture.scale};
    }
    Pose pose = PoseFor(picture, heading);
    RectShape shape{rect, tint, 0, pose.degrees};
    shape.picture = picture.text;
    // Two mirrorings cancel out, so the picture is flipped only if exactly one of the two asks for
    // it.
    shape.flipX = pose.flipX != flipX;
    list.AddRect(std::move(shape), source);
    if (picture.badge.empty()) return;
    float side = std::min(rect.width, rect.height);
    // A side of 100 gives 42, 40 gives 22 instead of 16.8, 10 gives 10, and 300 is held to 72.
    float d = std::min(std::max(kBadgeShare * side, std::min(kMinBadgePixels, side)), kMaxBadgePixels);
    engine::Vector2 c = rect.center();
    Rect badge{c.x + side / 2 - d * 0.8f, c.y - side / 2 - d * 0.1f, d, d};
    // The label colour is chosen against the opaque fill; the tint's alpha is applied afterwards,
    // so the whole badge fades with the picture.
    Color fill = picture.tier.value_or(kUntieredBadge).WithAlpha(1);
    RectShape circle{badge, fill.WithAlpha(tint.a), d / 2};
    circle.outline = kBadgeOutline.WithAlpha(tint.a);
    circle.outlineWidth = std::max(1.f, d * 0.08f);
    circle.label = picture.badge;
    circle.labelHeightShare = 0.62f;
    circle.labelColor = ContrastingLabelColor(fill).WithAlpha(tint.a);
    list.AddRect(std::move(circle), source);
}

}  // namespace frontend
