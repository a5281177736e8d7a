#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/scenarios/ScenarioRun.h"

namespace {

using scenario::Checkpoint;
using scenario::Shown;

using scenario::Field;

constexpr const char* kPopup = "Canvas/HalfPages/UnlockTourItemWindow";

std::string Text(const nlohmann::json& dump, const std::string& path) {
    return Field(dump, path, "text");
}
std::string Sprite(const nlohmann::json& dump, const std::string& path) {
    return Field(dump, path, "sprite");
}

int Step(const nlohmann::json& dump) {
    return dump["state"]["TutorialManager"].value("currentTutorialId", 0);
}

// Level 10's tour: the gold exchange is not in the game yet, so its text and its three pointers
// pass; the shop tour points at the shop button, the upgrades tab and the shop's close, and each
// tap does what the control does. The earning-upgrade item is not built yet and its step passes.
TEST(TutorialShopTourTest, TheShopTourOpensTheShopItsUpgradesTabAndClosesIt) {
    const std::string script =
        "7 tap Canvas/Tutorial/ButtonHandler\n"
        "10 tap Canvas/Tutorial/ButtonHandler\n"
        "13 tap Canvas/Tutorial/ButtonHandler\n"
        "16 tap Canvas/Tutorial/DriverPack\n";
    const std::vector<Checkpoint> tour = {
        {6, "the start at level 10",
         [](const nlohmann::json& dump) {
             EXPECT_EQ(Step(dump), 34) << "the exchange's steps 30 to 33 passed";
             EXPECT_TRUE(Shown(dump, "Canvas/ShopButton"));
             EXPECT_TRUE(Shown(dump, "Canvas/Tutorial/ButtonHandler"));
             EXPECT_FALSE(Shown(dump, "Canvas/FullPages/ShopWindow"));
         }},
        {9, "the shop button (step 34)",
         [](const nlohmann::json& dump) {
             EXPECT_EQ(Step(dump), 35);
             EXPECT_TRUE(Shown(dump, "Canvas/FullPages/ShopWindow"));
             EXPECT_FALSE(Shown(dump, "Canvas/FullPages/ShopWindow/Box/UpgradeShop"));
         }},
        {12, "the upgrades tab (step 35)",
         [](const nlohmann::json& dump) {
             EXPECT_EQ(Step(dump), 37) << "the earning-upgrade item's step passed";
             EXPECT_TRUE(Shown(dump, "Canvas/FullPages/ShopWindow/Box/UpgradeShop"));
         }},
        {15, "the shop's close (step 37)",
         [](const nlohmann::json& dump) {
             EXPECT_EQ(Step(dump), 38);
             EXPECT_FALSE(Shown(dump, "Canvas/FullPages/ShopWindow"));
             EXPECT_TRUE(Shown(dump, "Canvas/Tutorial/DriverPack"));
         }},
        {18, "the guide's word on upgrades (step 38)",
         [](const nlohmann::json& dump) {
             EXPECT_EQ(Step(dump), 39) << "the time warp's popup waits for level 11";
             EXPECT_FALSE(dump["state"]["TutorialManager"].value("lockObject", true));
             EXPECT_TRUE(dump["state"]["EventHandleManager"].value("activeMouse", false));
         }},
    };
    for (const Checkpoint& at : tour) {
        SCOPED_TRACE(at.after);
        scenario::ScenarioRun run;
        run.Seed({.levelIndex = 10, .lastFreeCar = 12, .cars = R"({"1":10,"2":11})", .tutorialStep = 30});
        auto played = run.Play(at.seconds, script);
        ASSERT_EQ(played.exitCode, 0) << played.err;
        at.expect(run.Dump());
    }
}

// Level 16's tour: the boosters' popup, then the shop button and the shop's boosters tab, and the
// tutorial's last words.
TEST(TutorialShopTourTest, TheBoostersTourOpensTheShopOnItsBoostersTab) {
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
        run.SeedValues({{ToString(ENUM_prefsKeys::boosterTutorialState), "1"}});
        auto played = run.Play(at.seconds, script);
        ASSERT_EQ(played.exitCode, 0) << played.err;
        at.expect(run.Dump());
        EXPECT_TRUE(scenario::ScriptWarnings(played.err).empty()) << played.err;
        EXPECT_EQ(run.Saved(ENUM_prefsKeys::boosterTutorialState), "0");
    }
}

}  // namespace
