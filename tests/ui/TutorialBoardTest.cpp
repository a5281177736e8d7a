#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/scenes/TutorialBuilder.h"
#include "app/scenes/UiKit.h"
#include "playfield/BoxController.h"
#include "playfield/CarDrag.h"
#include "playfield/CarRepository.h"
#include "playfield/ParkingLotManager.h"
#include "playfield/RacePathManager.h"
#include "session/CoinManager.h"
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
        CarRepository::lastFreeCar = 1;
        if (twoVehicles) {
            board.lot().InstantiateAndAddToUsed(1, 1);
            board.lot().InstantiateAndAddToUsed(4, 1);
        }
        tutorial = TutorialManager::ins;
    }

    void Show(int step) {
        tutorial->SetCurrentTutorial(step);
        tutorial->ShouldShowTutorial(1);
        board.world.Advance(0.5);
        ASSERT_EQ(tutorial->tutorialMode, step);
    }
    int LevelOn(int slot) const { return board.lot().GetCarIndexBySlotIndex(slot); }
    CarDrag* Vehicle(int slot) const {
        const auto cars = board.CarsOnSlot(slot);
        return cars.empty() ? nullptr : cars.back()->GetComponent<CarDrag>();
    }

    test::BoardWorld board;
    TutorialManager* tutorial = nullptr;
};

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
    EXPECT_EQ(scene.tutorial->GetCurrentTutorialId(), 7);

    scene.board.world.Advance(1);
    EXPECT_EQ(scene.tutorial->tutorialMode, -1) << "step 7 waits for the page";
    HudEvenetHandler::ins->CloseUnlockCarPage();
    scene.board.world.Advance(0.5);
    EXPECT_EQ(scene.tutorial->tutorialMode, 7);
}

TEST(TutorialBoardSkip, RaceStepSendsSlotOneAndRecallStepBringsItBack) {
    TutorialBoard scene;
    scene.Show(8);
    scene.tutorial->SkipTutorialStep();
    ASSERT_NE(scene.Vehicle(1), nullptr);
    EXPECT_FALSE(scene.Vehicle(1)->isDraggable);
    EXPECT_TRUE(scene.board.lot().undraggableCarsByLotIndex.ContainsKey(1));
    EXPECT_NE(scene.board.race().GetCarInSlot(1), nullptr);
    EXPECT_EQ(scene.tutorial->GetCurrentTutorialId(), 9);

    scene.Show(11);
    EXPECT_FALSE(scene.tutorial->lockObject) << "the player may tap the slot";
    scene.tutorial->SkipTutorialStep();
    EXPECT_TRUE(scene.Vehicle(1)->isDraggable);
    EXPECT_FALSE(scene.board.lot().undraggableCarsByLotIndex.ContainsKey(1));
    EXPECT_EQ(scene.board.race().GetCarInSlot(1), nullptr);
    scene.board.world.Advance(0.5);
    EXPECT_EQ(scene.tutorial->GetCurrentTutorialId(), 12) << "the recall ends the step's wait";
    EXPECT_EQ(scene.tutorial->tutorialMode, 12);
}

TEST(TutorialBoardPointer, BoxStepDropsABoxOnSlotFourAndEndsWhenItOpens) {
    TutorialBoard scene;
    scene.Show(9);
    EXPECT_EQ(scene.LevelOn(4), 2);
    const auto& boxed = scene.board.lot().carInBoxByLotIdex;
    EXPECT_NE(std::find(boxed.begin(), boxed.end(), 4), boxed.end());
    EXPECT_EQ(scene.board.CarsOnSlot(4).size(), 1u) << "the level-1 vehicle made room for the box";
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
    EXPECT_FALSE(box->isPlayAnimation);
    scene.tutorial->SkipTutorialStep();
    EXPECT_TRUE(box->isPlayAnimation);
    scene.board.world.Advance(0.5);
    EXPECT_EQ(scene.tutorial->GetCurrentTutorialId(), 10);
}

TEST(TutorialBoardPointer, PurchaseStepsBuyIntoTheFirstAndTheThirdFreeSlot) {
    TutorialBoard scene(false);
    auto* quickBuy = scene.board.world.Object("QuickBuy")->AddComponent<currentCarButtonController>();
    // The button the purchase steps point at, as the scene's control table names it.
    TutorialElementPosition::ins->elementPosition[0].pos =
        &engine::RectTransform::Require(quickBuy->gameObject());
    CoinManager::quantity = 1e6;
    scene.board.world.Advance(1);  // the button reads its vehicle
    ASSERT_EQ(scene.board.lot().usedParkingLot.size(), 0u);
    ASSERT_EQ(currentCarButtonController::ins, quickBuy);
    scene.Show(3);
    TourElementHandler::ins->buttonHandler->onClick.Invoke();
    scene.board.world.Advance(0.5);
    EXPECT_EQ(scene.LevelOn(1), 1);
    ASSERT_EQ(scene.tutorial->tutorialMode, 4);
    TourElementHandler::ins->buttonHandler->onClick.Invoke();
    scene.board.world.Advance(0.5);
    EXPECT_EQ(scene.LevelOn(4), 1) << "the third free slot once slot 1 is taken";
    EXPECT_EQ(scene.board.lot().usedParkingLot.size(), 2u);
    EXPECT_EQ(scene.tutorial->GetCurrentTutorialId(), 5);
}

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
