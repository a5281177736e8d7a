#include <gtest/gtest.h>

#include <string>

#include "app/scenarios/ScenarioRun.h"
#include "session/UIPagePriorityManager.h"

namespace {

using scenario::Field;
using scenario::Shown;

using scenario::Board;

constexpr const char* kNewPlanePage = "Canvas/FullPages/UnlockedCarPage";
constexpr const char* kLevelUpPage = "Canvas/FullPages/LevelUpPage";

double Amount(const nlohmann::json& dump, const char* manager) {
    return dump["state"][manager].value("quantity", -1.0);
}

// Level 29 with 3,568 of its 3,580 points: merging two level-3 vehicles (15 points) unlocks
// vehicle level 4 and reaches level 30, the first level that pays diamonds: 10 of them and 353 B
// coins. The new-plane page comes first; the level-up page follows its close and pays on its own
// close, diamonds at once and coins 2.5 s later.
class LevelUpPagesTest : public testing::Test {
  protected:
    nlohmann::json PlayUntil(double seconds) {
        run.Seed({.levelIndex = 29,
                  .xp = "3568",
                  .lastFreeCar = 3,
                  .coins = "100000",
                  .diamonds = "0",
                  .cars = R"({"1":3,"2":3})"});
        auto played = run.Play(seconds, scenario::ScriptText("level_up_pages.txt"));
        EXPECT_EQ(played.exitCode, 0) << played.err;
        nlohmann::json dump = run.Dump();
        EXPECT_EQ(dump.value("scene", ""), "mainScene");
        return dump;
    }

    scenario::ScenarioRun run;
};

TEST_F(LevelUpPagesTest, NewPlanePageNamesAndShowsTheVehicleWhileTheLevelUpWaits) {
    const nlohmann::json dump = PlayUntil(9);
    const std::string page = kNewPlanePage;
    ASSERT_TRUE(Shown(dump, page));
    EXPECT_FALSE(Shown(dump, kLevelUpPage)) << "the level-up page waits for the new-plane page";
    EXPECT_EQ(Field(dump, page + "/Box/CarName", "text"), "Lvl.4 Paper Dart IV");
    EXPECT_EQ(Field(dump, page + "/Box/NewCarImg", "sprite"), "car4");
    EXPECT_EQ(Field(dump, page + "/Box/LeftOldCar", "sprite"), "car3");
    EXPECT_EQ(Field(dump, page + "/Box/RightOldCar", "sprite"), "car3");
    EXPECT_EQ(Field(dump, page + "/Box/NextCarPack/NextCarImg", "sprite"), "car5");
    // 480 coins a lap of 60 / 1.3 s.
    EXPECT_EQ(Field(dump, page + "/Box/CarEarningText", "text"), "10/sec");
    EXPECT_EQ(dump["state"]["LevelManager"]["currentLevel"], 30);
    EXPECT_DOUBLE_EQ(dump["state"]["LevelManager"]["currentXp"].get<double>(), 3);
}

TEST_F(LevelUpPagesTest, LevelUpPageShowsTheTablesRewardsBeforeTheyArePaid) {
    const nlohmann::json dump = PlayUntil(11);
    const std::string page = kLevelUpPage;
    ASSERT_TRUE(Shown(dump, page));
    EXPECT_EQ(Field(dump, page + "/Box/LevelBadge/LevelText", "text"), "30");
    ASSERT_TRUE(Shown(dump, page + "/Box/Rewards/DiamondIcon"));
    EXPECT_EQ(Field(dump, page + "/Box/Rewards/DiamondIcon/Amount", "text"), "+10");
    ASSERT_TRUE(Shown(dump, page + "/Box/Rewards/CoinIcon"));
    EXPECT_EQ(Field(dump, page + "/Box/Rewards/CoinIcon/Amount", "text"), "353,000M");
    // Level 30 keeps the 11 slots and 8 racing signs the lot has had since level 8.
    EXPECT_FALSE(Shown(dump, page + "/Box/Rewards/ParkingIcon"));
    EXPECT_FALSE(Shown(dump, page + "/Box/Rewards/RaceLineIcon"));
    // The stretch from level 20 to 30 with its one diamond level, 30, the one reached; the second
    // marker stays unfilled.
    EXPECT_EQ(Field(dump, page + "/Box/Milestones/StartPoint", "text"), "lv.20");
    EXPECT_EQ(Field(dump, page + "/Box/Milestones/LevelSlider/Diamond0/Level", "text"), "lv.30");
    EXPECT_EQ(Field(dump, page + "/Box/Milestones/LevelSlider/Diamond1/Level", "text"), "");
    EXPECT_FALSE(Shown(dump, page + "/Box/Milestones/LevelSlider/Diamond0/Done"));
    EXPECT_TRUE(Shown(dump, page + "/Box/Milestones/LevelSlider/Diamond0/CircleStar"));
    EXPECT_FALSE(Shown(dump, page + "/Box/Milestones/LevelSlider/Diamond1/CircleStar"));
    EXPECT_FALSE(Shown(dump, kNewPlanePage));
    EXPECT_DOUBLE_EQ(Amount(dump, "DiamondManager"), 0);
    EXPECT_DOUBLE_EQ(Amount(dump, "CoinManager"), 100000);
}

TEST_F(LevelUpPagesTest, ClosingTheLevelUpPagePaysAndKeepsTheRewards) {
    const nlohmann::json dump = PlayUntil(16);
    EXPECT_FALSE(Shown(dump, kLevelUpPage));
    EXPECT_DOUBLE_EQ(Amount(dump, "DiamondManager"), 10);
    EXPECT_DOUBLE_EQ(Amount(dump, "CoinManager"), 353000100000);
    EXPECT_EQ(dump["state"]["EventHandleManager"]["activeMouse"], true);
    EXPECT_EQ(run.Saved(ENUM_prefsKeys::DiamondQuantity), "10");
    EXPECT_EQ(run.Saved(ENUM_prefsKeys::coinQuantity), "353000100000");
    EXPECT_EQ(run.Saved(ENUM_prefsKeys::currentLevelIndex), "30");
}

// A quit before the level-up page has paid: the next start owes exactly what was not paid, and
// the start after it owes nothing. Level 30 pays 10 diamonds at the close and 353 B coins 2.5 s
// later; the page is collected at 12 s.
TEST_F(LevelUpPagesTest, AQuitBeforeThePagePaidIsSettledOnceAtTheNextStart) {
    struct Quit {
        const char* when;
        double seconds;
        bool pageAgain;
    };
    const Quit quits[] = {
        {"with the page up", 11, true},
        {"between the diamonds and the coins", 13, false},
        {"after both were paid", 16, false},
    };
    const std::string collect = "14 tap Canvas/FullPages/LevelUpPage/Box/Collect\n";
    for (const Quit& quit : quits) {
        SCOPED_TRACE(quit.when);
        scenario::ScenarioRun run;
        run.Seed({.levelIndex = 29,
                  .xp = "3568",
                  .lastFreeCar = 3,
                  .coins = "100000",
                  .diamonds = "0",
                  .cars = R"({"1":3,"2":3})"});
        ASSERT_EQ(run.Play(quit.seconds, scenario::ScriptText("level_up_pages.txt")).exitCode, 0);
        std::string now = run.Dump().value("now", "");

        auto again = run.Play(20, quit.pageAgain ? collect : "", now);
        ASSERT_EQ(again.exitCode, 0) << again.err;
        nlohmann::json dump = run.Dump();
        EXPECT_FALSE(Shown(dump, kLevelUpPage));
        if (quit.pageAgain) {
            // The page came back for level 30 and paid on its close.
            EXPECT_EQ(Field(dump, std::string(kLevelUpPage) + "/Box/LevelBadge/LevelText", "text"), "30");
        }
        EXPECT_DOUBLE_EQ(Amount(dump, "DiamondManager"), 10);
        EXPECT_DOUBLE_EQ(Amount(dump, "CoinManager"), 353000100000);
        EXPECT_EQ(dump["state"]["LevelManager"]["currentLevel"], 30);
        now = dump.value("now", "");

        // Nothing is owed any more: the page stays away and the balances stay.
        ASSERT_EQ(run.Play(20, collect, now).exitCode, 0);
        dump = run.Dump();
        EXPECT_FALSE(Shown(dump, kLevelUpPage));
        EXPECT_DOUBLE_EQ(Amount(dump, "DiamondManager"), 10);
        EXPECT_DOUBLE_EQ(Amount(dump, "CoinManager"), 353000100000);
        EXPECT_EQ(run.Saved("levelUpPagesUnpaid"), "");
    }
}

TEST(UnpaidLevelUpPagesTest, TheSavedListReadsBackAndDropsWhatItCannotRead) {
    using Page = UIPagePriorityManager::UnpaidPage;
    const std::vector<Page> pages = {{5, false}, {6, true}, {12, false}};
    EXPECT_EQ(UIPagePriorityManager::UnpaidText(pages), "5,6c,12");
    EXPECT_EQ(UIPagePriorityManager::ParseUnpaid("5,6c,12"), pages);
    struct Case {
        const char* text;
        std::vector<Page> pages;
    };
    const Case cases[] = {
        {"", {}},
        {"7", {{7, false}}},
        {"x,3,,1,-4,9cc,8c", {{3, false}, {8, true}}},
        {"99999999999999999999,4", {{4, false}}},
    };
    for (const Case& c : cases) EXPECT_EQ(UIPagePriorityManager::ParseUnpaid(c.text), c.pages) << c.text;
}

struct AfterLevelUp {
    const char* name;
    int levelIndex;
    const char* xp;
    // Up to the level-up page's close, then the lines played after it.
    const char* script;
    const char* after;
    Board board;
    Board racing;
};

// Slot 3 races while a merge completes the level and the lot is rebuilt for the next one. The
// vehicle is then called back, or a level 3 is merged onto it.
TEST(LevelUpWhileRacingTest, TheRacingVehicleKeepsItsSlotAcrossTheRebuild) {
    const AfterLevelUp cases[] = {
        // Called back, it is an ordinary vehicle again: 3 + 3 on its slot makes the first level 4.
        {"recall then merge",
         1,
         "35",
         "level_up_while_racing.txt",
         "11 tap ParkingLot2/Slot3\n14 drag ParkingLot2/Slot4 ParkingLot2/Slot3\n",
         {{2, 2}, {3, 4}},
         {}},
        // A merge onto the racing copy: the level 4 races on from slot 3.
        {"merge onto the racer",
         1,
         "35",
         "level_up_while_racing.txt",
         "11 drag ParkingLot2/Slot4 ParkingLot2/Slot3\n",
         {{2, 2}, {3, 4}},
         {{3, 4}}},
        // The same where the new lot moves slots 3 and 4.
        {"recall on a moved slot",
         2,
         "89",
         "level_up_while_racing_moved.txt",
         "11 tap ParkingLot3/Slot3\n14 drag ParkingLot3/Slot4 ParkingLot3/Slot3\n",
         {{2, 2}, {3, 4}},
         {}},
        {"merge onto the racer on a moved slot",
         2,
         "89",
         "level_up_while_racing_moved.txt",
         "11 drag ParkingLot3/Slot4 ParkingLot3/Slot3\n",
         {{2, 2}, {3, 4}},
         {{3, 4}}},
    };
    for (const AfterLevelUp& c : cases) {
        SCOPED_TRACE(c.name);
        scenario::ScenarioRun run;
        run.Seed({.levelIndex = c.levelIndex,
                  .xp = c.xp,
                  .lastFreeCar = 3,
                  .coins = "100000",
                  .cars = R"({"1":1,"2":1,"3":3,"4":3})",
                  .racing = R"({"3":true})"});
        auto played = run.Play(17, scenario::ScriptText(c.script) + c.after);
        ASSERT_EQ(played.exitCode, 0) << played.err;
        const nlohmann::json dump = run.Dump();
        ASSERT_EQ(dump.value("scene", ""), "mainScene");
        const nlohmann::json& state = dump["state"];
        ASSERT_EQ(state["LevelManager"]["currentLevel"], c.levelIndex + 1);
        EXPECT_EQ(state["ParkingLotManager"]["currentParking"], c.levelIndex + 1);

        EXPECT_EQ(scenario::SlotModel(dump), c.board) << state["ParkingLotManager"];
        EXPECT_EQ(scenario::ParkedObjects(dump), c.board) << "vehicle objects differ from the slot model";
        EXPECT_EQ(scenario::RacingModel(dump), c.racing) << state["RacePathManager"];
        EXPECT_EQ(state["ParkingLotManager"]["undraggableCarsByLotIndex"].size(), c.racing.size());
        std::vector<int> racers;
        for (const auto& [slot, level] : c.racing) racers.push_back(level);
        EXPECT_EQ(scenario::RacerObjects(dump), racers);
        // The race pays for the level its slot holds.
        for (const auto& car : state["RacePathManager"]["carsInRace"])
            EXPECT_DOUBLE_EQ(car["coinEarning"].get<double>(), 480) << car;
    }
}

}  // namespace
