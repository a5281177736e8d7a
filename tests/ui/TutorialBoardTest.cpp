/*
 * Drives tutorial steps on a built parking board in simulated time and checks the lot, the race
 * and the tutorial's own state afterwards. A test builds its own board, brings up a step with Show
 * or sets a hint hand directly, acts by skipping, clicking or calling the lot, then advances the
 * world so that the tutorial can react. The pointer tests use a derived board with a camera and a
 * race start, so that world positions can be projected and compared with the fingertip on screen.
 * Managers are reached through static members such as TutorialManager::ins,
 * CarRepository::lastFreeCar and CoinManager::quantity, so the set-up has to run before a test
 * reads them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/scenes/TutorialBuilder.h"
#include "app/scenes/UiKit.h"
#include "engine/world/Camera.h"
#include "playfield/BoxController.h"
#include "playfield/CarDrag.h"
#include "playfield/CarRepository.h"
#include "playfield/ImportantPointsRepository.h"
#include "playfield/ParkingLotManager.h"
#include "playfield/RacePathManager.h"
#include "playfield/VipParkLotController.h"
#include "session/CoinManager.h"
#include "session/GameManager.h"
#include "session/currentCarButtonController.h"
#include "support/BoardWorld.h"
#include "ui/HudEvenetHandler.h"
#include "ui/TourElementHandler.h"
#include "ui/TutorialElementPosition.h"
#include "ui/TutorialManager.h"

namespace {

// The first level's board, by default with two level-1 vehicles on slots 1 and 4, and the
// tutorial over it.
class TutorialBoard {
  public:
    // The tutorial's objects are made between BeginBuild and EndBuild, and the board is built and
    // started after that. Vehicles come last because they need a running lot.
    explicit TutorialBoard(bool twoVehicles = true) {
        board.world.runtime().BeginBuild();
        board.world.Object("Hud")->AddComponent<HudEvenetHandler>();
        auto* cars = board.world.Object("CarRepository")->AddComponent<CarRepository>();
        cars->carAssetsUrl = "Jsons/REPO_cars";
        cars->carOrderAssetsUrl = "Jsons/REPO_carOrder";
        BuildTutorial(uikit::Canvas("Canvas", 0)->gameObject());
        board.world.runtime().EndBuild();
        board.Build();
        board.StartUp();
        // This is static, so it is set here rather than left to what ran before; the merge test
        // counts on it going from 1 to 2.
        CarRepository::lastFreeCar = 1;
        if (twoVehicles) {
            // The slot comes first and the level second: the next call puts a level-1 vehicle on
            // slot 4.
            board.lot().InstantiateAndAddToUsed(1, 1);
            board.lot().InstantiateAndAddToUsed(4, 1);
        }
        tutorial = TutorialManager::ins;
    }

    // Makes the step current, asks for it to be shown and gives it half a second to come up. A
    // failed ASSERT here returns from Show only, and the calling test goes on.
    void Show(int step) {
        tutorial->SetCurrentTutorial(step);
        tutorial->ShouldShowTutorial(1);
        board.world.Advance(0.5);
        ASSERT_EQ(tutorial->tutorialMode, step);
    }
    // The lot's car index serves as the level: 1 for the vehicles placed by the constructor, 2
    // after a merge.
    int LevelOn(int slot) const { return board.lot().GetCarIndexBySlotIndex(slot); }
    // Null when the slot is empty, so callers check the result before the first use. With several
    // objects on the slot, the last one is taken.
    CarDrag* Vehicle(int slot) const {
        const auto cars = board.CarsOnSlot(slot);
        return cars.empty() ? nullptr : cars.back()->GetComponent<CarDrag>();
    }

    test::BoardWorld board;
    // Not owned: it points at the manager's static instance and is set at the end of the
    // constructor.
    TutorialManager* tutorial = nullptr;
};

// Skipping carries out the merge itself: level 1 from slot 4 joins level 1 on slot 1 and leaves
// one level-2 vehicle there. The lot's records and the objects on the slots are checked
// separately, since one could change without the other.
TEST(TutorialBoardSkip, MergeStepMakesTheMergedVehicleAndOpensItsPage) {
    TutorialBoard scene;
    scene.Show(6);
    scene.tutorial->SkipTutorialStep();
    EXPECT_EQ(scene.LevelOn(1), 2);
    EXPECT_FALSE(scene.board.lot().usedParkingLot.ContainsKey(4));
    EXPECT_EQ(scene.board.CarsOnSlot(1).size(), 1u);
    EXPECT_TRUE(scene.board.CarsOnSlot(4).empty());
    EXPECT_EQ(CarRepository::lastFreeCar, 2);
    EXPECT_TRUE(HudEvenetHandler::ins->CurUnlockedPageIsOpen);
    // The id moves on at once, while tutorialMode tells which step is on display and is -1 when
    // none is. That is why the two differ until the page is closed.
    EXPECT_EQ(scene.tutorial->GetCurrentTutorialId(), 7);

    scene.board.world.Advance(1);
    EXPECT_EQ(scene.tutorial->tutorialMode, -1) << "step 7 waits for the page";
    HudEvenetHandler::ins->CloseUnlockCarPage();
    scene.board.world.Advance(0.5);
    EXPECT_EQ(scene.tutorial->tutorialMode, 7);
}

// A vehicle sent to the race stays on its slot but is locked. Three things must agree: its
// isDraggable flag, the lot's undraggable entry and the race's car for slot 1. The recall has to
// undo all three.
TEST(TutorialBoardSkip, RaceStepSendsSlotOneAndRecallStepBringsItBack) {
    TutorialBoard scene;
    scene.Show(8);
    scene.tutorial->SkipTutorialStep();
    ASSERT_NE(scene.Vehicle(1), nullptr);
    EXPECT_FALSE(scene.Vehicle(1)->isDraggable);
    EXPECT_TRUE(scene.board.lot().undraggableCarsByLotIndex.ContainsKey(1));
    EXPECT_NE(scene.board.race().GetCarInSlot(1), nullptr);
    EXPECT_EQ(scene.tutorial->GetCurrentTutorialId(), 9);

    // Jumps straight to the recall step; the vehicle sent in step 8 is still racing, so there is
    // something to bring back.
    scene.Show(11);
    EXPECT_FALSE(scene.tutorial->lockObject) << "the player may tap the slot";
    scene.tutorial->SkipTutorialStep();
    EXPECT_TRUE(scene.Vehicle(1)->isDraggable);
    EXPECT_FALSE(scene.board.lot().undraggableCarsByLotIndex.ContainsKey(1));
    EXPECT_EQ(scene.board.race().GetCarInSlot(1), nullptr);
    // The race step's id changed within the skip itself, but here the check comes after time has
    // passed.
    scene.board.world.Advance(0.5);
    EXPECT_EQ(scene.tutorial->GetCurrentTutorialId(), 12) << "the recall ends the step's wait";
    EXPECT_EQ(scene.tutorial->tutorialMode, 12);
}

// Merely showing step 9 puts a level-2 box on slot 4 in place of the vehicle that stood there.
TEST(TutorialBoardPointer, BoxStepDropsABoxOnSlotFourAndEndsWhenItOpens) {
    TutorialBoard scene;
    scene.Show(9);
    EXPECT_EQ(scene.LevelOn(4), 2);
    const auto& boxed = scene.board.lot().carInBoxByLotIdex;
    EXPECT_NE(std::find(boxed.begin(), boxed.end(), 4), boxed.end());
    EXPECT_EQ(scene.board.CarsOnSlot(4).size(), 1u) << "the level-1 vehicle made room for the box";
    // Two seconds pass with the box unopened, which shows that time alone does not end the step.
    scene.board.world.Advance(2);
    EXPECT_EQ(scene.tutorial->GetCurrentTutorialId(), 9);
    // What the box does when it opens.
    scene.board.lot().RemoveBoxCar(4);
    scene.board.world.Advance(0.5);
    EXPECT_EQ(scene.tutorial->GetCurrentTutorialId(), 10);
}

TEST(TutorialBoardSkip, BoxStepOpensTheBoxAsIfTapped) {
    TutorialBoard scene;
    scene.Show(9);
    scene.board.world.Advance(2);  // the box has landed
    BoxController* box = TourElementHandler::TutorialBox();
    ASSERT_NE(box, nullptr);
    // Checked before the skip, so that the animation seen afterwards can only come from the skip.
    EXPECT_FALSE(box->isPlayAnimation);
    scene.tutorial->SkipTutorialStep();
    EXPECT_TRUE(box->isPlayAnimation);
    scene.board.world.Advance(0.5);
    EXPECT_EQ(scene.tutorial->GetCurrentTutorialId(), 10);
}

// Starts with an empty lot, since both purchases need free slots at known places.
TEST(TutorialBoardPointer, PurchaseStepsBuyIntoTheFirstAndTheThirdFreeSlot) {
    TutorialBoard scene(false);
    auto* quickBuy = scene.board.world.Object("QuickBuy")->AddComponent<currentCarButtonController>();
    // The button the purchase steps point at, as the scene's control table names it.
    TutorialElementPosition::ins->elementPosition[0].pos =
        &engine::RectTransform::Require(quickBuy->gameObject());
    // Enough coins for both purchases, so that the price does not decide the outcome.
    CoinManager::quantity = 1e6;
    scene.board.world.Advance(1);  // the button reads its vehicle
    ASSERT_EQ(scene.board.lot().usedParkingLot.size(), 0u);
    ASSERT_EQ(currentCarButtonController::ins, quickBuy);
    scene.Show(3);
    TourElementHandler::ins->buttonHandler->onClick.Invoke();
    scene.board.world.Advance(0.5);
    EXPECT_EQ(scene.LevelOn(1), 1);
    // The first purchase brings up step 4 without another Show, and the second click depends on
    // that step being on display.
    ASSERT_EQ(scene.tutorial->tutorialMode, 4);
    TourElementHandler::ins->buttonHandler->onClick.Invoke();
    scene.board.world.Advance(0.5);
    // With slot 1 taken, the free slots begin 2, 3, 4, so the third one is slot 4.
    EXPECT_EQ(scene.LevelOn(4), 1) << "the third free slot once slot 1 is taken";
    EXPECT_EQ(scene.board.lot().usedParkingLot.size(), 2u);
    EXPECT_EQ(scene.tutorial->GetCurrentTutorialId(), 5);
}

// Both the vehicle object and the lot's used entry are removed, so slot 1 is empty in either view.
// The skip then has nothing to send, and the tutorial must stay on step 8 instead of moving to 9.
TEST(TutorialBoardSkip, RaceStepWithAnEmptySlotOneDoesNothing) {
    TutorialBoard scene;
    scene.board.lot().DeleteInstantiatedCarByLotIndex(1);
    scene.board.lot().RemoveUsedParkingLotIndex(1);
    scene.board.world.Frames(1);
    scene.Show(8);
    scene.tutorial->SkipTutorialStep();
    EXPECT_EQ(scene.tutorial->GetCurrentTutorialId(), 8);
    EXPECT_TRUE(scene.board.lot().undraggableCarsByLotIndex.size() == 0);
}

}  // namespace

namespace {

// The board with its camera and race start, as the main scene has them, for the playfield
// pointers.
class PointerBoard : public TutorialBoard {
  public:
    // The base constructor has already built and started the board, so the camera and the points
    // join a running world.
    PointerBoard() {
        engine::GameObject* eye = board.world.Object("Main Camera");
        eye->SetTag("MainCamera");
        eye->transform().SetLocalPosition({0, 0, -10});
        eye->AddComponent<engine::Camera>()->orthographicSize = 5;
        auto* points = board.world.Object("Points")->AddComponent<ImportantPointsRepository>();
        points->raceStartPoint = board.world.Object("RaceStart");
        // The pointer tests repeat these coordinates as literals when they work out the race start
        // on screen, so a change here must be made there too.
        points->raceStartPoint->transform().SetLocalPosition({-2.5f, 0.15f, 0});
    }
    // Uses the main camera, so a PointerBoard must exist first. Depth is dropped, as distances are
    // measured on the screen only.
    static engine::Vector2 Screen(engine::Vector3 world) {
        const engine::Vector3 at = engine::Camera::main()->WorldToScreenPoint(world);
        return {at.x, at.y};
    }
    // Where the vehicle on the slot stands, which the hands point at.
    engine::Vector2 SlotOnScreen(int slot) const {
        const engine::Vector3 at = board.lot().GetSingleParkLotPosition(slot);
        return Screen({at.x + GameManager::ins->xOffset, at.y + GameManager::ins->yOffset, 0});
    }
    // The hand picture's position is compared directly with results of Screen, so both must be in
    // the same coordinates.
    static engine::Vector2 Tip() {
        const engine::Vector3 at = TourElementHandler::ins->handPicture->position();
        return {at.x, at.y};
    }
};

float Distance(engine::Vector2 a, engine::Vector2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The playfield pointer table: drag hands move the fingertip from one slot to the other slot or
// the race start, again and again; tap hands stay on their slot with the tap mark; the spotlight
// closes on the step's centre, laid out around the board, at twice its zoom.
TEST(TutorialBoardPointer, PlayfieldTableMovesDragHandsAndHoldsTapHands) {
    struct Row {
        int id;
        int from;
        int to;  // 0: the race start; -1: a tap hand
        float zoom;
    };
    // For example, {12, 4, 1, 3} is step 12 dragging from slot 4 to slot 1 with an expected panel
    // scale of 6, and {9, 4, -1, 2} is a tap on slot 4 with scale 4.
    const std::vector<Row> rows = {
        {6, 4, 1, 3}, {12, 4, 1, 3}, {8, 1, 0, 3}, {13, 1, 0, 3}, {11, 1, -1, 2}, {9, 4, -1, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("step " + std::to_string(row.id));
        // A new board for each row, because showing a step can change the lot, as step 9 does.
        PointerBoard scene;
        scene.Show(row.id);
        // Lets the spotlight finish closing before its scale is read.
        scene.board.world.Advance(TourElementHandler::kDarkZoomSeconds);
        TourElementHandler* tour = TourElementHandler::ins;
        ASSERT_TRUE(tour->IsPointing());
        ASSERT_TRUE(tour->SpotlightShows());
        EXPECT_FLOAT_EQ(tour->darkPanel->transform().localScale().x, 2 * row.zoom);
        const engine::Vector2 from = scene.SlotOnScreen(row.from);
        const engine::Vector2 target = row.to < 0   ? from
                                       : row.to > 0 ? scene.SlotOnScreen(row.to)
                                                    : PointerBoard::Screen({-2.5f, 0.15f, 0});
        // The spotlight lights what the step names: a tapped slot, or the way of a drag.
        const engine::Vector3 light = tour->darkPanel->position();
        // For a tap the target equals the start, so the middle is the slot itself; a drag gets the
        // wider tolerance.
        const engine::Vector2 middle{(from.x + target.x) / 2, (from.y + target.y) / 2};
        EXPECT_LT(Distance({light.x, light.y}, middle), row.to < 0 ? 40.f : 110.f);
        if (row.to < 0) {
            EXPECT_TRUE(tour->pointerTap->activeSelf());
            for (int frame = 0; frame < 80; ++frame) {
                scene.board.world.Frames(1);
                ASSERT_LT(Distance(PointerBoard::Tip(), from), 1) << "frame " << frame;
            }
            continue;
        }
        EXPECT_FALSE(tour->pointerTap->activeSelf()) << "a drag hand shows no tap mark";
        const engine::Vector2 to =
            row.to > 0 ? scene.SlotOnScreen(row.to) : PointerBoard::Screen({-2.5f, 0.15f, 0});
        // Two loops of the move: the fingertip passes near both ends, each time.
        float nearFrom = 1e9f, nearTo = 1e9f;
        int returns = 0;
        engine::Vector2 last = PointerBoard::Tip();
        for (int frame = 0; frame < 150; ++frame) {
            scene.board.world.Frames(1);
            const engine::Vector2 tip = PointerBoard::Tip();
            nearFrom = std::min(nearFrom, Distance(tip, from));
            nearTo = std::min(nearTo, Distance(tip, to));
            // Counts a jump back: one frame that brings the tip nearer to the start by more than
            // half the way. On a way of 300, going from 290 to 5 counts, as 5 is below 140, while
            // an ordinary move does not.
            if (Distance(tip, from) < Distance(last, from) - Distance(from, to) / 2) ++returns;
            last = tip;
        }
        const float step = Distance(from, to) / 30;  // the way a frame covers at most, roughly
        EXPECT_LT(nearFrom, step);
        EXPECT_LT(nearTo, step);
        EXPECT_GE(returns, 1) << "the move starts again from the first position";
    }
}

// The idle hints' hand: a merge hint drags from one slot to the other, a race hint to the race
// start, a hint with one slot rests on it, and the VIP hint rests on the VIP slot.
TEST(TutorialBoardPointer, HintHandDragsBetweenItsPointsOrRestsOnOne) {
    struct Row {
        const char* name;
        int from, to;
        bool isMerge;
        bool vip;
    };
    const std::vector<Row> rows = {
        {"merge", 4, 1, true, false},
        {"race", 1, 0, false, false},
        {"one slot", 2, 2, true, false},
        {"VIP slot", 0, 0, false, true},
    };
    // No step is shown here; the hand is set directly on the handler.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PointerBoard scene;
        TourElementHandler* tour = TourElementHandler::ins;
        engine::Vector2 from, to;
        if (row.vip) {
            const auto* vip = engine::GameObject::FindObjectOfType<VipParkLotController>();
            ASSERT_NE(vip, nullptr);
            tour->SetHandPositionForVipBox(vip->indext, 3);
            // The VIP slot is projected from its own transform, without the offset SlotOnScreen
            // adds.
            from = to = PointerBoard::Screen(vip->transform().position());
        } else {
            tour->SetHandPosition(row.from, row.to, row.isMerge);
            from = scene.SlotOnScreen(row.from);
            to = row.to > 0 ? scene.SlotOnScreen(row.to) : PointerBoard::Screen({-2.5f, 0.15f, 0});
        }
        ASSERT_TRUE(tour->IsPointing());
        EXPECT_FALSE(tour->pointerTap->activeSelf()) << "a drag hand";
        float nearFrom = 1e9f, nearTo = 1e9f, farthest = 0;
        for (int frame = 0; frame < 150; ++frame) {
            scene.board.world.Frames(1);
            const engine::Vector2 tip = PointerBoard::Tip();
            nearFrom = std::min(nearFrom, Distance(tip, from));
            nearTo = std::min(nearTo, Distance(tip, to));
            farthest = std::max(farthest, Distance(tip, from));
        }
        // When both ends coincide the distance is 0 and no tip could be nearer than that, so the
        // limit is at least 1.
        const float step = std::max(Distance(from, to) / 30, 1.f);
        EXPECT_LT(nearFrom, step);
        EXPECT_LT(nearTo, step);
        // The nearest distances would also pass for a hand that only crosses the point, so a
        // resting hand is held to its farthest distance as well.
        if (Distance(from, to) < 1) {
            EXPECT_LT(farthest, 1) << "resting";
        }
    }
}

}  // namespace
