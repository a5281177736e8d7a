/*
 * Plays two guided shop tours and the one-time boosters explanation as scripted runs of the game,
 * then checks the state the game leaves behind. A test pairs one script with a table of
 * checkpoints. For a checkpoint it seeds a new run, plays the script from its start for the given
 * number of seconds, and passes the dump to the checkpoint's lambda. Runs share nothing but the
 * income readings that the first test gathers for its closing comparison. The seconds in a script
 * and in its table belong together, so moving a tap means moving the checkpoints that judge it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "app/scenarios/ScenarioRun.h"

namespace {

using scenario::Checkpoint;
using scenario::Shown;

using scenario::Field;

// One window announces different features (TutorialWalkTest meets the quests in it), so finding it
// open is not enough: its title or icon has to be checked too.
constexpr const char* kPopup = "Canvas/HalfPages/UnlockTourItemWindow";

std::string Text(const nlohmann::json& dump, const std::string& path) {
    return Field(dump, path, "text");
}
std::string Sprite(const nlohmann::json& dump, const std::string& path) {
    return Field(dump, path, "sprite");
}

// This is the step the tutorial now stands at, so once a step's action is done it is one above the
// step named in the checkpoint's label: "the exchange button (step 31)" expects 32. A missing key
// reads as 0, which no expectation here accepts.
int Step(const nlohmann::json& dump) {
    return dump["state"]["TutorialManager"].value("currentTutorialId", 0);
}

// A missing key reads as 0, which the ASSERT_GT after the first test's loop rejects.
double Income(const nlohmann::json& dump) {
    return dump["state"]["RacePathManager"].value("incomePerSec", 0.0);
}

// The fallback is -1 because 0 is a real reading: the player has no gold before the exchange, and
// a missing key must not pass for that.
double Gold(const nlohmann::json& dump) {
    return dump["state"]["GoldManager"].value("quantity", -1.0);
}

constexpr const char* kExchange = "Canvas/HalfPages/CurrencyExchangeWindow";
// The last name in the path is also the id that OthersShopManager gives in its order, so both
// speak of the same rung.
constexpr const char* kEarningItem = "Canvas/FullPages/ShopWindow/Box/UpgradeShop/Items/Content/EarningItem0";

// Level 10's tour: the guide speaks of gold and the exchange button appears; the pointers open
// the exchange page, exchange one gold for 10,000 coins and close it; then the shop, its upgrades
// tab, the first race-earning rung bought with that gold (every lap pays 5 % more) and the shop's
// close, after which the congratulation page names the rung.
TEST(TutorialShopTourTest, TheExchangeAndShopTourBuysTheFirstEarningRungWithExchangedGold) {
    // Taps come three seconds apart and a checkpoint follows its tap by two: the tap at 10 is
    // judged at 12, before the next one at 13. The ButtonHandler path stays the same throughout,
    // so what a tap does depends on the step reached, and one tap without effect would put the
    // rest of the tour a step behind.
    const std::string script =
        "7 tap Canvas/Tutorial/DriverPack\n"
        "10 tap Canvas/Tutorial/ButtonHandler\n"
        "13 tap Canvas/Tutorial/ButtonHandler\n"
        "16 tap Canvas/Tutorial/ButtonHandler\n"
        "19 tap Canvas/Tutorial/ButtonHandler\n"
        "22 tap Canvas/Tutorial/ButtonHandler\n"
        "25 tap Canvas/Tutorial/ButtonHandler\n"
        "28 tap Canvas/Tutorial/ButtonHandler\n";
    // Kept outside the loop because the 5 % comparison needs readings from two separate runs. The
    // keys come from the same literals as the lookups below, so finding 24 and 27 is exact
    // although they are doubles.
    std::map<double, double> income;
    const std::vector<Checkpoint> tour = {
        {6, "the guide's word on gold (step 30)",
         [](const nlohmann::json& dump) {
             EXPECT_EQ(Step(dump), 30);
             EXPECT_EQ(Text(dump, "Canvas/Tutorial/DriverPack/JustinBox/JustinText"),
                       "You can buy gold with your coins now. Gold pays for upgrades that stay with you.");
             EXPECT_TRUE(Shown(dump, "Canvas/TopBar/TopStatistic/ExchangeButton"));
         }},
        {12, "the exchange button (step 31)",
         [](const nlohmann::json& dump) {
             // Two taps lie behind this number: the one at 7 takes the guide's words (30 to 31),
             // the one at 10 presses the exchange button (31 to 32).
             EXPECT_EQ(Step(dump), 32);
             // A failed ASSERT leaves this lambda alone: the page's texts are not read, but the
             // loop still goes on to the next checkpoint.
             ASSERT_TRUE(Shown(dump, kExchange));
             EXPECT_EQ(Text(dump, std::string(kExchange) + "/Box/ExchangeRate"), "(10000");
             EXPECT_EQ(Text(dump, std::string(kExchange) + "/Box/CoinNeeded"), "10,000");
             EXPECT_EQ(Gold(dump), 0);
         }},
        {15, "the exchange control (step 32)",
         [](const nlohmann::json& dump) {
             EXPECT_EQ(Step(dump), 33);
             EXPECT_EQ(Gold(dump), 1);
             // The comparison is exact: 90,000 left after paying 10,000 means 100,000 before the
             // tap, and any other change to the quantity by this second fails it.
             EXPECT_EQ(dump["state"]["CoinManager"].value("quantity", 0.0), 90000);
             EXPECT_EQ(Text(dump, "Canvas/TopBar/TopStatistic/Gold"), "1");
         }},
        {18, "the exchange page's close (step 33)",
         [](const nlohmann::json& dump) {
             EXPECT_EQ(Step(dump), 34);
             EXPECT_FALSE(Shown(dump, kExchange));
         }},
        {21, "the shop button (step 34)",
         [](const nlohmann::json& dump) {
             EXPECT_EQ(Step(dump), 35);
             EXPECT_TRUE(Shown(dump, "Canvas/FullPages/ShopWindow"));
         }},
        {24, "the upgrades tab (step 35)",
         [](const nlohmann::json& dump) {
             EXPECT_EQ(Step(dump), 36);
             EXPECT_TRUE(Shown(dump, "Canvas/FullPages/ShopWindow/Box/UpgradeShop"));
             const nlohmann::json order = dump["state"]["OthersShopManager"]["order"];
             // The size is asserted before the entries are read, because indexing a const JSON
             // array past its end is undefined.
             ASSERT_EQ(order.size(), 20u);
             EXPECT_EQ(order[0], "EarningItem0");
             EXPECT_EQ(order[1], "DiscountItem0");
             EXPECT_EQ(Text(dump, std::string(kEarningItem) + "/BuyButton/Price"), "1");
             // -1 stands for no rung owned and 0 for the first one. The fallback is 0 here and -1
             // at the next checkpoint, so a missing key fails both times.
             EXPECT_EQ(dump["state"]["RaceEarningIncreaseRepository"].value("lastIsOwnedIndex", 0), -1);
         }},
        {27, "the first earning rung (step 36)",
         [](const nlohmann::json& dump) {
             EXPECT_EQ(Step(dump), 37);
             EXPECT_EQ(Gold(dump), 0) << "the rung took the exchanged gold";
             EXPECT_EQ(dump["state"]["RaceEarningIncreaseRepository"].value("lastIsOwnedIndex", -1), 0);
             EXPECT_EQ(Text(dump, std::string(kEarningItem) + "/BuyButton/Price"), "OWNED!");
             // The bought rung gives up the head of the list to the next one, while its own node
             // stays in the shop and reads OWNED!.
             EXPECT_EQ(dump["state"]["OthersShopManager"]["order"][0], "EarningItem1");
         }},
        {30, "the shop's close (step 37)",
         [](const nlohmann::json& dump) {
             EXPECT_EQ(Step(dump), 38);
             EXPECT_FALSE(Shown(dump, "Canvas/FullPages/ShopWindow"));
             ASSERT_TRUE(Shown(dump, "Canvas/CongratulationPage"));
             EXPECT_EQ(Text(dump, "Canvas/CongratulationPage/Picture/BonusText"), "Planes earnings Increase 5%");
         }},
    };
    for (const Checkpoint& at : tour) {
        SCOPED_TRACE(at.after);
        scenario::ScenarioRun run;
        // The cars map goes from slot to plane level, and racing puts slot 1's level 10 plane on
        // the track; the income comparison needs that plane to be earning. Starting at step 30
        // with level index 10 already reached spares the tour a merge and a level-up page.
        run.Seed({.levelIndex = 10,
                  .lastFreeCar = 12,
                  .cars = R"({"1":10,"2":11})",
                  .racing = R"({"1":true})",
                  .tutorialStep = 30});
        auto played = run.Play(at.seconds, script);
        ASSERT_EQ(played.exitCode, 0) << played.err;
        const nlohmann::json dump = run.Dump();
        at.expect(dump);
        income[at.seconds] = Income(dump);
        if (at.seconds == 30) {
            EXPECT_EQ(run.Saved(ENUM_prefsKeys::EarningIncrease), "0") << "saved at the quit";
        }
    }
    // Without this check, two readings of 0 would satisfy the comparison below.
    ASSERT_GT(income[24], 0);
    // The rung is bought at 25, between the two readings. An income of 200 at 24, for example, has
    // to be 210 at 27, give or take 1.
    EXPECT_NEAR(income[27], income[24] * 1.05, 1) << "the racing plane earns 5 % more a lap";
}

// Level 16's tour: the boosters' popup, then the shop button and the shop's boosters tab, and the
// tutorial's last words.
TEST(TutorialShopTourTest, TheBoostersTourOpensTheShopOnItsBoostersTab) {
    // The drag merges the two level 12 planes and brings level 16, Collect closes the level-up
    // page that follows, and OK closes the boosters' popup. The tutorial's own pointer is needed
    // from 17 on.
    const std::string script =
        "7 drag ParkingLot8/Slot2 ParkingLot8/Slot1\n"
        "10 tap Canvas/FullPages/LevelUpPage/Box/Collect\n"
        "14 tap Canvas/HalfPages/UnlockTourItemWindow/Box/OK\n"
        "17 tap Canvas/Tutorial/ButtonHandler\n"
        "20 tap Canvas/Tutorial/ButtonHandler\n"
        "23 tap Canvas/Tutorial/DriverPack\n";
    const std::vector<Checkpoint> tour = {
        {13, "level 16",
         [](const nlohmann::json& dump) {
             EXPECT_EQ(dump["state"]["LevelManager"].value("currentLevel", 0), 16);
             EXPECT_EQ(Step(dump), 40);
             ASSERT_TRUE(Shown(dump, kPopup)) << "the boosters' popup";
             EXPECT_EQ(Text(dump, std::string(kPopup) + "/Box/Title"), "BOOSTER UNLOCKED!");
             EXPECT_EQ(Sprite(dump, std::string(kPopup) + "/Box/Icon"), "unlock_booster");
             EXPECT_FALSE(Shown(dump, "Canvas/Tutorial/DriverPack"));
             EXPECT_FALSE(Shown(dump, "Canvas/Tutorial/Blocker"));
             const nlohmann::json& tutorial = dump["state"]["TutorialManager"];
             // The lock is on although neither the guide nor the blocker shows: during this step
             // the popup alone stands before the player.
             EXPECT_TRUE(tutorial.value("lockObject", false));
             EXPECT_EQ(tutorial["fourItemsUnlocked"][3], true) << "the boosters' explanation is due";
         }},
        {16, "the boosters' popup (step 40)",
         [](const nlohmann::json& dump) {
             EXPECT_FALSE(Shown(dump, kPopup));
             EXPECT_EQ(Step(dump), 41);
             EXPECT_TRUE(Shown(dump, "Canvas/Tutorial/ButtonHandler"));
         }},
        {19, "the shop button (step 41)",
         [](const nlohmann::json& dump) {
             EXPECT_EQ(Step(dump), 42);
             EXPECT_TRUE(Shown(dump, "Canvas/FullPages/ShopWindow"));
         }},
        {22, "the boosters tab (step 42)",
         [](const nlohmann::json& dump) {
             EXPECT_EQ(Step(dump), 43);
             EXPECT_TRUE(Shown(dump, "Canvas/FullPages/ShopWindow/Box/BoostShop"));
         }},
        {26, "the last words (step 43)",
         [](const nlohmann::json& dump) {
             EXPECT_EQ(Step(dump), 44) << "the rescue mission's text, which only its mini-game shows";
             EXPECT_FALSE(Shown(dump, "Canvas/Tutorial/DriverPack"));
             EXPECT_FALSE(dump["state"]["TutorialManager"].value("lockObject", true));
         }},
    };
    for (const Checkpoint& at : tour) {
        SCOPED_TRACE(at.after);
        scenario::ScenarioRun run;
        // Level index 15 with 3960 experience is close enough to the next level for one merge to
        // finish it. That merge makes a level 13 plane, which lastFreeCar already covers, so no
        // new plane is unlocked on the way.
        run.Seed({.levelIndex = 15,
                  .xp = "3960",
                  .lastFreeCar = 13,
                  .cars = R"({"1":12,"2":12})",
                  .tutorialStep = 40});
        auto played = run.Play(at.seconds, script);
        ASSERT_EQ(played.exitCode, 0) << played.err;
        at.expect(run.Dump());
    }
}

// A player past level index 17 whose boosters were never explained: the first open of the shop's
// boosters tab gives the explanation once, in the guide's words of the boosters' step, and the
// tutorial stays where it was when the panel closes; the next open says nothing.
TEST(TutorialShopTourTest, TheBoostersTabExplainsItselfAtItsFirstOpen) {
    // The panel opens with the tab at 9 and is tapped away at 11. Going to the planes tab at 13
    // makes the tap at 14 a real second opening of the boosters tab, which the checkpoint at 15
    // judges.
    const std::string script =
        "8 tap Canvas/ShopButton\n"
        "9 tap Canvas/FullPages/ShopWindow/Box/Tabs/Boosters\n"
        "11 tap Canvas/Tutorial/DriverPack\n"
        "13 tap Canvas/FullPages/ShopWindow/Box/Tabs/Planes\n"
        "14 tap Canvas/FullPages/ShopWindow/Box/Tabs/Boosters\n";
    const std::vector<Checkpoint> opens = {
        {10, "the first open of the boosters tab",
         [](const nlohmann::json& dump) {
             EXPECT_TRUE(Shown(dump, "Canvas/FullPages/ShopWindow/Box/BoostShop"));
             ASSERT_TRUE(Shown(dump, "Canvas/Tutorial/DriverPack"));
             EXPECT_EQ(Text(dump, "Canvas/Tutorial/DriverPack/JustinBox/JustinText"),
                       "Boosters are open! Use them to earn even faster.");
             EXPECT_TRUE(dump["state"]["TourElementHandler"].value("unlockedItemState", false));
         }},
        {15, "the panel closed and the tab opened again",
         [](const nlohmann::json& dump) {
             EXPECT_TRUE(Shown(dump, "Canvas/FullPages/ShopWindow/Box/BoostShop"));
             EXPECT_FALSE(Shown(dump, "Canvas/Tutorial/DriverPack")) << "explained once";
             EXPECT_EQ(Step(dump), 44) << "the finished tutorial did not move";
         }},
    };
    for (const Checkpoint& at : opens) {
        SCOPED_TRACE(at.after);
        scenario::ScenarioRun run;
        run.Seed({.levelIndex = 17, .lastFreeCar = 20, .cars = R"({"1":16,"2":15})"});
        // "1" marks the explanation as still due; showing it turns the stored value into "0".
        run.SeedValues({{ToString(ENUM_prefsKeys::boosterTutorialState), "1"}});
        auto played = run.Play(at.seconds, script);
        ASSERT_EQ(played.exitCode, 0) << played.err;
        at.expect(run.Dump());
        EXPECT_TRUE(scenario::ScriptWarnings(played.err).empty()) << played.err;
        // This also holds for the run that ends at 10 with the panel still open, so the flag has
        // to be spent when the explanation appears, not when it is closed.
        EXPECT_EQ(run.Saved(ENUM_prefsKeys::boosterTutorialState), "0");
    }
}

}  // namespace
