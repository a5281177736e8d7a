/*
 * Plays drags, drops, taps and box landings on a merge board and checks where each vehicle ends
 * up, how it looks and what the lot and race records say. A gesture is a press, moves and a
 * release: the moves search for a target and highlight it, and the release acts on the one chosen.
 * Slot numbers are the keys that tie the lot, the race and the vehicles together. Records change
 * at once while vehicles and their flying copies still need time, so the tests advance the world
 * before they check the settled board.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "MergeBoard.h"
#include "engine/world/SpriteRenderer.h"
#include "playfield/BoxController.h"
#include "playfield/BoxManager.h"
#include "playfield/CarController.h"
#include "playfield/CarDrag.h"
#include "playfield/CarTemplates.h"
#include "playfield/ChangingMechanism.h"
#include "playfield/ParkedCarController.h"
#include "playfield/ParkingLotManager.h"
#include "playfield/RacePathLimitationManager.h"
#include "playfield/RacePathManager.h"
#include "playfield/SingleParkLotController.h"
#include "ui/TutorialManager.h"

namespace {

using engine::Vector3;

// The board is built on the world, and members are constructed in the order they are declared, so
// world has to stay first.
class DropTargetTest : public ::testing::Test {
  protected:
    test::TestWorld world;
    test::MergeBoard board{world};

    // A vehicle held where a drag would be, with its search run as the release runs it.
    ParkedCarController* Search(engine::GameObject* dragged, Vector3 at) {
        dragged->transform().SetPosition(at);
        auto* parked = dragged->GetComponent<ParkedCarController>();
        parked->DistanceChecker(false);
        return parked;
    }
    // Reads the first sprite found below the vehicle, which is the one that darkens or fades.
    static engine::Color SpriteColor(const engine::GameObject* car) {
        return car->GetComponentInChildren<engine::SpriteRenderer>(true)->color;
    }
};

TEST_F(DropTargetTest, AVehicleCountsOnlyStrictlyInsideItsReach) {
    engine::GameObject* dragged = board.Place(3, 4);
    engine::GameObject* target = board.Place(2, 4);
    target->transform().SetPosition({0, 3, 0});
    // The reach is open at both ends: 0.7 is too far, and a distance of exactly 0 does not count
    // either. The same vehicle searches four times, so the 0 case after 0.69 also shows that an
    // earlier choice is dropped when nothing is found.
    const struct {
        float distance;
        bool chosen;
    } cases[] = {{0.7f, false}, {0.69f, true}, {0.f, false}, {0.01f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        ParkedCarController* parked = Search(dragged, {c.distance, 3, 0});
        EXPECT_EQ(parked->selectedObj.get() == target, c.chosen);
    }
}

TEST_F(DropTargetTest, AVehicleWithinReachBeatsAFreeSlot) {
    engine::GameObject* dragged = board.Place(3, 4);
    engine::GameObject* target = board.Place(2, 6);
    // The drop point of a slot lies 0.2 above its position. The dragged vehicle is held 0.05 from
    // that point and 0.55 from the other vehicle, so the slot is nearer and still loses.
    const Vector3 slotPoint = board.SlotPosition(5) + Vector3{0, 0.2f, 0};
    target->transform().SetPosition(slotPoint + Vector3{0.6f, 0, 0});
    ParkedCarController* parked = Search(dragged, slotPoint + Vector3{0.05f, 0, 0});
    EXPECT_EQ(parked->selectedObj.get(), target);
    // A slot that loses to a vehicle must not be highlighted, hence the plain white plate.
    EXPECT_EQ(board.lot->GetSingleParkLotControllerBySlotIndex(5)->bigPlate->color, engine::Color::White());
}

TEST_F(DropTargetTest, OfTwoEqualCandidatesTheLaterWins) {
    // The dragged vehicle starts on slot 6, which leaves both slots 1 and 2 free to compete.
    engine::GameObject* dragged = board.Place(6, 4);
    // Slots 1 and 2 lie symmetric about x = 0, both free.
    const Vector3 between{0, board.SlotPosition(1).y + 0.2f, 0};
    ParkedCarController* parked = Search(dragged, between);
    engine::GameObject* slot2 = board.lot->GetParkingSlotByIndex(2);
    ASSERT_EQ(parked->selectedObj.get(), slot2);
    EXPECT_EQ(board.lot->GetSingleParkLotControllerBySlotIndex(2)->bigPlate->color,
              ParkedCarController::kHighlightedPlate);
    EXPECT_EQ(slot2->transform().localScale(), parked->scaledScale);
    EXPECT_EQ(board.lot->GetSingleParkLotControllerBySlotIndex(1)->bigPlate->color, engine::Color::White());

    engine::GameObject* first = board.Place(1, 4);
    engine::GameObject* second = board.Place(2, 4);
    // Both vehicles are 0.3 from the search point, and the one placed last is chosen. They now win
    // over the slot selected before, so its enlarged scale has to be taken back.
    first->transform().SetPosition({-0.3f, 3, 0});
    second->transform().SetPosition({0.3f, 3, 0});
    EXPECT_EQ(Search(dragged, {0, 3, 0})->selectedObj.get(), second);
    EXPECT_EQ(slot2->transform().localScale(), parked->normalScale) << "the highlight went with the slot";
}

TEST_F(DropTargetTest, CopiesAreNeverDropTargets) {
    engine::GameObject* dragged = board.Place(3, 4);
    engine::GameObject* real = board.Place(2, 4);
    const Vector3 at{0, 3, 0};
    // The real vehicle is the farthest candidate at 0.6. The copies are put at 0.1, 0.2 and 0.3,
    // so counting even one of them would change the result.
    real->transform().SetPosition(at + Vector3{0.6f, 0, 0});
    auto* parked = dragged->GetComponent<ParkedCarController>();
    parked->MakeCarIllusionWhileDragging(at + Vector3{0.1f, 0, 0});
    dragged->GetComponent<CarDrag>()->MakeNewCarToSlot(at + Vector3{0.2f, 0, 0});
    // A swap in flight: its moving copy passes close by.
    board.Place(4, 4);
    board.Place(5, 7);
    // ChangeCarPosition works on the pair handed to SetCars, so the order of the two calls
    // matters. Both vehicles are parked and differ in number, which makes this a swap and not a
    // merge.
    board.changing->SetCars(board.CarOn(4), board.CarOn(5));
    ASSERT_TRUE(board.changing->ChangeCarPosition());
    for (size_t i = 0; i < board.parked->childCount(); ++i) {
        engine::GameObject* car = board.parked->GetChild(i);
        // Neither flag alone identifies the moving copy: the drag copies made above are illusions
        // too, and a vehicle may be busy without being a copy.
        if (car->GetComponent<CarDrag>()->isMerging && car->GetComponent<ParkedCarController>()->isItIllusion)
            car->transform().SetPosition(at + Vector3{0.3f, 0, 0});
    }
    world.Frames(1);
    EXPECT_EQ(Search(dragged, at)->selectedObj.get(), real);

    // The probe looks through a copy lying over a vehicle.
    dragged->GetComponent<CarDrag>()->isDragging = true;
    real->transform().SetPosition(at);
    parked->carIllusionWhileDragging->transform().SetPosition(at);
    // Held 1 nearer in depth and slightly to the side, over the real vehicle and the copy at the
    // same point. Both vehicles have number 4, so the probe must report the same car.
    dragged->transform().SetPosition(at + Vector3{0.05f, 0, -1});
    parked->RaycastChecker();
    EXPECT_TRUE(parked->isInTriggerWithSameCar);
}

TEST_F(DropTargetTest, AHoveredVehicleDarkensUntilTheDragMovesOn) {
    engine::GameObject* dragged = board.Place(3, 4);
    engine::GameObject* target = board.Place(2, 4);
    engine::GameObject* racing = board.Place(5, 4);
    board.Race(5);
    board.Press(dragged);
    // The 0.2 offset keeps the distance above 0, since a vehicle held exactly on another is not
    // counted as a target.
    board.MoveTo(target->transform().position() + Vector3{0.2f, 0, 0});
    EXPECT_EQ(SpriteColor(target), (engine::Color{0.7f, 0.7f, 0.7f, 1}));
    // Moving to another vehicle has to restore the colour of the one left behind. Without that it
    // would stay dark after the drag.
    board.MoveTo(racing->transform().position() + Vector3{0.2f, 0, 0});
    EXPECT_EQ(SpriteColor(target), engine::Color::White());
    EXPECT_EQ(SpriteColor(racing).a, 0.5f) << "a racing copy never darkens";
    // Released away from both vehicles, then given 0.3 seconds to settle before the board is
    // compared.
    board.MoveTo({-2.5f, -1.5f, 0});
    board.Release();
    world.Advance(0.3);
    EXPECT_EQ(board.ModelMismatch(), "");
}

TEST_F(DropTargetTest, ATapOnARacingCopyCallsItBackAndTheGestureEndsThere) {
    engine::GameObject* car = board.Place(3, 4);
    board.Race(3);
    // Gives the racer time to leave its start, so the position the copy starts from can be told
    // from the parking slot.
    world.Advance(1);
    const Vector3 racerAt = board.race->GetCarInSlot(3)->transform().position();
    // The press calls the vehicle back and the release of the same tap must not act on it again.
    // The race entry, the undraggable entry and the draggable flag have to change together, or the
    // slot would be left half in the race.
    board.Tap(car);
    EXPECT_FALSE(board.race->carsInRace.ContainsKey(3));
    EXPECT_FALSE(board.lot->undraggableCarsByLotIndex.ContainsKey(3));
    CarDrag* drag = car->GetComponent<CarDrag>();
    EXPECT_TRUE(drag->isDraggable);
    EXPECT_TRUE(drag->backToParking);
    EXPECT_FALSE(drag->MouseAsButton) << "the release of the same gesture consumed it";
    EXPECT_EQ(car->GetComponent<ParkedCarController>()->color.a, 1.f);
    EXPECT_EQ(car->transform().position(), board.ParkedPosition(3)) << "the release did not move it";
    EXPECT_EQ(board.places->GetRacePathCapacity(), 4);

    engine::GameObject* copy = nullptr;
    // Only the vehicle and its flying copy are on the board, so the child that is not the vehicle
    // is the copy.
    for (size_t i = 0; i < board.parked->childCount(); ++i)
        if (board.parked->GetChild(i) != car) copy = board.parked->GetChild(i);
    ASSERT_NE(copy, nullptr);
    // The raw pointer would dangle once the copy is destroyed. The Ref turns false instead and can
    // still be tested after the flight.
    const engine::Ref<engine::GameObject> flying(copy);
    EXPECT_NEAR(copy->transform().position().x, racerAt.x, 0.6f) << "it starts where the racer was";
    EXPECT_FLOAT_EQ(copy->transform().localScale().x, 1 / 1.2f);
    EXPECT_TRUE(copy->GetComponent<ParkedCarController>()->isItIllusion);
    EXPECT_EQ(board.ModelMismatch(), "");
    world.Advance(2);
    EXPECT_FALSE(flying) << "the copy is gone once it reached the parked vehicle";
    EXPECT_EQ(board.parked->childCount(), 1u);
    EXPECT_EQ(board.ModelMismatch(), "");
}

TEST_F(DropTargetTest, ASwapTradesSlotsAndTheTargetFliesOver) {
    engine::GameObject* three = board.Place(1, 3);
    board.Place(2, 7);
    // Numbers 3 and 7 differ, so the drop swaps them. Both slot records and plates change at once,
    // while the 7 still has to fly to slot 1 and cannot be picked up until it lands.
    board.Drag(three, board.CarOn(2)->transform().position() + Vector3{0.2f, 0, 0});
    EXPECT_EQ(board.lot->GetCarIndexBySlotIndex(2), 3);
    EXPECT_EQ(board.lot->GetCarIndexBySlotIndex(1), 7);
    EXPECT_EQ(board.lot->GetSingleParkLotControllerBySlotIndex(2)->PlateText(), "3");
    EXPECT_EQ(board.lot->GetSingleParkLotControllerBySlotIndex(1)->PlateText(), "7");
    EXPECT_FALSE(board.DragOn(1)->isDraggable) << "the 7 is still on its way";
    EXPECT_EQ(board.ModelMismatch(), "");
    world.Advance(0.2);
    EXPECT_TRUE(board.DragOn(1)->isDraggable);
    EXPECT_FALSE(board.DragOn(1)->isMerging);
    // One more frame passes before counting, so that the copy destroyed at landing has left the
    // parent.
    world.Frames(1);
    EXPECT_EQ(board.parked->childCount(), 2u) << "the flying copy is gone";
    EXPECT_EQ(board.ModelMismatch(), "");

    // After the swap slot 2 holds the 3. Racing it and dropping the 7 on it must change nothing:
    // slot 1 keeps the 7 and slot 2 stays in the race.
    board.Race(2);
    board.Drag(board.CarOn(1), board.CarOn(2)->transform().position() + Vector3{0.2f, 0, 0});
    world.Advance(0.3);
    EXPECT_EQ(board.lot->GetCarIndexBySlotIndex(1), 7) << "a racing copy is not swapped";
    EXPECT_TRUE(board.race->carsInRace.ContainsKey(2));
    EXPECT_EQ(board.ModelMismatch(), "");
}

TEST_F(DropTargetTest, WhatAGestureLeavesBehindDoesNotDecideTheNext) {
    // A recall tap in tutorial step 11, whose release that step swallows.
    engine::GameObject* car = board.Place(3, 4);
    board.Race(3);
    board.tutorial->currentTutorialId = 11;
    board.Tap(car);
    ASSERT_FALSE(board.race->carsInRace.ContainsKey(3));
    // Step 11 is left before the drag, so only state kept from the tap could still stop it. If the
    // tap's flag survived, the release would be taken for the end of that tap and the vehicle
    // would not move.
    board.tutorial->currentTutorialId = 100;
    board.Drag(car, board.SlotPosition(5) + Vector3{0.05f, 0.2f, 0});
    EXPECT_EQ(board.lot->GetCarIndexBySlotIndex(5), 4) << "the next drag moves the vehicle";
    world.Advance(0.3);
    EXPECT_EQ(board.ModelMismatch(), "");

    // Probe flags kept after a drop on a full race path.
    board.tutorial->currentTutorialId = 8;
    board.tutorial->currentGuideType = 2;
    engine::GameObject* first = board.Place(1, 2);
    // Four racers fill the path, so the drop of a fifth vehicle on the start point is refused and
    // slot 1 stays out of the race.
    for (int slot : {2, 3, 4, 6}) {
        board.Place(slot, 1);
        board.Race(slot);
    }
    board.Drag(first, test::MergeBoard::kStartPoint);
    world.Advance(0.3);
    ASSERT_FALSE(board.race->carsInRace.ContainsKey(1));
    // Frees one place by hand: the race entry, the undraggable entry and the draggable flag are
    // separate records, and all three have to be undone. With room on the path, flags left from
    // the refused drop would now be enough to send the tapped vehicle off.
    board.race->RemoveFromRace(2);
    board.lot->RemoveUndraggableCar(2);
    board.DragOn(2)->MakeCarDraggable();
    board.Tap(first);
    world.Advance(0.3);
    EXPECT_FALSE(board.race->carsInRace.ContainsKey(1)) << "a tap is not a drop on the start point";
    EXPECT_EQ(board.ModelMismatch(), "");
}

TEST_F(DropTargetTest, TutorialStepsGateEachHandler) {
    engine::GameObject* car = board.Place(3, 4);
    // Step 9: the press is ignored (no copy, no outlines), the drag and the drop are handled.
    board.tutorial->currentTutorialId = 9;
    board.Press(car);
    // The copy is made by the press, so its absence shows that the press was skipped. The move and
    // the release still take the vehicle to slot 5.
    EXPECT_FALSE(car->GetComponent<ParkedCarController>()->carIllusionWhileDragging);
    board.MoveTo(board.SlotPosition(5) + Vector3{0.05f, 0.2f, 0});
    board.Release();
    EXPECT_EQ(board.lot->GetCarIndexBySlotIndex(5), 4);

    // Step 11: one recall tap per vehicle.
    board.tutorial->currentTutorialId = 100;
    // Step 9 moved the vehicle from slot 3 to slot 5, so from here on the race knows it by slot 5.
    board.Race(5);
    board.tutorial->currentTutorialId = 11;
    board.Tap(car);
    EXPECT_FALSE(board.race->carsInRace.ContainsKey(5));
    // Racing it again gives the second tap something to call back, so the vehicle staying in the
    // race shows that the tap did nothing.
    board.Race(5);
    board.Tap(car);
    EXPECT_TRUE(board.race->carsInRace.ContainsKey(5)) << "the second tap is ignored";

    // Step 12: a vehicle on slot 1 is dropped once, then held.
    board.tutorial->currentTutorialId = 12;
    engine::GameObject* onOne = board.Place(1, 2);
    board.Drag(onOne, board.SlotPosition(2) + Vector3{0.05f, 0.2f, 0});
    EXPECT_EQ(board.lot->GetCarIndexBySlotIndex(2), 2);
    world.Advance(0.3);
    EXPECT_EQ(board.ModelMismatch(), "");
}

}  // namespace

namespace {

TEST_F(DropTargetTest, ABoxLandsOnItsSlotInTheLookOfItsMode) {
    auto* boxes = world.Object("Boxes")->AddComponent<BoxManager>();
    // Each sprite is named after its place in the list, so the name on the box tells which entry
    // the mode picked.
    for (size_t k = 0; k < boxes->boxSprite.size(); ++k)
        boxes->boxSprite[k].name = "skin" + std::to_string(k);
    const struct {
        ENUM_boxMode mode;
        const char* skin;
        // Points to the flag that the mode sets on the vehicle. It is null for the modes where no
        // flag is checked, so it has to be tested before use.
        bool ParkedCarController::*kind;
    } cases[] = {
        {ENUM_boxMode::_randomBox, "skin0", nullptr},
        {ENUM_boxMode::_bonusBox, "skin2", nullptr},
        {ENUM_boxMode::_shopBox, "skin1", nullptr},
        {ENUM_boxMode::_rewardBox, "skin5", &ParkedCarController::isItReward},
        {ENUM_boxMode::_secondCross, "skin4", &ParkedCarController::isItSecondCross},
        {ENUM_boxMode::_oneTimeOffer, "skin6", &ParkedCarController::isItOneTimeOffer},
        {ENUM_boxMode::_vip, "skin7", &ParkedCarController::isItVip},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        const bool vip = c.mode == ENUM_boxMode::_vip;
        // The VIP box falls on a slot of its own, although the call below passes index 3 for it
        // too. That is why slot 3 must not be listed as boxed in that case.
        engine::GameObject* slot = vip ? board.lot->GetVipSlot() : board.lot->GetParkingSlotByIndex(3);
        engine::GameObject* car = engine::GameObject::Instantiate(CarTemplates::ParkedCar(2), board.parked);
        // Starts 3 above the slot. Being still more than 2 above it after 0.05 seconds shows that
        // the box falls in steps and does not jump to its place.
        car->transform().SetPosition(slot->transform().position() + Vector3{0, 3, -1.4f});
        auto* parked = car->GetComponent<ParkedCarController>();
        parked->DroppOffRandomBox(3, static_cast<int>(c.mode));
        EXPECT_EQ(parked->giftBox->GetComponentInChildren<engine::SpriteRenderer>(true)->sprite->name,
                  c.skin);
        if (c.kind) {
            EXPECT_TRUE(parked->*c.kind);
        }
        // A boxed vehicle carries the same flag as the copies, so it is not taken for an ordinary
        // vehicle before its box is opened.
        EXPECT_TRUE(parked->isItIllusion);
        EXPECT_FALSE(car->GetChild(0)->activeSelf()) << "the vehicle stays hidden in its box";
        world.Advance(0.05);
        EXPECT_GT(car->transform().position().y, slot->transform().position().y + 2) << "0.2 a step";
        world.Advance(0.5);
        const Vector3 at = car->transform().position();
        EXPECT_NEAR(at.x, slot->transform().position().x + 0.009f, 1e-5);
        EXPECT_NEAR(at.y, slot->transform().position().y + 0.275f, 1e-5);
        EXPECT_EQ(at.z, ParkedCarController::kLandedDepth);
        // Landing also binds the vehicle to its slot, so a later drag knows where to return it.
        EXPECT_EQ(car->GetComponent<CarDrag>()->originSlot.get(), slot);
        const auto& boxed = board.lot->carInBoxByLotIdex;
        EXPECT_EQ(std::find(boxed.begin(), boxed.end(), 3) != boxed.end(), !vip);
        // Vehicle and box record are removed separately, since destroying the one does not clear
        // the other here. The frame lets the destruction take effect before the next case uses
        // slot 3.
        engine::GameObject::Destroy(car);
        board.lot->RemoveBoxCar(3);
        world.Frames(1);
    }
}

// An undraggable vehicle pauses its slot binding; each way of making it draggable again resumes
// it, so a vehicle standing on another slot is bound to that one at the next frame.
TEST_F(DropTargetTest, EachWayBackToDraggableResumesTheSlotBinding) {
    world.Object("Boxes")->AddComponent<BoxManager>();
    const struct {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; they get the
        // world and the vehicle as arguments.
        void (*makeDraggable)(test::TestWorld&, engine::GameObject*);
    } cases[] = {
        {"made draggable",
         [](test::TestWorld& w, engine::GameObject* car) {
             car->GetComponent<CarDrag>()->MakeCarUndraggable();
             // Several frames pass while the vehicle is undraggable, so the binding is really
             // paused before it is resumed.
             w.Frames(3);
             car->GetComponent<CarDrag>()->MakeCarDraggable();
         }},
        {"flown back",
         [](test::TestWorld& w, engine::GameObject* car) {
             car->GetComponent<CarDrag>()->BackToPrePos();
             w.Advance(1);
         }},
        {"revealed from its box",
         [](test::TestWorld& w, engine::GameObject* car) {
             auto* parked = car->GetComponent<ParkedCarController>();
             parked->DroppOffRandomBox(1, static_cast<int>(ENUM_boxMode::_randomBox));
             // The box has to land before it can be opened. DeactiveBox then reveals the vehicle,
             // which makes it draggable again.
             w.Advance(1);
             parked->giftBox->GetComponentInChildren<BoxController>(true)->DeactiveBox();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject* car = board.Place(1, 2);
        // The vehicle must first be bound to slot 1. Otherwise being bound to slot 4 later would
        // not show that the binding was resumed.
        world.Frames(2);
        auto* drag = car->GetComponent<CarDrag>();
        ASSERT_EQ(drag->originSlot.get(), board.lot->GetParkingSlotByIndex(1));
        c.makeDraggable(world, car);
        ASSERT_TRUE(drag->isDraggable);
        engine::GameObject* other = board.lot->GetParkingSlotByIndex(4);
        // Moved by position alone, with no drag or drop, so only the binding that runs each frame
        // can notice slot 4. Both the current and the previous slot have to follow.
        car->transform().SetPosition(other->transform().position());
        world.Frames(1);
        EXPECT_EQ(drag->originSlot.get(), other);
        EXPECT_EQ(drag->PreOriginSlot.get(), other);
        // Clears the vehicle and any box record left on slot 1, so that the next case can place
        // its own vehicle there.
        engine::GameObject::Destroy(car);
        board.lot->RemoveBoxCar(1);
        world.Frames(1);
    }
}

}  // namespace
