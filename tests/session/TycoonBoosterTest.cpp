/*
 * Checks the tycoon boosters first as bare formulas, then through whole windows on a small board.
 * In the window tests the manager's levels, the parked vehicles and the stored preferences are the
 * shared state: a test parks vehicles, opens a window, clicks its purchase handler and compares
 * all three with the window's texts. The manager has to be on the board before a window opens,
 * because a window fills its texts as it becomes active. After parking more vehicles the tests
 * call UpdateStats before they look at the window again.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundations/ENUM_eventPrefsKeys.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/UplayerPrefs.h"
#include "playfield/ParkingLotManager.h"
#include "session/AllPlanesSpeedController.h"
#include "session/ExchangeRateController.h"
#include "session/GoldManager.h"
#include "session/OfflineEarningGuiController.h"
#include "session/TycoonBoosterManager.h"
#include "support/BoardWorld.h"

namespace {

TEST(TycoonBoosterFormulas, RequiredLevelGrowsByFourAndTwoEveryFifthLevelUpTo135) {
    struct Case {
        int level, first, required;
    };
    // The result is first + 4 x level + 2 x (level / 5), with whole division and a ceiling of 135.
    // Level 5 from 13 gives 13 + 20 + 2 = 35. Level 28 from 13 gives 13 + 112 + 10 = 135 exactly,
    // from 14 it would be 136 and is held at 135, and from 12 it stays under the ceiling at 134.
    const Case cases[] = {{0, 13, 13},  {1, 13, 17},   {4, 13, 29},   {5, 13, 35},
                          {10, 13, 57}, {28, 13, 135}, {28, 14, 135}, {28, 12, 134}};
    for (const Case& c : cases)
        EXPECT_EQ(TycoonBoosterManager::CalculateCurrentNeededCarIndex(c.level, c.first), c.required)
            << "level " << c.level << ", first " << c.first;
}

// The products are single precision; their text has seven significant digits, so a product
// whose nearest float is not the decimal's own (21 x 1.65) still reads as the decimal.
TEST(TycoonBoosterFormulas, PercentagesAreSinglePrecisionAndWrittenToSevenDigits) {
    struct Case {
        int level;
        float step;
        const char* current;
        const char* next;
    };
    // The pair is level x step and (level + 1) x step, with trailing zeros dropped, so 10 x 1.4
    // reads "14". These are the raw products: level 29 at 1.65 stays 47.85 here, while the window
    // rounds the last level to its own figure, as the last-levels test below shows.
    const Case cases[] = {
        {0, 1.65f, "0", "1.65"},      {1, 1.65f, "1.65", "3.3"}, {2, 1.65f, "3.3", "4.95"},
        {28, 1.4f, "39.2", "40.6"},   {10, 1.4f, "14", "15.4"},  {20, 1.65f, "33", "34.65"},
        {25, 1.65f, "41.25", "42.9"}, {25, 1.4f, "35", "36.4"},  {29, 1.65f, "47.85", "49.5"}};
    for (const Case& c : cases) {
        const auto p = TycoonBoosterManager::CalculatePercentage(c.level, c.step);
        EXPECT_EQ(TycoonItemController::PercentText(p[0]), c.current) << c.level;
        EXPECT_EQ(TycoonItemController::PercentText(p[1]), c.next) << c.level;
    }
}

TEST(TycoonBoosterFormulas, DescriptionFillsTheTwoMarksAndKeepsATemplateWithoutAny) {
    EXPECT_EQ(TycoonItemController::FillDescription("Lvl.? gives ?", 17, 3.3f), "Lvl.17 gives 3.3%");
    // The level goes into the first mark and the percentage into the second. With a single mark
    // the percentage lands at the very end, with no space before it. The percent sign comes from
    // the code, so a template must not carry its own.
    EXPECT_EQ(TycoonItemController::FillDescription("Only ? here", 13, 1.65f), "Only 13 here1.65%");
    EXPECT_EQ(TycoonItemController::FillDescription("No marks", 13, 1.65f), "No marks");
}

// A level-3 board (six slots) with the three tycoon windows, each with its texts and button.
class TycoonWindowTest : public ::testing::Test {
  protected:
    test::BoardWorld board{Options()};
    TycoonBoosterManager* manager = nullptr;

    // Static, because it is called from the initializer of board while the fixture is still being
    // constructed. The 140 vehicle entries exceed 135, the highest level these tests park.
    static test::BoardWorld::Options Options() {
        test::BoardWorld::Options options;
        options.level = 3;
        options.cars = std::vector<test::TestCar>(140, test::TestCar{});
        return options;
    }

    // Both managers are added before Build and StartUp, so they are in place when the board starts
    // and when a test later opens a window.
    void SetUp() override {
        manager = board.world.Object("TycoonBoosterManager")->AddComponent<TycoonBoosterManager>();
        board.world.Object("GoldManager")->AddComponent<GoldManager>();
        board.Build();
        board.StartUp();
    }

    template <class T>
    T* Window(const std::string& description = "Lvl.? +?") {
        engine::GameObject* object = board.world.Object("Window");
        // The object stays inactive while its fields are wired, so that activation code can't run
        // against null texts. SetActive(true) at the end triggers the first fill, and the tests
        // read the texts straight afterwards without running a frame.
        object->SetActive(false);
        auto* window = object->AddComponent<T>();
        // The braced list works because the six members share one pointer-to-member type. A text
        // field of another type would need its own line.
        for (auto field : {&T::previousPercentage, &T::nextPercentage, &T::QuantityNeeded, &T::level,
                           &T::carLevel, &T::description})
            window->*field = board.world.Object("Text", object)->template AddComponent<engine::Text>();
        window->description->text = description;
        window->BuyButton = board.world.Object("Buy", object)->template AddComponent<engine::Button>();
        window->carImage = board.world.Object("Car", object)->template AddComponent<engine::Image>();
        window->TopLevelImage = board.world.Object("Top", object);
        window->rightPart = board.world.Object("Right", object);
        window->Arrow = board.world.Object("Arrow", object);
        object->SetActive(true);
        return window;
    }

    // Fills the lowest free slots, counting from 1 and skipping occupied ones. Only count ends the
    // loop, so a caller must not ask for more vehicles than the six slots have room for.
    void Park(int level, int count) {
        for (int slot = 1; count > 0; ++slot) {
            if (board.lot().usedParkingLot.ContainsKey(slot)) continue;
            board.lot().InstantiateAndAddToUsed(slot, level);
            --count;
        }
    }
};

TEST_F(TycoonWindowTest, SpeedAtLevelZeroNeedsThreeLevel13sAndThePurchaseMovesItOn) {
    Park(13, 2);
    auto* speed = Window<AllPlanesSpeedController>();
    EXPECT_EQ(speed->previousPercentage->text, "0 %");
    EXPECT_EQ(speed->nextPercentage->text, "1.65 %");
    EXPECT_EQ(speed->carLevel->text, "Lvl.13");
    EXPECT_EQ(speed->QuantityNeeded->text, "2 /3");
    EXPECT_EQ(speed->level->text, "1");
    EXPECT_EQ(speed->description->text, "Lvl.13 +1.65%");
    EXPECT_FALSE(speed->BuyButton->interactable()) << "two are not enough";
    // Calling the handler directly goes past the disabled button, so the handler itself has to
    // refuse when vehicles are short.
    speed->OnBuyClick();
    EXPECT_EQ(manager->allPlanesSpeedCurrentLevel, 0) << "nothing given up for nothing";
    EXPECT_EQ(board.lot().GetCarQuantityInParkingByIndex(13), 2);

    // Two more make four, one above the price of three, so a purchase that took every matching
    // vehicle would be noticed.
    Park(13, 2);
    speed->UpdateStats();
    EXPECT_TRUE(speed->BuyButton->interactable());
    speed->OnBuyClick();
    board.world.Frames(2);
    EXPECT_EQ(manager->allPlanesSpeedCurrentLevel, 1);
    EXPECT_EQ(board.lot().GetCarQuantityInParkingByIndex(13), 1) << "exactly three of four given up";
    // The old next value becomes the current one, 2 x 1.65 = 3.3 is the new next, and the required
    // level moves from 13 to 13 + 4 = 17.
    EXPECT_EQ(speed->previousPercentage->text, "1.65 %");
    EXPECT_EQ(speed->nextPercentage->text, "3.3 %");
    EXPECT_EQ(speed->carLevel->text, "Lvl.17");
    EXPECT_EQ(speed->description->text, "Lvl.17 +3.3%") << "filled anew from the template";
    // The default of -1 tells a key that was never written apart from a stored level of 0.
    EXPECT_EQ(UplayerPrefs::GetInt(ToString(ENUM_prefsKeys::AllPlanesSpeedBoosterCurrentLevel), -1), 1)
        << "stored with the vehicles it took";
    // The lot is stored as an object from slot to vehicle level. It has to agree with the stored
    // booster level, or a restart would bring back vehicles that were already spent.
    const nlohmann::json saved =
        nlohmann::json::parse(UplayerPrefs::GetString(RaceKey(ENUM_prefsKeys::CarsInTheParkingLot), "{}"));
    int savedThirteens = 0;
    for (const auto& [slot, level] : saved.items()) savedThirteens += level == 13;
    EXPECT_EQ(savedThirteens, 1) << saved;
}

TEST_F(TycoonWindowTest, LastLevelsShowTheCorrectionAndTheTopView) {
    struct Case {
        const char* what;
        // A function rather than a ready window, because the level must be set to 28 before the
        // window opens and fills its texts.
        std::function<IItemController*()> open;
        int TycoonBoosterManager::*field;
        const char* before;
        const char* after;
        const char* top;
    };
    // The second figure is the corrected one. The plain products for level 29 would be 29 x 1.4 =
    // 40.6 and 29 x 1.65 = 47.85. For the exchange rate, 77 at level 28 means 2.75 a level, so
    // 79.75 would come next.
    const Case cases[] = {
        {"offline earning", [this] { return Window<OfflineEarningGuiController>(); },
         &TycoonBoosterManager::offlineEarningCurrentLevel, "39.2 %", "40 %", "40 %"},
        {"all planes speed", [this] { return Window<AllPlanesSpeedController>(); },
         &TycoonBoosterManager::allPlanesSpeedCurrentLevel, "46.2 %", "48 %", "48 %"},
        {"exchange rate", [this] { return Window<ExchangeRateController>(); },
         &TycoonBoosterManager::exchangeRateCurrentLevel, "77 %", "80 %", "80 %"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        manager->*c.field = 28;
        // The opener returns the interface, which has to be cast to the shared window class before
        // its texts can be reached.
        auto* window = dynamic_cast<TycoonItemController*>(c.open());
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->previousPercentage->text, c.before);
        EXPECT_EQ(window->nextPercentage->text, c.after);
        EXPECT_EQ(window->carLevel->text,
                  c.field == &TycoonBoosterManager::offlineEarningCurrentLevel ? "Lvl.134" : "Lvl.135");
        // The needed level is asked of the window, since it differs between boosters: 134 fits a
        // first level of 12 in the formula, and the other two stand at 135.
        Park(window->NeededCarIndex(), 3);
        window->UpdateStats();
        window->OnBuyClick();
        EXPECT_EQ(manager->*c.field, 29);
        EXPECT_EQ(window->previousPercentage->text, c.top);
        EXPECT_EQ(window->level->text, "29");
        // At level 29 there is nothing left to buy, so everything about a next step is hidden and
        // the top-level image takes its place.
        EXPECT_FALSE(window->nextPercentage->gameObject().activeSelf());
        EXPECT_FALSE(window->description->gameObject().activeSelf());
        EXPECT_FALSE(window->Arrow->activeSelf());
        EXPECT_FALSE(window->rightPart->activeSelf());
        EXPECT_TRUE(window->TopLevelImage->activeSelf());
        EXPECT_FALSE(window->BuyButton->interactable());
        // Three matching vehicles are parked again, so that only the level limit can be the reason
        // for refusing the click.
        Park(window->NeededCarIndex(), 3);
        window->OnBuyClick();
        EXPECT_EQ(manager->*c.field, 29) << "no level past the last";
        EXPECT_EQ(board.lot().GetCarQuantityInParkingByIndex(window->NeededCarIndex()), 3) << "none taken";
        // Clears the lot for the next case, whose count would otherwise include these three when
        // it needs the same level.
        board.lot().RemoveThreeOrLessForBooster(window->NeededCarIndex());
        board.world.Frames(1);
    }
    // Each level takes 275 off 10000, so 29 levels leave 10000 - 7975 = 2025.
    EXPECT_FLOAT_EQ(GoldManager::exchangeRate, 10000 - 275 * 29) << "the rate follows its upgrade";
}

TEST_F(TycoonWindowTest, LevelsLoadWithMinusOneAsZeroAndSaveInTheirKeys) {
    UplayerPrefs::SetInt(ToString(ENUM_prefsKeys::AllPlanesSpeedBoosterCurrentLevel), 4);
    UplayerPrefs::SetInt(ToString(ENUM_prefsKeys::ExchangeRateBoosterCurrentLevel), -1);
    // A leftover 9 in memory shows that loading overwrites the level even when its key is absent.
    manager->offlineEarningCurrentLevel = 9;
    manager->LoadCurrentLevelNum();
    EXPECT_EQ(manager->allPlanesSpeedCurrentLevel, 4);
    EXPECT_EQ(manager->exchangeRateCurrentLevel, 0);
    EXPECT_EQ(manager->offlineEarningCurrentLevel, 0) << "a missing key reads as never bought";
    manager->AddToCurrentLevel(ENUM_tycoonBoosterType::offlineEarning);
    // A type value cast from 7 must leave the levels checked below unmoved: offline earning is
    // saved as 0 + 1 = 1, and the exchange rate's stored -1 is replaced by 0.
    manager->AddToCurrentLevel(static_cast<ENUM_tycoonBoosterType>(7));
    manager->SaveCurrentLevelNum();
    EXPECT_EQ(UplayerPrefs::GetInt(ToString(ENUM_prefsKeys::offlineEarningBoosterCurrentLevel), -1), 1);
    EXPECT_EQ(UplayerPrefs::GetInt(ToString(ENUM_prefsKeys::ExchangeRateBoosterCurrentLevel), -1), 0);
}

}  // namespace
