/*
 * Checks the geometry of the board: the slots' distance from the start point and the trash, the
 * shape and speed of the race path, and the objects placed on a running board. The first two tests
 * work from the layout constants and the lot data alone. The other two need a BoardWorld, which
 * has to be built and then started before the controllers can be asked for their positions.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "app/scenes/PlayfieldBuilder.h"
#include "engine/core/Resources.h"
#include "foundations/JsonHelper.h"
#include "playfield/EndpointController.h"
#include "playfield/ImportantPointsRepository.h"
#include "playfield/ParkingLotManager.h"
#include "playfield/RacePath.h"
#include "playfield/RacePathManager.h"
#include "playfield/SingleParkLotController.h"
#include "support/BoardWorld.h"

namespace {

namespace layout = playfield_layout;

// Made from the layout constants alone, so the shape can be sampled without a board.
RacePath BoardPath() {
    return RacePath::RoundedRectangle(layout::kPathCenter, layout::kPathHalfWidth, layout::kPathHalfHeight,
                                      layout::kPathCornerRadius);
}

TEST(BoardLayout, StartPointAndTrashStandClearOfEverySlot) {
    const auto lots =
        JsonHelper::getJsonArray<STRUCT_parkingLot>(*engine::Resources::LoadText("Jsons/REPO_parkingLots"));
    // With an empty list the loops below would pass without checking anything.
    ASSERT_FALSE(lots.empty());
    for (const auto& lot : lots)
        for (const auto& slot : lot.slots) {
            SCOPED_TRACE(testing::Message() << "lot " << lot.level << " slot " << slot.index);
            const engine::Vector2 at{slot.x, slot.y};
            // Measured in the plane between the two points; xy() leaves the depth out.
            EXPECT_GT(engine::Vector2::Distance(at, layout::kRaceStartPoint.xy()), 0.7f);
            EXPECT_GT(engine::Vector2::Distance(at, layout::kTrash.xy()), 0.7f);
        }
}

TEST(BoardLayout, ThePathLoopsOutsideTheSlotsAtAConstantSpeed) {
    const RacePath path = BoardPath();
    constexpr int kSamples = 2000;
    const double step = path.Length() / kSamples;
    engine::Vector2 previous = path.PointAt(0);
    // Starts at 1 because each sample is compared with the one before it. The last sample is lap
    // fraction 1, so the piece that closes the loop is checked too.
    for (int i = 1; i <= kSamples; ++i) {
        const engine::Vector2 p = path.PointAt(static_cast<double>(i) / kSamples);
        SCOPED_TRACE(testing::Message() << "at " << p.x << ", " << p.y);
        // One condition is enough to be outside the slots: (0, 3.4) passes by its height, while
        // (2, 0) lies inside and fails.
        EXPECT_TRUE(std::abs(p.x) >= 2.3f || p.y >= 3.3f || p.y <= -3.0f);
        // Chords of equal lap fractions are equal (a corner's chord is a hair shorter than its arc).
        EXPECT_NEAR(engine::Vector2::Distance(previous, p), step, step * 1e-3);
        // The heading points along the way just travelled, and comes with the same place.
        const RacePath::Pose pose = path.PoseAt(static_cast<double>(i) / kSamples);
        EXPECT_EQ(pose.point, p);
        const double chord = std::atan2(p.y - previous.y, p.x - previous.x) * 180 / std::numbers::pi;
        // The remainder folds the difference into -180 to 180, so a heading of 359.5 and a chord
        // of -0.5 count as equal.
        EXPECT_NEAR(std::remainder(pose.heading - chord, 360.0), 0, 1.0);
        previous = p;
    }
    EXPECT_NEAR(engine::Vector2::Distance(path.PointAt(0), path.PointAt(1)), 0, 1e-5);
    // Whole laps fall away: 3.25 laps is the same place as 0.25.
    EXPECT_NEAR(engine::Vector2::Distance(path.PointAt(0.25), path.PointAt(3.25)), 0, 1e-5);
}

TEST(BoardLayout, EndLineStandsAtTheRaceStartPointOnThePath) {
    test::BoardWorld board;
    board.Build();
    board.StartUp();
    const engine::Vector2 start = ImportantPointsRepository::ins->raceStartPoint->transform().position().xy();
    // lapPosition is a lap fraction. Turning it into a point on the board's own path ties the
    // number used for racing to the place where the line is seen.
    const engine::Vector2 onPath = board.race().path.PointAt(EndpointController::ins->lapPosition);
    EXPECT_NEAR(engine::Vector2::Distance(start, onPath), 0, 1e-5);
    EXPECT_NEAR(engine::Vector2::Distance(EndpointController::ins->transform().position().xy(), start), 0,
                1e-5);
}

TEST(BoardLayout, LevelOneLotListsItsSlotsInOrder) {
    test::BoardWorld board;
    board.Build();
    board.StartUp();
    const engine::GameObject* lot = board.lot().currentInstantiatedParking.get();
    ASSERT_NE(lot, nullptr);
    std::vector<int> order;
    // The indices are collected in child order and not sorted, so this checks the order in which
    // the slots were added. Children without a slot controller are passed over.
    for (size_t i = 0; i < lot->childCount(); ++i)
        if (auto* slot = lot->GetChild(i)->GetComponent<SingleParkLotController>())
            order.push_back(slot->index);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(lot->GetChild(0)->tag(), "parkingLot");
}

}  // namespace
