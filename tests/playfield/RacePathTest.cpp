/*
 * Holds two shortcuts of RacePath to the plain calculation: a pose looked up with a kept hint
 * against one looked up without, and whole laps worked out from a kept value against std::floor.
 * Both suites feed the laps of a LapWalk in order, so the state one lap leaves behind meets the
 * next. Results are compared as bit patterns, which tells -0.0 from 0.0 and lets equal NaNs match.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "app/scenes/PlayfieldBuilder.h"
#include "playfield/RacePath.h"

namespace {

namespace layout = playfield_layout;

struct LapWalk {
    std::string name;
    std::vector<double> laps;
};

// Each lap is worked out from its index, so rounding errors do not pile up: 3000 steps of 1/997
// from 0 end at 2999/997, just past lap 3.
std::vector<double> Steps(double from, double step, int count) {
    std::vector<double> laps;
    for (int i = 0; i < count; ++i) laps.push_back(from + step * i);
    return laps;
}

// The fixed seed repeats the same laps on every run with the same standard library.
std::vector<double> Jumps() {
    std::mt19937 random(11);
    std::uniform_real_distribution<double> lap(-3, 3);
    std::vector<double> laps;
    for (int i = 0; i < 500; ++i) laps.push_back(lap(random));
    return laps;
}

// A racer keeps the hint from pose to pose, wherever its laps go: each pose must be the one a
// look-up from the path's start gives, bit for bit.
class HintedPoses : public ::testing::TestWithParam<LapWalk> {};

TEST_P(HintedPoses, AreThoseOfALookUpFromTheStart) {
    const RacePath path = RacePath::RoundedRectangle(layout::kPathCenter, layout::kPathHalfWidth,
                                                     layout::kPathHalfHeight, layout::kPathCornerRadius);
    for (size_t start : {size_t{0}, size_t{4}, size_t{1000}}) {
        // Set once per walk, not per lap, so each later look-up gets whatever hint the one before
        // it left.
        size_t hint = start;
        for (double lap : GetParam().laps) {
            const RacePath::Pose hinted = path.PoseAt(lap, &hint);
            const RacePath::Pose plain = path.PoseAt(lap);
            SCOPED_TRACE(testing::Message() << "lap " << lap << ", first hint " << start);
            ASSERT_EQ(std::bit_cast<uint32_t>(hinted.point.x), std::bit_cast<uint32_t>(plain.point.x));
            ASSERT_EQ(std::bit_cast<uint32_t>(hinted.point.y), std::bit_cast<uint32_t>(plain.point.y));
            ASSERT_EQ(std::bit_cast<uint32_t>(hinted.heading), std::bit_cast<uint32_t>(plain.heading));
        }
    }
}

// The backward walk ends near lap -0.45, so it also goes below zero. The NaN walk returns to
// ordinary laps, which a hint left by NaN must not spoil. The names become part of the test names,
// so they must differ within a suite.
INSTANTIATE_TEST_SUITE_P(
    RacePath, HintedPoses,
    ::testing::Values(LapWalk{"Forward", Steps(0, 1.0 / 997, 3000)},
                      LapWalk{"Backward", Steps(2, -1.0 / 613, 1500)}, LapWalk{"Jumps", Jumps()},
                      LapWalk{"WholeLapsAndEdges", {0, 1, -0.0, 0.999999999, 1e-12, -1e-12, 5, -7, 0.5, 0}},
                      LapWalk{"NotANumberAndBack",
                              {0.7, std::numeric_limits<double>::quiet_NaN(), 0.1, 0.9}}),
    [](const auto& info) { return info.param.name; });

// A racer's whole laps are kept between frames: whatever its laps do, and whatever was kept
// before, each is the floor of its lap, bit for bit.
class KeptWholeLaps : public ::testing::TestWithParam<LapWalk> {};

TEST_P(KeptWholeLaps, AreTheFloorOfEachLap) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double start : {0.0, -0.0, 3.0, -2.0, nan}) {
        double kept = start;
        for (double lap : GetParam().laps) {
            SCOPED_TRACE(testing::Message() << "lap " << lap << ", first kept " << start);
            ASSERT_EQ(std::bit_cast<uint64_t>(RacePath::WholeLaps(lap, kept)),
                      std::bit_cast<uint64_t>(std::floor(lap)));
        }
    }
}

// At 1e15 a double still holds eighths, so the first two far laps share the floor 1e15 and the
// third starts a new one. -1e-300 has the floor -1 although it lies next to zero.
INSTANTIATE_TEST_SUITE_P(
    RacePath, KeptWholeLaps,
    ::testing::Values(
        LapWalk{"Forward", Steps(0, 1.0 / 61, 400)}, LapWalk{"Backward", Steps(3, -1.0 / 37, 300)},
        LapWalk{"Jumps", Jumps()},
        LapWalk{"WholeLapsAndZeros", {0.5, 1, 1, 2, -0.0, 0.3, 0, -0.0, 1e-300, -1e-300, 0.5, -1}},
        LapWalk{"FarLaps",
                {1e15 + 0.5, 1e15 + 0.75, 1e15 + 1, 9007199254740991.0,
                 std::numeric_limits<double>::infinity(), 0.5}},
        LapWalk{"NotANumberAndBack", {0.7, std::numeric_limits<double>::quiet_NaN(), 0.1, 0.9}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
