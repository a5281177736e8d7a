/*
 * Runs the automatic merging on a small parking board and checks the slots, the merge count and
 * the time bar. Vehicles are placed by slot and level, the run is started, and world time lets the
 * flights and merges happen. After merging, ModelMismatch must return an empty text, which means
 * that it found no difference to report.
 */
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "playfield/CarRepository.h"
#include "playfield/MergeBoard.h"
#include "playfield/ParkingLotManager.h"
#include "session/AutoMergeManager.h"

namespace {

class AutoMergeTest : public ::testing::Test {
  protected:
    test::TestWorld world;
    test::MergeBoard board{world};
    AutoMergeManager* autoMerge = nullptr;
    engine::Image* fill = nullptr;

    void SetUp() override {
        autoMerge = world.Object("AutoMerge")->AddComponent<AutoMergeManager>();
        fill = world.Object("Fill")->AddComponent<engine::Image>();
        autoMerge->slider = fill;
    }

    // Gives the level on a slot, or -1 when the slot is empty.
    int LevelOn(int slot) const { return board.lot->GetCarIndexBySlotIndex(slot); }
};

TEST_F(AutoMergeTest, TheVehicleOnTheFirstSlotFliesOntoItsPairAndMerges) {
    board.Place(1, 3);
    board.Place(4, 3);
    autoMerge->ActiveAutoMerge();
    world.Advance(1);
    EXPECT_EQ(LevelOn(1), -1);
    EXPECT_EQ(LevelOn(4), 4);
    EXPECT_EQ(autoMerge->merges(), 1);
    EXPECT_EQ(board.ModelMismatch(), "");
}

TEST_F(AutoMergeTest, ChainsOfPairsMergeOneAfterAnotherAndTopLevelsStay) {
    // The highest level has nothing to merge into, so this pair must stay.
    const int top = CarRepository::carsLength;
    board.Place(1, 2);
    board.Place(2, 2);
    board.Place(3, 3);
    board.Place(5, top);
    board.Place(6, top);
    autoMerge->ActiveAutoMerge();
    world.Advance(5);
    // 1 onto 2 gives a 3, which then joins the 3 on slot 3 (2 onto 3).
    EXPECT_EQ(LevelOn(1), -1);
    EXPECT_EQ(LevelOn(2), -1);
    EXPECT_EQ(LevelOn(3), 4);
    EXPECT_EQ(LevelOn(5), top);
    EXPECT_EQ(LevelOn(6), top);
    EXPECT_EQ(autoMerge->merges(), 2);
    EXPECT_EQ(board.ModelMismatch(), "");
}

TEST_F(AutoMergeTest, TheFillFallsEachSecondAndTheRunStopsAtItsEnd) {
    autoMerge->ActiveAutoMerge();
    EXPECT_FLOAT_EQ(fill->fillAmount(), 1);
    // The run lasts 60 seconds and the bar drops by 1/60 at each full second. The extra 0.01 steps
    // just past the first drop; after 31.01 s, 31 drops leave 29/60.
    world.Advance(1.01);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 59.f / 60);
    world.Advance(30);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 29.f / 60);
    world.Advance(29.5);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0);
    EXPECT_FALSE(autoMerge->running());

    // Pairs that appear after the run are left alone.
    board.Place(1, 3);
    board.Place(2, 3);
    world.Advance(3);
    EXPECT_EQ(LevelOn(1), 3);
    EXPECT_EQ(LevelOn(2), 3);
    EXPECT_EQ(autoMerge->merges(), 0);
}

}  // namespace
