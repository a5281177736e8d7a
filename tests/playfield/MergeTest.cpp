/*
 * Brings a vehicle onto an equal one, by a drag or by an automatic flight, and follows the merge
 * through the lot's records, the race, the experience and the unlock state. The fixture gives each
 * test its own world and board. Most tests place a pair, drop one on the other and advance the
 * clock past the merge, whose result is recorded between 0.40 and 0.46 seconds after the drop.
 * Each test also compares the records with the vehicle objects, so a lost or doubled vehicle shows
 * even if the levels look right.
 */
#include <gtest/gtest.h>

#include "MergeBoard.h"
#include "playfield/CarController.h"
#include "playfield/CarDrag.h"
#include "playfield/CarRepository.h"
#include "playfield/MergingMechanism.h"
#include "playfield/ParkedCarController.h"
#include "playfield/ParkingLotManager.h"
#include "playfield/RacePathLimitationManager.h"
#include "playfield/RacePathManager.h"
#include "playfield/ReturningCarController.h"
#include "services/FirebaseAnalytics.h"
#include "session/GameManager.h"
#include "session/LevelManager.h"
#include "session/UIPagePriorityManager.h"
#include "ui/EventHandleManager.h"
#include "ui/GameHudController.h"
#include "ui/HudEvenetHandler.h"

namespace {

// Well within a vehicle's reach, which DropTest shows to include 0.3.
constexpr engine::Vector3 kBeside{0.2f, 0, 0};

class MergeTest : public ::testing::Test {
  protected:
    test::TestWorld world;
    test::MergeBoard board{world};

    int LevelOn(int slot) const { return board.lot->GetCarIndexBySlotIndex(slot); }
    double Xp() const { return board.level->currentXp; }
    static double XpOf(int level) { return CarRepository::GetCarByIndex(level).xpEarning; }
    bool Logged(const std::string& name) const {
        for (const auto& e : FirebaseAnalytics::loggedEvents)
            if (e.name == name) return true;
        return false;
    }
};

TEST_F(MergeTest, EqualVehiclesBecomeTheNextLevelInTheTargetSlotThenGiveExperience) {
    board.Place(1, 4);
    engine::GameObject* target = board.Place(2, 4);
    board.Drag(board.CarOn(1), target->transform().position() + kBeside);
    EXPECT_TRUE(board.merging->isMergingInProgress);
    EXPECT_EQ(board.ModelMismatch(), "");

    world.Advance(0.40);  // the pair shakes; nothing has changed yet
    EXPECT_EQ(LevelOn(1), 4);
    EXPECT_EQ(LevelOn(2), 4);
    // Now 0.46 seconds after the drop: slot 1 is empty and slot 2 holds 4 + 1 = 5.
    world.Advance(0.06);
    EXPECT_EQ(LevelOn(1), -1);
    EXPECT_EQ(LevelOn(2), 5);
    EXPECT_FALSE(board.merging->isMergingInProgress);
    world.Frames(1);
    EXPECT_EQ(board.ModelMismatch(), "");
    EXPECT_EQ(board.DragOn(2)->carIndex, 5);
    EXPECT_TRUE(board.DragOn(2)->isDraggable);
    EXPECT_EQ(Xp(), 0);

    // Experience comes later than the new vehicle: none after another 0.45 seconds, the full
    // amount by 0.51. It is the amount for level 4, the level that was merged, and not for the new
    // level 5.
    world.Advance(0.45);
    EXPECT_EQ(Xp(), 0);
    world.Advance(0.06);
    EXPECT_DOUBLE_EQ(Xp(), XpOf(4));
    EXPECT_FLOAT_EQ(board.topBar->xpSlider->value(),
                    static_cast<float>(XpOf(4) / board.level->currentLevel.xpNeededToNewLevel));
    EXPECT_EQ(board.ModelMismatch(), "");
}

}  // namespace

namespace {

TEST_F(MergeTest, AMergeOntoARacingVehicleRacesOnAtTheNextLevelInItsPlace) {
    board.Place(1, 4);
    board.Place(2, 4);
    board.Race(2);
    ASSERT_EQ(board.places->GetRacePathCapacity(), 3);
    board.Drag(board.CarOn(1), board.CarOn(2)->transform().position() + kBeside);

    // The racer is replaced at the drop itself, without waiting for the merge to end, so it is
    // already level 5 here. It takes over the old racer's place, which keeps the racers at 1 and
    // the free places at 3.
    ASSERT_TRUE(board.race->carsInRace.ContainsKey(2));
    EXPECT_EQ(board.race->GetCarInSlot(2)->carIndex, 5);
    EXPECT_EQ(board.Racing(), 1);
    EXPECT_EQ(board.places->GetRacePathCapacity(), 3);
    world.Advance(0.5);
    EXPECT_EQ(LevelOn(2), 5);
    EXPECT_EQ(LevelOn(1), -1);
    EXPECT_FALSE(board.DragOn(2)->isDraggable) << "the parked copy of a racing vehicle";
    EXPECT_EQ(board.ParkedOn(2)->color.a, 0.5f);
    EXPECT_EQ(board.ModelMismatch(), "");
}

TEST_F(MergeTest, OnlyAReallyRacingTargetSendsTheMergedVehicleToRace) {
    board.Place(1, 4);
    board.Place(2, 4);
    // Not draggable, but not racing: on its way back to the slot.
    board.DragOn(2)->BackToPrePos();
    board.Drag(board.CarOn(1), board.CarOn(2)->transform().position() + kBeside);
    // Long enough for a merge to finish, so unchanged levels mean that none was started.
    world.Advance(0.5);
    EXPECT_EQ(board.Racing(), 0);
    EXPECT_EQ(LevelOn(1), 4) << "the drop was refused and the vehicle flew back";
    EXPECT_EQ(LevelOn(2), 4);
    EXPECT_EQ(board.ModelMismatch(), "");
}

TEST_F(MergeTest, TheMergedVehicleParksWhenThePathHasNoFreePlace) {
    for (int slot : {3, 4, 5, 6}) {
        board.Place(slot, 1);
        board.Race(slot);
    }
    ASSERT_EQ(board.places->GetRacePathCapacity(), 0);
    board.Place(1, 4);
    board.Place(2, 4);
    // Recorded as racing while its racer has not entered the path yet.
    board.lot->AddUndraggableCar(2, true);
    // To the lot, slot 2 now looks like a racing slot, but it has no racer. ModelMismatch would
    // report that, so it is called only after the merge has cleared it.
    board.DragOn(2)->MakeCarUndraggable();

    board.Drag(board.CarOn(1), board.CarOn(2)->transform().position() + kBeside);
    world.Advance(0.5);
    EXPECT_EQ(LevelOn(2), 5);
    EXPECT_EQ(board.Racing(), 4);
    // With no place free the new vehicle stays parked, so the racing record must go and the
    // vehicle be draggable again, while the four racers are left alone.
    EXPECT_FALSE(board.lot->undraggableCarsByLotIndex.ContainsKey(2));
    EXPECT_TRUE(board.DragOn(2)->isDraggable);
    EXPECT_EQ(board.ModelMismatch(), "");
}

TEST_F(MergeTest, ARefusedMergeLeavesARacingTargetRacing) {
    // The highest level in the table, so there is no next one to merge into.
    const int top = CarRepository::carsLength;
    const struct {
        const char* what;
        int level;
        ENUM_raceType race;
        const char* message;
    } cases[] = {
        {"the top level in the main race", top, ENUM_raceType::central,
         "Congratulations. You have unlocked the last available plane."},
        {"the top level in the thunder race", top, ENUM_raceType::thunder,
         "Congratulations. You have unlocked the last available car."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        board.Place(1, c.level);
        board.Place(2, c.level);
        board.Race(2);
        // The race type picks the wording of the message, and it is static. It is set for the drop
        // alone and put back at once, so the rest of the row and later tests run in the main race.
        GameManager::enumRaceType = c.race;
        board.Drag(board.CarOn(1), board.CarOn(2)->transform().position() + kBeside);
        GameManager::enumRaceType = ENUM_raceType::central;
        EXPECT_EQ(board.topBar->messageText->text, c.message);
        world.Advance(0.5);
        EXPECT_EQ(LevelOn(1), c.level);
        EXPECT_EQ(LevelOn(2), c.level);
        EXPECT_TRUE(board.race->carsInRace.ContainsKey(2));
        EXPECT_EQ(board.ModelMismatch(), "");
        // The rows share one board, so what Place and Race set up is undone piece by piece: racer,
        // racing record, vehicle objects and slot records. Leftovers would clash with the next
        // row's vehicles.
        board.race->RemoveFromRace(2);
        board.lot->RemoveUndraggableCar(2);
        board.lot->DeleteInstantiatedCarByLotIndex(1);
        board.lot->DeleteInstantiatedCarByLotIndex(2);
        board.lot->RemoveUsedParkingLotIndex(1);
        board.lot->RemoveUsedParkingLotIndex(2);
        world.Advance(2.1);  // the message strip clears
    }
}

TEST_F(MergeTest, ASecondDropOnARacingTargetDuringAMergeIsRefusedAndItRacesOn) {
    board.Place(1, 4);
    board.Place(2, 4);
    board.Place(3, 6);
    board.Place(4, 6);
    board.Race(4);
    board.Drag(board.CarOn(1), board.CarOn(2)->transform().position() + kBeside);
    ASSERT_TRUE(board.merging->isMergingInProgress);
    board.Drag(board.CarOn(3), board.CarOn(4)->transform().position() + kBeside);
    // Checked before time moves on, since the refused drop must not take the racer off the path in
    // the first place.
    EXPECT_TRUE(board.race->carsInRace.ContainsKey(4));
    EXPECT_EQ(board.race->GetCarInSlot(4)->carIndex, 6);
    world.Advance(0.5);
    EXPECT_EQ(LevelOn(3), 6);
    EXPECT_EQ(LevelOn(4), 6);
    EXPECT_EQ(LevelOn(2), 5);
    EXPECT_EQ(board.ModelMismatch(), "");
}

TEST_F(MergeTest, MergingTheTopUnlockedLevelUnlocksTheNextWithItsPage) {
    board.Place(1, 4);
    board.Place(2, 4);
    board.Drag(board.CarOn(1), board.CarOn(2)->transform().position() + kBeside);
    world.Advance(0.5);
    EXPECT_EQ(CarRepository::lastFreeCar, 10) << "below the top unlocked level nothing unlocks";
    EXPECT_FALSE(Logged("Unlock_car_5"));

    // Two vehicles of level 10 give level 11, one above the highest unlocked, so this merge has to
    // unlock as well.
    board.Place(3, 10);
    board.Place(4, 10);
    board.Drag(board.CarOn(3), board.CarOn(4)->transform().position() + kBeside);
    EXPECT_FALSE(board.gate->activeMouse) << "taps wait for the unlocked page";
    world.Advance(0.44);
    EXPECT_EQ(CarRepository::lastFreeCar, 10);
    // At 0.46 seconds the unlock has arrived together with the new vehicle; 0.02 seconds earlier
    // it had not.
    world.Advance(0.02);
    EXPECT_EQ(CarRepository::lastFreeCar, 11);
    EXPECT_TRUE(Logged("Unlock_car_11"));
    EXPECT_TRUE(board.pages->isUnlockedCar);
    EXPECT_TRUE(board.hub->CurUnlockedPageIsOpen);
    EXPECT_EQ(LevelOn(4), 11);
    EXPECT_EQ(board.ModelMismatch(), "");
}

TEST_F(MergeTest, ALevelUpDuringTheMergeNeitherLosesNorDoublesAVehicle) {
    board.Place(1, 4);
    board.Place(2, 4);
    // Takes no part in the merge and shows that the rebuild keeps the other vehicles.
    board.Place(3, 2);
    board.Drag(board.CarOn(1), board.CarOn(2)->transform().position() + kBeside);
    world.Advance(0.2);
    // Comes 0.2 seconds into the merge, so the board is rebuilt while the pair still waits. With
    // the two waits below, 0.5 seconds have passed since the drop, and the merge must have
    // finished on the rebuilt board.
    board.level->AddXp(board.level->currentLevel.xpNeededToNewLevel);  // rebuilds the board
    world.Advance(0.1);
    ASSERT_TRUE(board.pages->isLevelUp);
    world.Advance(0.2);
    EXPECT_EQ(LevelOn(1), -1);
    EXPECT_EQ(LevelOn(2), 5);
    EXPECT_EQ(LevelOn(3), 2);
    world.Frames(1);
    EXPECT_EQ(board.ModelMismatch(), "");
    EXPECT_EQ(board.DragOn(2)->carIndex, 5);
}

TEST_F(MergeTest, AMergeWhileTheLevelUpPageIsUpStillCompletes) {
    // Set before the drag, so the merge both starts and ends with the page flagged as open.
    board.pages->isLevelUp = true;
    board.Place(1, 4);
    board.Place(2, 4);
    board.Drag(board.CarOn(1), board.CarOn(2)->transform().position() + kBeside);
    world.Advance(0.5);
    EXPECT_EQ(LevelOn(1), -1);
    EXPECT_EQ(LevelOn(2), 5);
    EXPECT_EQ(board.ModelMismatch(), "");
}

TEST_F(MergeTest, AnAutoMergeMoveJoinsTheEqualPair) {
    engine::GameObject* moving = board.Place(1, 3);
    board.Place(4, 3);
    auto* flight = moving->GetComponent<ReturningCarController>();
    // No pointer is involved: the vehicle flies from its own slot to slot 4, and reaching an equal
    // one there starts the merge as a drop would.
    flight->MoveToOtherSlot(moving->transform(), moving->transform().position(), board.SlotPosition(4));
    world.Advance(0.2);
    EXPECT_TRUE(board.merging->isMergingInProgress);
    world.Advance(0.5);
    EXPECT_EQ(LevelOn(1), -1);
    EXPECT_EQ(LevelOn(4), 4);
    EXPECT_EQ(board.ModelMismatch(), "");
}

}  // namespace

namespace {

TEST_F(MergeTest, AnAutoMergeMoveThatFindsNoPairMergesNothingElse) {
    board.Place(1, 4);
    board.Place(2, 4);
    // The pair of an earlier refused drop is still on record.
    MergingMechanism::SetCars(board.CarOn(1), board.CarOn(2));
    // Slot 5 is empty, so this flight ends without a partner while slots 1 and 2 are still the
    // recorded pair.
    engine::GameObject* moving = board.Place(3, 6);
    auto* flight = moving->GetComponent<ReturningCarController>();
    flight->MoveToOtherSlot(moving->transform(), moving->transform().position(), board.SlotPosition(5));
    // Covers the flight out and back and also the length of a merge, so a merge of the recorded
    // pair would have shown by now.
    world.Advance(0.7);
    EXPECT_EQ(LevelOn(1), 4);
    EXPECT_EQ(LevelOn(2), 4);
    EXPECT_EQ(LevelOn(3), 6) << "it flew back to its slot";
    EXPECT_EQ(board.ModelMismatch(), "");
}

}  // namespace
