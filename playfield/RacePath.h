#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

#include "engine/core/Math.h"

// The closed curve the racing vehicles loop on, in world units, measured by distance so that a
// vehicle moving by equal fractions of a lap moves at a constant speed. A position on it is a lap
// fraction: 0 is the start, 1 is one full lap later; any real number wraps.
class RacePath {
  public:
    RacePath() = default;

    // A rectangle with rounded corners, run anticlockwise from the middle of its left side.
    static RacePath RoundedRectangle(engine::Vector2 center, float halfWidth, float halfHeight,
                                     float cornerRadius);

    double Length() const { return length_; }
    bool empty() const { return segments_.empty(); }
    engine::Vector2 PointAt(double lap) const;
    // Direction of travel at that point, in degrees anticlockwise from +x.
    float HeadingAt(double lap) const;
    struct Pose {
        engine::Vector2 point;
        float heading = 0;
    };
    // PointAt and HeadingAt together, for the price of one look-up. A caller that walks the path
    // keeps `hint` between calls: the look-up then starts at the segment it found last.
    Pose PoseAt(double lap, size_t* hint = nullptr) const;

    // floor(lap), bit for bit. `kept` holds the last result between calls: a lap that is still
    // within it is not worked out again.
    static double WholeLaps(double lap, double& kept) {
        // The floor of a positive lap within [kept, kept + 1) is kept (+0 where kept is -0).
        if (lap > 0 && kept <= lap && lap < kept + 1) return kept + 0.0;
        kept = std::floor(lap);
        return kept;
    }

  private:
    struct Segment {
        bool arc = false;
        engine::Vector2 from, to;  // straight
        engine::Vector2 center;    // arc
        double radius = 0, startRadians = 0, sweepRadians = 0;
        double length = 0;
        double start = 0;       // distance from the path's start
        double end = 0;         // start + length
        float lineHeading = 0;  // straight, in degrees
    };

    void AddLine(engine::Vector2 from, engine::Vector2 to);
    void AddArc(engine::Vector2 center, double radius, double startRadians, double sweepRadians);
    // The first segment that ends past distance, else the last one.
    const Segment& SegmentAt(double distance, size_t* hint = nullptr) const;
    double Wrap(double lap) const;
    // At `along` (the distance into the segment over its length, 0 to 1 on it).
    static engine::Vector2 PointOn(const Segment& s, double along);
    static float HeadingOn(const Segment& s, double along);
    static double Along(const Segment& s, double distance) { return (distance - s.start) / s.length; }

    std::vector<Segment> segments_;
    double length_ = 0;
};
