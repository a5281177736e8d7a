/*
 * Checks the bar that shows how close the parked vehicles are to unlocking the next level.
 * CarProgressManager works out a fraction from the parked levels, and its SetProgressBar coroutine
 * passes it to CarProgressGuiController, which shows slider, text and shine. The first tests check
 * the arithmetic and the text without a board. The others use ProgressBoard, which parks vehicles,
 * starts the coroutine and moves the clock on until the bar has caught up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/scenes/CarProgressBarBuilder.h"
#include "app/scenes/UiKit.h"
#include "engine/anim/Animator.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "playfield/CarProgressGuiController.h"
#include "playfield/CarProgressManager.h"
#include "playfield/CarRepository.h"
#include "playfield/ParkingLotManager.h"
#include "store/ShowRoomOffer.h"
#include "support/BoardWorld.h"

namespace {

// The highest unlocked level in these tests; two vehicles of this level fill the bar.
constexpr int kTopLevel = 5;

TEST(CarProgress, EqualLevelsPairUpAndEachLevelBelowTheTopCountsHalf) {
    struct Case {
        std::vector<int> parked;
        float progress;
    };
    // A vehicle of the top level is worth 1/2, and each level below it half as much: 1/4 for level
    // 4, 1/8 for level 3, down to 1/32 for level 1. So {3, 3, 4} gives 1/8 + 1/8 + 1/4 = 0.5.
    // Levels above the top add nothing, and the sum is not capped: four fives give 2.
    const std::vector<Case> cases = {
        {{5}, 0.5f},      {{5, 5}, 1},    {{4, 4, 4}, 0.75f}, {{3, 3, 4}, 0.5f}, {{6}, 0},          {{}, 0},
        {{1}, 1 / 32.0f}, {{5, 4, 4}, 1}, {{4, 5, 3, 3}, 1},  {{5, 5, 5, 5}, 2}, {{6, 5, 6}, 0.5f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(CarProgressManager::ProgressOf(c.parked, kTopLevel), c.progress)
            << ::testing::PrintToString(c.parked);
}

TEST(CarProgress, PercentTextIsTheWholePartCappedAtOneHundred) {
    test::TestWorld world;
    auto* manager = world.Object("Progress")->AddComponent<CarProgressManager>();
    // Used when the progress passed in is -1: the manager's own 0.25 is taken instead and gives
    // 25.
    manager->progressPercent = 0.25f;
    const std::vector<std::pair<float, float>> cases = {
        {0.999f, 99.9f}, {1, 100}, {1.5f, 100}, {-1, 25}, {0, 0}};
    for (const auto& [progress, percent] : cases)
        EXPECT_NEAR(CarProgressGuiController::CalculateProgressPercent(progress), percent, 1e-3) << progress;

    auto* view = world.Object("Bar")->AddComponent<CarProgressGuiController>();
    view->progressText = world.Object("Text")->AddComponent<engine::Text>();
    // 99.9 percent is cut and not rounded, so the text cannot promise 100% before the level is
    // really reached.
    view->ShowProgressText(0.999f);
    EXPECT_EQ(view->progressText->text, "99%");
    view->ShowProgressText(1);
    EXPECT_EQ(view->progressText->text, "100%");

    view->sliderFill = world.Object("Fill")->AddComponent<engine::Image>();
    // Channels are given from 0 to 255 and held to that range. 127.9 loses its fraction and
    // becomes 127/255, and the alpha is always full.
    view->SetSliderColor(300, -5, 127.9f);
    EXPECT_FLOAT_EQ(view->sliderFill->color.r, 1);
    EXPECT_FLOAT_EQ(view->sliderFill->color.g, 0);
    EXPECT_FLOAT_EQ(view->sliderFill->color.b, 127 / 255.0f);
    EXPECT_FLOAT_EQ(view->sliderFill->color.a, 1);
}

// The board of level `level` with the top unlocked vehicle level 5 and the bar's view.
class ProgressBoard {
  public:
    explicit ProgressBoard(int level = 3) : board(Options(level)) {
        // Before the session's first computation: with every level unlocked the bar would go for good.
        CarRepository::lastFreeCar = kTopLevel;
        board.Build();
        board.StartUp();
        manager = CarProgressManager::ins;
        // The bar is attached to the manager, so the board must be started first. ProgressBar is
        // read after this call has filled it in.
        BuildCarProgressBar(uikit::Canvas("Canvas", 0)->gameObject(), *manager);
        view = manager->ProgressBar->GetComponent<CarProgressGuiController>();
    }

    // Fills the slots from 1 upwards, one vehicle each, so the list must not be longer than the
    // lot.
    void Park(const std::vector<int>& levels) {
        int slot = 1;
        for (int level : levels) board.lot().InstantiateAndAddToUsed(slot++, level);
        board.world.Advance(0.6);
    }
    void Refresh(bool upgrade = false) {
        manager->StartCoroutine(manager->SetProgressBar(upgrade));
        // Long enough for a plain refresh, after which inProcess is false again. An upgrade takes
        // longer, so its test starts the coroutine and moves the clock itself.
        board.world.Advance(0.6);
    }

    // Static because the constructor calls it to initialise `board`, before any member exists.
    static test::BoardWorld::Options Options(int level) {
        test::BoardWorld::Options options;
        options.level = level;
        return options;
    }

    test::BoardWorld board;
    CarProgressManager* manager = nullptr;
    CarProgressGuiController* view = nullptr;
};

TEST(CarProgressBar, ShowsTheParkedVehiclesProgressTowardTheNextLevel) {
    struct Case {
        std::vector<int> parked;
        std::string text;
        bool full;
    };
    const std::vector<Case> cases = {{{5}, "50%", false},       {{5, 5}, "100%", true},
                                     {{4, 4, 4}, "75%", false}, {{3, 3, 4}, "50%", false},
                                     {{}, "0%", false},         {{6}, "0%", false}};
    for (const Case& c : cases) {
        ProgressBoard scene;
        scene.Park(c.parked);
        scene.Refresh();
        const std::string name = ::testing::PrintToString(c.parked);
        EXPECT_EQ(scene.view->progressText->text, c.text) << name;
        // Full means a fraction of 1, as two fives give; the shine is shown in that state alone.
        EXPECT_EQ(scene.manager->GetProgressPercentState(), c.full) << name;
        EXPECT_EQ(scene.view->shineParticle->activeSelf(), c.full) << name;
        // The slider holds the fraction itself, from 0 to 1, and not the percentage in the text.
        EXPECT_FLOAT_EQ(scene.view->carProgressBar->value(), scene.manager->GetProgressPercent()) << name;
        // The next level is one above the top unlocked level 5, whatever is parked.
        EXPECT_EQ(scene.view->nextCarIndex->text, "Lv.6");
        ASSERT_TRUE(scene.view->lastCar->sprite.has_value());
        EXPECT_NE(scene.view->lastCar->sprite->label, scene.view->nextCar->sprite->label);
        EXPECT_FALSE(scene.manager->inProcess);
    }
}

TEST(CarProgressBar, GoesForGoodOnceTheTopLevelIsUnlocked) {
    ProgressBoard scene;
    // The last level of the catalogue is unlocked, so there is no next one to show progress for.
    CarRepository::lastFreeCar = CarRepository::carsLength;
    scene.Refresh();
    EXPECT_FALSE(scene.manager->ProgressBar->activeSelf());
    // Going back to level 5 with a vehicle parked would normally show 50%. The bar must stay
    // hidden even so.
    CarRepository::lastFreeCar = kTopLevel;
    scene.Park({5});
    scene.Refresh();
    EXPECT_FALSE(scene.manager->ProgressBar->activeSelf());
}

TEST(CarProgressBar, UpgradeWaitsForTheAnimationThenFillsFromZero) {
    ProgressBoard scene;
    scene.Park({5});
    scene.Refresh();
    ASSERT_FLOAT_EQ(scene.view->carProgressBar->value(), 0.5f);

    scene.manager->StartCoroutine(scene.manager->SetProgressBar(true));
    scene.board.world.Advance(0.3);
    EXPECT_FLOAT_EQ(scene.view->carProgressBar->value(), 0.5f) << "the first animation is still playing";
    EXPECT_TRUE(scene.manager->inProcess);
    // A plain refresh arrives while the upgrade is still running. It must not break into it, so
    // the bar still empties and refills in order.
    scene.manager->StartCoroutine(scene.manager->SetProgressBar(false));
    scene.board.world.Advance(0.3);
    EXPECT_FLOAT_EQ(scene.view->carProgressBar->value(), 0) << "emptied between the two animations";
    EXPECT_EQ(scene.view->progressText->text, "0%");
    // Stops in the middle of the filling, where the value has to lie strictly between 0 and the
    // target.
    scene.board.world.Advance(0.5);
    EXPECT_GT(scene.view->carProgressBar->value(), 0);
    EXPECT_LT(scene.view->carProgressBar->value(), 0.5f) << "filling in steps";
    scene.board.world.Advance(2);
    // The filling goes in steps, so the slider may end slightly off 0.5; the text must still read
    // 50%.
    EXPECT_NEAR(scene.view->carProgressBar->value(), 0.5f, 0.011f);
    EXPECT_EQ(scene.view->progressText->text, "50%");
    EXPECT_FALSE(scene.manager->inProcess);
}

TEST(CarProgressBar, ShowroomSaleIsPreparedOncePerTopLevelAboveLevelEight) {
    struct Case {
        int level;
        std::vector<int> parked;
        int sales;
    };
    // Three fours make 0.75, which prepares the sale at player level 9 but not at 8. One five
    // makes 0.5, which is too little even at level 9.
    const std::vector<Case> cases = {{9, {4, 4, 4}, 1}, {8, {4, 4, 4}, 0}, {9, {5}, 0}};
    for (const Case& c : cases) {
        ProgressBoard scene(c.level);
        // Added before the refresh, so that it is there when the sale is prepared.
        auto* offer = scene.board.world.Object("ShowRoomOffer")->AddComponent<ShowRoomOffer>();
        scene.Park(c.parked);
        scene.Refresh();
        EXPECT_EQ(offer->IsLoaded, c.sales > 0) << c.level;
        // Cleared by hand, so a second preparation for the same top level would show up as true
        // again.
        offer->IsLoaded = false;
        scene.Refresh();
        EXPECT_FALSE(offer->IsLoaded) << c.level << ": prepared once per top level";
        // The key remembers the top level the sale was prepared for, here 5. It stays unset when
        // there was no sale.
        EXPECT_EQ(engine::Preferences::GetString(CarProgressManager::kSaleShownKey, "-1"),
                  c.sales ? "5" : "-1");
    }
}

}  // namespace
