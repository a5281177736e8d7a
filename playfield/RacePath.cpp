/*
 * Builds a closed path from straight and arc segments and turns a lap fraction into a point and a
 * heading. Each added segment starts at the length reached so far, so segments must be added in
 * travel order. A query wraps the lap into a distance, finds the segment holding it, and then
 * works within that segment by its own fraction.
 */
#include "playfield/RacePath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr double kPi = std::numbers::pi;
}  // namespace

// Each piece begins where the one before ends. With half sizes 3 and 2 and r 1, the lines add up
// to 12 and the four quarter arcs to about 6.28, so a lap is about 18.28 long. The radius must not
// exceed either half size; when it equals one, the lines between those corners have no length and
// are left out.
RacePath RacePath::RoundedRectangle(engine::Vector2 c, float halfWidth, float halfHeight, float r) {
    RacePath path;
    const float left = c.x - halfWidth, right = c.x + halfWidth;
    const float bottom = c.y - halfHeight, top = c.y + halfHeight;
    path.AddLine({left, c.y}, {left, bottom + r});
    path.AddArc({left + r, bottom + r}, r, kPi, kPi / 2);
    path.AddLine({left + r, bottom}, {right - r, bottom});
    path.AddArc({right - r, bottom + r}, r, -kPi / 2, kPi / 2);
    path.AddLine({right, bottom + r}, {right, top - r});
    path.AddArc({right - r, top - r}, r, 0, kPi / 2);
    path.AddLine({right - r, top}, {left + r, top});
    path.AddArc({left + r, top - r}, r, kPi / 2, kPi / 2);
    path.AddLine({left, top - r}, {left, c.y});
    return path;
}

void RacePath::AddLine(engine::Vector2 from, engine::Vector2 to) {
    Segment s;
    s.from = from;
    s.to = to;
    s.length = engine::Vector2::Distance(from, to);
    s.start = length_;
    s.end = s.start + s.length;
    const double radians = std::atan2(to.y - from.y, to.x - from.x);
    s.lineHeading = static_cast<float>(radians * 180 / kPi);
    // An empty segment is dropped, since Along divides by the length.
    if (s.length <= 0) return;
    length_ += s.length;
    segments_.push_back(s);
}

void RacePath::AddArc(engine::Vector2 center, double radius, double startRadians, double sweepRadians) {
    Segment s;
    s.arc = true;
    s.center = center;
    s.radius = radius;
    s.startRadians = startRadians;
    s.sweepRadians = sweepRadians;
    s.length = radius * std::abs(sweepRadians);
    s.start = length_;
    s.end = s.start + s.length;
    if (s.length <= 0) return;
    length_ += s.length;
    segments_.push_back(s);
}

// 2.25 gives a quarter of the length and -0.25 three quarters. A tiny negative lap can round to a
// fraction of exactly 1, which SegmentAt resolves to the last segment.
double RacePath::Wrap(double lap) const {
    // On [0, 1), lap - floor(lap) is lap + 0 (which turns a -0 into +0 as that does).
    const double fraction = lap >= 0 && lap < 1 ? lap + 0.0 : lap - std::floor(lap);
    return fraction * length_;
}

// The look-up and the point and heading on a segment are built into PoseAt, asked once per racer
// a frame.
[[gnu::always_inline]] inline const RacePath::Segment& RacePath::SegmentAt(double distance,
                                                                           size_t* hint) const {
    // The path must not be empty, or this subtraction wraps round; the callers check that first.
    const size_t last = segments_.size() - 1;
    // The hint is held within range, so one kept from a path with more segments can't index past
    // the end.
    size_t i = hint ? std::min(*hint, last) : 0;
    // The ends only grow, so every segment before the hinted one ends before distance when the
    // one just before it does. A NaN distance ends on the last segment from anywhere.
    if (i > 0 && distance < segments_[i - 1].end) i = 0;
    while (i < last && !(distance < segments_[i].end)) ++i;
    if (hint) *hint = i;
    return segments_[i];
}

[[gnu::always_inline]] inline engine::Vector2 RacePath::PointOn(const Segment& s, double along) {
    // Rounding can put the fraction just outside 0 to 1; the clamp keeps the point on the segment.
    const double t = std::clamp(along, 0.0, 1.0);
    if (!s.arc) return engine::Vector2::Lerp(s.from, s.to, static_cast<float>(t));
    const double angle = s.startRadians + s.sweepRadians * t;
    return {static_cast<float>(s.center.x + s.radius * std::cos(angle)),
            static_cast<float>(s.center.y + s.radius * std::sin(angle))};
}

// On an arc the heading is the radius angle turned by a quarter circle towards the sweep. Angles
// aren't normalised: the first corner goes from 270 to 360 degrees, between lines with headings
// -90 and 0. These are the same directions, but a caller that blends headings must allow for the
// jump.
[[gnu::always_inline]] inline float RacePath::HeadingOn(const Segment& s, double along) {
    if (!s.arc) return s.lineHeading;
    const double radians =
        s.startRadians + s.sweepRadians * along + (s.sweepRadians > 0 ? kPi / 2 : -kPi / 2);
    return static_cast<float>(radians * 180 / kPi);
}

engine::Vector2 RacePath::PointAt(double lap) const {
    if (segments_.empty()) return {};
    const double d = Wrap(lap);
    const Segment& s = SegmentAt(d);
    return PointOn(s, Along(s, d));
}

float RacePath::HeadingAt(double lap) const {
    if (segments_.empty()) return 0;
    const double d = Wrap(lap);
    const Segment& s = SegmentAt(d);
    return HeadingOn(s, Along(s, d));
}

RacePath::Pose RacePath::PoseAt(double lap, size_t* hint) const {
    if (segments_.empty()) return {};
    const double d = Wrap(lap);
    const Segment& s = SegmentAt(d, hint);
    const double along = Along(s, d);
    return {PointOn(s, along), HeadingOn(s, along)};
}
