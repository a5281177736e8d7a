/*
 * Walks the tutorial from a fresh install through its level-gated steps, and on to the
 * announcements that lead into the rescue game and the quiz. For a checkpoint a new run is seeded,
 * the script is played from its start up to that second, and a lambda judges the dump, so a late
 * checkpoint repeats what the earlier ones did. Tests that cross a level seed the level below with
 * experience for a merge to complete; the others start on the level itself, at the step they
 * examine. Several tests also compare the saved tutorial step with the one in the dump.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/scenarios/ScenarioRun.h"

namespace {

using scenario::Checkpoint;
using scenario::Field;
using scenario::Shown;

using scenario::Board;

// The step the tutorial stands at now, which may still be waiting for its level. A missing key
// gives 0, a number that no checkpoint expects.
int Step(const nlohmann::json& dump) {
    return dump["state"]["TutorialManager"].value("currentTutorialId", 0);
}

// The fallback is -1 because 0 diamonds is an expected reading after the boost is paid for.
double Diamonds(const nlohmann::json& dump) {
    return dump["state"]["DiamondManager"].value("quantity", -1.0);
}

// A fresh install followed through the tutorial's prompts, from the welcome through the speed
// tour and its reward: the steps move on only when their action is done, and each leaves what the
// step promised (the purchases, the merges, the race, the speed page, the boost, the diamonds).
TEST(TutorialWalkTest, ANewPlayerFollowsThePromptsThroughTheSpeedTourAndItsReward) {
    // The script is fetched by name. Its seconds and the checkpoint seconds below form one
    // timetable, so an action moved in the script has to stay on the same side of the checkpoint
    // that judges it.
    const std::string script = scenario::ScriptText("new_player_tutorial.txt");
    const std::vector<Checkpoint> walk = {
        {33, "the first race (step 8)",
         [](const nlohmann::json& dump) {
             EXPECT_EQ(Step(dump), 9);
             // The merged level 2 races from slot 1; two purchases at 2,000 and 2,140 were paid.
             EXPECT_EQ(scenario::RacingModel(dump), (Board{{1, 2}}));
             // The racing plane is checked twice, in the slot model and among the racer objects,
             // so a model that changed without its object following fails here.
             EXPECT_EQ(scenario::RacerObjects(dump), std::vector<int>{2});
             // The same agreement for the parked planes: the objects must match the slots in
             // position and level.
             EXPECT_EQ(scenario::ParkedObjects(dump), scenario::SlotModel(dump));
             // The two purchases come to 2,000 + 2,140 = 4,140, and 15,860 + 4,140 = 20,000, the
             // purse a new player had before them. Race income counted by this second would break
             // the equality.
             EXPECT_DOUBLE_EQ(dump["state"]["CoinManager"].value("quantity", 0.0), 15860);
         }},
        {49, "the box, the recall, the second merge and race (steps 9 to 13)",
         [](const nlohmann::json& dump) {
             EXPECT_EQ(Step(dump), 14) << "the level-2 tour waits for level 2";
             // Merging two level 2 planes gave the level 3 that now races from slot 1. The
             // parentheses around Board keep the macro from taking the comma inside the braces as
             // the start of another argument.
             EXPECT_EQ(scenario::RacingModel(dump), (Board{{1, 3}}));
             EXPECT_EQ(dump["state"]["CarRepository"].value("lastFreeCar", 0), 3);
             // Step 14 has been reached at level 1, so it is the level and not a missing action
             // that holds the tour back.
             EXPECT_EQ(dump["state"]["LevelManager"].value("currentLevel", 0), 1);
         }},
        {67, "merging on to level 2",
         [](const nlohmann::json& dump) {
             EXPECT_EQ(dump["state"]["LevelManager"].value("currentLevel", 0), 2);
             // The level-up page has to be closed before the tour speaks, so at this second the
             // page shows and the guide does not.
             EXPECT_TRUE(Shown(dump, "Canvas/FullPages/LevelUpPage"));
             EXPECT_FALSE(Shown(dump, "Canvas/Tutorial/DriverPack")) << "the tour waits for the page";
         }},
        {76, "the speed button (step 15)",
         [](const nlohmann::json& dump) {
             EXPECT_EQ(Step(dump), 16);
             EXPECT_TRUE(Shown(dump, "Canvas/HalfPages/SpeedXTwoWindow")) << "the tap opened the speed page";
             EXPECT_TRUE(Shown(dump, "Canvas/Tutorial/ButtonHandler"));
             // The diamonds go 3, 0, 3 over the coming checkpoints: there before the boost, spent
             // by it, and given back by the tour's reward.
             EXPECT_DOUBLE_EQ(Diamonds(dump), 3) << "the first boost is on the house";
         }},
        {79, "speeding up for diamonds (step 16)",
         [](const nlohmann::json& dump) {
             EXPECT_EQ(Step(dump), 17);
             const nlohmann::json& booster = dump["state"]["SpeedBoosterManager"];
             EXPECT_TRUE(booster.value("isTimerRunning", false));
             // The boost was bought after the checkpoint at 76, so about three seconds of it can
             // be gone by now. The range of 141 to 150 allows for that and still shows a boost
             // that has just begun; a missing key reads as 0 and fails.
             EXPECT_GT(booster.value("remainingTime", 0), 140);
             EXPECT_LE(booster.value("remainingTime", 0), 150);
             EXPECT_DOUBLE_EQ(Diamonds(dump), 0);
         }},
        {82, "closing the speed page (step 17)",
         [](const nlohmann::json& dump) {
             EXPECT_EQ(Step(dump), 18);
             EXPECT_FALSE(Shown(dump, "Canvas/HalfPages/SpeedXTwoWindow"));
             EXPECT_TRUE(Shown(dump, "Canvas/CongratulationPage")) << "the tour's reward is offered";
             // The step has already advanced to 18, but its words are held back while the reward
             // page is open.
             EXPECT_FALSE(Shown(dump, "Canvas/Tutorial/DriverPack")) << "step 18 waits for the reward";
         }},
        {89, "claiming the reward and the guide's word on it (step 18)",
         [](const nlohmann::json& dump) {
             EXPECT_DOUBLE_EQ(Diamonds(dump), 3) << "the 3 diamonds arrived";
             EXPECT_FALSE(Shown(dump, "Canvas/CongratulationPage"));
             EXPECT_EQ(Step(dump), 19) << "the lucky spin's step waits for level 3";
             const nlohmann::json& tutorial = dump["state"]["TutorialManager"];
             // The fallback is true, the opposite of what is expected, so a missing key counts as
             // a failure and not as an unlocked board.
             EXPECT_FALSE(tutorial.value("lockObject", true)) << "the board is the player's again";
             EXPECT_FALSE(Shown(dump, "Canvas/Tutorial/Blocker"));
             EXPECT_TRUE(dump["state"]["EventHandleManager"].value("activeMouse", false));
         }},
    };
    for (const Checkpoint& at : walk) {
        // The label is added to failures reported from inside the lambda as well, which tells
        // apart checkpoints that check the same thing.
        SCOPED_TRACE(at.after);
        // No Seed call here: the run has to begin as a fresh install, with the game's own starting
        // purse and step.
        scenario::ScenarioRun run;
        auto played = run.Play(at.seconds, script);
        // A run that ended badly stops the whole test here, before its dump is read, and prints
        // its error output.
        ASSERT_EQ(played.exitCode, 0) << played.err;
        const nlohmann::json dump = run.Dump();
        at.expect(dump);
        // The step reached is what the quit saved.
        EXPECT_EQ(run.Saved(ENUM_prefsKeys::CurrentTutorialState), std::to_string(Step(dump)));
    }
}

// A returning player's start: a second after it the unlock popup's restore marks the feature
// explanations the level has reached, without showing the window or changing its title.
TEST(TutorialWalkTest, TheStartMarksTheExplanationsTheLevelHasReached) {
    // A seeded level index and the flags expected in fourItemsUnlocked after the start.
    struct Case {
        int levelIndex;
        std::vector<bool> items;
    };
    // The flags add up with the level: index 1 is set at 10, index 2 by 13 and index 3 by 17,
    // while 0, 4 and 5 stay unset in these cases. Just the first border is tested from both sides,
    // with 9 and 10. The whole vector is compared, so a list of another length fails too.
    const std::vector<Case> cases = {
        {9, {false, false, false, false, false, false}},
        {10, {false, true, false, false, false, false}},
        {13, {false, true, true, false, false, false}},
        {17, {false, true, true, true, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levelIndex);
        scenario::ScenarioRun run;
        run.Seed({.levelIndex = c.levelIndex, .lastFreeCar = c.levelIndex + 2, .cars = R"({"1":3})"});
        // No script is passed: the marks have to come from the start alone, and eight seconds
        // leave time for the restore that runs a second in.
        auto played = run.Play(8);
        ASSERT_EQ(played.exitCode, 0) << played.err;
        const nlohmann::json dump = run.Dump();
        EXPECT_EQ(dump["state"]["TutorialManager"]["fourItemsUnlocked"].get<std::vector<bool>>(), c.items);
        EXPECT_FALSE(Shown(dump, "Canvas/HalfPages/UnlockTourItemWindow"));
        // The popup's title is replaced when a feature is announced, for instance by "New
        // Adventure Unlocked" for the rescue game. Still reading "New Feature" shows that the
        // restore announced nothing.
        EXPECT_EQ(dump["state"]["UnlockedIemGuiController"].value("title", ""), "New Feature");
    }
}

// Nothing of the tutorial is on screen: no text, pointer, hint, skip control or dimming. The
// board is the player's, so an idle player may see the idle hint's hand, and only that.
void ExpectTutorialLayerClear(const nlohmann::json& dump) {
    const nlohmann::json* layer = scenario::FindNode(dump, "Canvas/Tutorial");
    // A failure here leaves this helper but not the lambda that called it, whose remaining checks
    // still run.
    ASSERT_NE(layer, nullptr);
    // The exception for the hint depends on the hint reporting itself active. With isActive false
    // or missing, a visible Pointer or IdleHand fails like any other child.
    const bool hintShows = dump["state"]["InGameTutorial"].value("isActive", false);
    for (const nlohmann::json& child : (*layer)["children"]) {
        const std::string name = child["name"];
        if (hintShows && (name == "Pointer" || name == "IdleHand")) continue;
        EXPECT_FALSE(child["activeInHierarchy"].get<bool>()) << name;
    }
}

// Level 3 opens the lucky spin's announcement and the UFO's tour (steps 19 to 22), each waiting
// for its action: the announcement's tap, the guide's words that send the first UFO, the tap on
// the hovering UFO and its page's free claim. The bonus is paid once, one UFO countdown runs,
// the walk stops at the daily-reward text that waits for level 6, and the board is the player's.
TEST(TutorialWalkTest, LevelThreeWalksTheLuckySpinAndTheUfoTour) {
    // The tour's taps are in the named script. The checkpoints at 11, 16, 18 and 24 stop between
    // them, so changing the script's seconds means checking these four.
    const std::string script = scenario::ScriptText("lucky_spin_and_ufo_tour.txt");
    const std::vector<Checkpoint> walk = {
        {11, "the level-up page closed (step 19)",
         [](const nlohmann::json& dump) {
             EXPECT_EQ(Step(dump), 19);
             // The step is already 19 here, and the open announcement is what keeps it from moving
             // on.
             EXPECT_TRUE(Shown(dump, "Canvas/HalfPages/UnlockTourItemWindow")) << "the announcement waits";
         }},
        {16, "the guide's words sent the UFO (steps 20 and 21)",
         [](const nlohmann::json& dump) {
             EXPECT_EQ(Step(dump), 21);
             EXPECT_TRUE(Shown(dump, "Canvas/HudButtons/LuckySpinButton")) << "the announcement revealed it";
             // The count of UFOs made, together with the visible object, shows that the guide's
             // words sent one UFO and not several.
             EXPECT_EQ(dump["state"]["UfoManager"]["ufosMade"], 1);
             EXPECT_TRUE(Shown(dump, "Playfield/ParentsRepository/Ufo/UfoObject"));
             EXPECT_TRUE(dump["state"]["TourElementHandler"].value("pointing", false));
         }},
        {18, "the tap on the UFO (step 21)",
         [](const nlohmann::json& dump) {
             EXPECT_EQ(Step(dump), 22);
             EXPECT_TRUE(Shown(dump, "Canvas/FullPages/UfoWindow/Frame/Box/FreeButton"));
             // The tutorial's UFO offers its free button in place of the video one; a page with
             // both would let the player leave the guided path.
             EXPECT_FALSE(Shown(dump, "Canvas/FullPages/UfoWindow/Frame/Box/VideoButton"));
             EXPECT_TRUE(Shown(dump, "Canvas/Tutorial/ButtonHandler"));
         }},
        {24, "the free claim and the merge after it (step 22)",
         [](const nlohmann::json& dump) {
             const nlohmann::json& state = dump["state"];
             EXPECT_EQ(state["LevelManager"].value("currentLevel", 0), 3);
             EXPECT_EQ(Step(dump), 23);
             EXPECT_FALSE(state["TutorialManager"].value("lockObject", true));
             ExpectTutorialLayerClear(dump);
             EXPECT_FALSE(Shown(dump, "Canvas/FullPages/UfoWindow"));
             EXPECT_TRUE(state["EventHandleManager"].value("activeMouse", false));
             const nlohmann::json& ufo = state["UfoManager"];
             // One claim must be counted even though the run goes on after it, so a bonus paid a
             // second time would show here.
             EXPECT_EQ(ufo["claims"], 1);
             EXPECT_TRUE(ufo["countdownRunning"].get<bool>());
             // A lower bound instead of an exact second, because the countdown keeps running
             // between the claim and the dump.
             EXPECT_GE(ufo["remainingTime"].get<int>(), 54);
             // The UFO may bring either of two bonuses, and the test accepts both. With 56, the
             // earning booster must be running, with getBy at 2 and more than 110 seconds left;
             // anything else has to be 32, so a third value fails.
             if (ufo["luckyBonus"] == 56) {
                 EXPECT_EQ(state["EarningBoosterManager"]["getBy"], 2);
                 EXPECT_GT(state["EarningBoosterManager"]["remainingTime"].get<int>(), 110);
             } else {
                 EXPECT_EQ(ufo["luckyBonus"], 32);
             }
             EXPECT_DOUBLE_EQ(Diamonds(dump), 0) << "the tutorial's UFO is free";
             const scenario::Board board = scenario::SlotModel(dump);
             // The pair is slot and plane level: the level 1 planes seeded in slots 3 and 4 have
             // become a level 2 in slot 3. The rest of the board is left open, since earlier
             // merges change it.
             EXPECT_NE(std::find(board.begin(), board.end(), std::make_pair(3, 2)), board.end())
                 << "the merge after the tour worked: " << state["ParkingLotManager"];
         }},
    };
    for (const Checkpoint& at : walk) {
        SCOPED_TRACE(at.after);
        scenario::ScenarioRun run;
        // The start is one level short of the tour, at step 19. The four planes give two possible
        // merges, 2 with 2 and 1 with 1, and the second pair is the one the last checkpoint looks
        // for.
        run.Seed({.levelIndex = 2, .xp = "84", .cars = R"({"1":2,"2":2,"3":1,"4":1})", .tutorialStep = 19});
        auto played = run.Play(at.seconds, script);
        ASSERT_EQ(played.exitCode, 0) << played.err;
        const nlohmann::json dump = run.Dump();
        at.expect(dump);
        // Compared in each of the four runs, so progress has to be saved at whatever step the
        // player quits, not just at the end of the tour.
        EXPECT_EQ(run.Saved(ENUM_prefsKeys::CurrentTutorialState), std::to_string(Step(dump)));
    }
}

// Reaching level 9 brings the quests' step: the guide's word on quests with the quest button
// shown, and the button opens the quest window with its lists.
TEST(TutorialWalkTest, TheQuestStepRevealsTheQuestButtonThatOpensTheQuestWindow) {
    const std::string script = scenario::ScriptText("quest_unlock_step.txt");
    const std::vector<Checkpoint> walk = {
        {9, "the merge to level 9",
         [](const nlohmann::json& dump) {
             // The level is already 9 here, which shows that reaching it is not what reveals the
             // quest button: the step does that, after the level-up page.
             EXPECT_EQ(dump["state"]["LevelManager"].value("currentLevel", 0), 9);
             EXPECT_FALSE(Shown(dump, "Canvas/HudButtons/QuestButton")) << "quests are not open yet";
         }},
        {13, "the quests' step (29)",
         [](const nlohmann::json& dump) {
             EXPECT_EQ(Step(dump), 29);
             const std::string page = "Canvas/HalfPages/UnlockTourItemWindow/Box";
             // The page is asserted first, so that its title, body and icon are not looked up when
             // the window never opened.
             ASSERT_TRUE(Shown(dump, page));
             EXPECT_EQ(scenario::FindNode(dump, page + "/Title")->value("text", ""), "QUEST UNLOCKED!");
             EXPECT_EQ(scenario::FindNode(dump, page + "/Body")->value("text", ""),
                       "Quests are open! Finish them for extra rewards.")
                 << "the popup says the step's words";
             EXPECT_EQ(scenario::FindNode(dump, page + "/Icon")->value("sprite", ""), "hud_quest")
                 << "the page shows the quest button's picture";
             // The button is on the HUD while the popup is still open, so it is ready by the time
             // the popup closes.
             EXPECT_TRUE(Shown(dump, "Canvas/HudButtons/QuestButton"));
         }},
        {17, "the quest button",
         [](const nlohmann::json& dump) {
             EXPECT_EQ(Step(dump), 30) << "the step went on";
             EXPECT_FALSE(Shown(dump, "Canvas/HalfPages/UnlockTourItemWindow"));
             EXPECT_TRUE(Shown(dump, "Canvas/FullPages/QuestWindows"));
             // Looking for one entry in each list shows that the lists were filled; an open window
             // with empty lists would fail.
             EXPECT_TRUE(Shown(dump, "Canvas/FullPages/QuestWindows/Box/DailyList/Content/DailyQuest_1"));
             EXPECT_TRUE(
                 Shown(dump, "Canvas/FullPages/QuestWindows/Box/AchievementsList/Content/GloryQuest"));
         }},
    };
    for (const Checkpoint& at : walk) {
        SCOPED_TRACE(at.after);
        scenario::ScenarioRun run;
        // Two level 9 planes on level index 8 supply the merge that ends the level. The plane it
        // makes is level 10, below the seeded lastFreeCar of 12, so no new plane is unlocked.
        run.Seed({.levelIndex = 8,
                  .xp = "1365",
                  .lastFreeCar = 12,
                  .cars = R"({"1":9,"2":9})",
                  .tutorialStep = 29});
        auto played = run.Play(at.seconds, script);
        ASSERT_EQ(played.exitCode, 0) << played.err;
        at.expect(run.Dump());
    }
}

// Reaching level 10 with the quests behind: the level-up page, then the guide's word on gold with
// the exchange button shown, whose pointer opens the exchange page (the tour's rest is in
// TutorialShopTourTest).
TEST(TutorialWalkTest, ReachingLevelTenStartsTheGoldExchangeTour) {
    // The checkpoints lie between these actions: 9 sees the merge of 7, 13 the Collect of 10, 16
    // the guide's tap of 14 and 19 the pointer's tap of 17.
    const std::string script =
        "7 drag ParkingLot8/Slot1 ParkingLot8/Slot2\n"
        "10 tap Canvas/FullPages/LevelUpPage/Box/Collect\n"
        "14 tap Canvas/Tutorial/DriverPack\n"
        "17 tap Canvas/Tutorial/ButtonHandler\n";
    const std::vector<Checkpoint> walk = {
        {9, "the merge to level 10",
         [](const nlohmann::json& dump) {
             EXPECT_EQ(dump["state"]["LevelManager"].value("currentLevel", 0), 10);
             // Level 10 is reached, yet the exchange button stays hidden until step 30 speaks of
             // it, four seconds later in this table.
             EXPECT_FALSE(Shown(dump, "Canvas/TopBar/TopStatistic/ExchangeButton")) << "not before its step";
             EXPECT_FALSE(Shown(dump, "Canvas/Tutorial/DriverPack")) << "the tour waits for the page";
         }},
        {13, "the guide's word on gold (step 30)",
         [](const nlohmann::json& dump) {
             EXPECT_EQ(Step(dump), 30);
             EXPECT_TRUE(Shown(dump, "Canvas/Tutorial/DriverPack"));
             EXPECT_TRUE(Shown(dump, "Canvas/TopBar/TopStatistic/ExchangeButton"));
         }},
        {16, "the pointer on the exchange button (step 31)",
         [](const nlohmann::json& dump) {
             // Taking the guide's words moved the step from 30 to 31, and the pointer now stands
             // where the guide's panel was the thing to tap.
             EXPECT_EQ(Step(dump), 31);
             EXPECT_TRUE(Shown(dump, "Canvas/Tutorial/ButtonHandler"));
         }},
        {19, "the exchange page",
         [](const nlohmann::json& dump) {
             EXPECT_EQ(Step(dump), 32);
             EXPECT_TRUE(Shown(dump, "Canvas/HalfPages/CurrencyExchangeWindow"));
         }},
    };
    for (const Checkpoint& at : walk) {
        SCOPED_TRACE(at.after);
        scenario::ScenarioRun run;
        // Step 30 is seeded with the level still at 9, so the step is waiting and the merge to
        // level 10 is what sets it off.
        run.Seed({.levelIndex = 9,
                  .xp = "5000",
                  .lastFreeCar = 12,
                  .cars = R"({"1":10,"2":10})",
                  .tutorialStep = 30});
        auto played = run.Play(at.seconds, script);
        ASSERT_EQ(played.exitCode, 0) << played.err;
        at.expect(run.Dump());
    }
}

// The hand's whole picture stands on the phone's screen (1080 pixels wide), its fingertip on the
// control: on the left column's controls it points from their right.
void ExpectWholeHandOnScreen(const nlohmann::json& tour) {
    // Asserted before the read because the rectangle is fetched from const JSON, where a missing
    // key is undefined.
    ASSERT_TRUE(tour.contains("handRect")) << tour;
    const nlohmann::json& rect = tour["handRect"];
    EXPECT_GE(rect[0].get<float>(), 0) << rect;
    // Element 0 is the left edge and element 2 the width: a hand at 900 that is 200 wide would end
    // at 1100 and fail. Height is not checked, since the sides are where a hand on a HUD column
    // would leave the screen.
    EXPECT_LE(rect[0].get<float>() + rect[2].get<float>(), 1080) << rect;
    EXPECT_EQ(tour.value("handLook", ""), "fromRight");
}

// Level 6 (step 23): the guide's word on daily rewards; its tap brings the pointer onto the HUD's
// daily button (step 24), and the tap there opens the daily page, offline with its net page; the
// walk then waits for level 7.
TEST(TutorialWalkTest, LevelSixSpeaksOfDailyRewardsAndPointsAtTheDailyButton) {
    // Three checkpoints for two actions: the guide's words at 9, the pointer that follows them at
    // 12, and the page that the pointer's tap opens at 16.
    const std::string script = scenario::ScriptText("daily_tour.txt");
    const std::vector<Checkpoint> walk = {
        {9, "the guide's word on daily rewards (step 23)",
         [](const nlohmann::json& dump) {
             EXPECT_EQ(Step(dump), 23);
             EXPECT_TRUE(Shown(dump, "Canvas/Tutorial/DriverPack"));
             // The guide and the pointer take turns: the words show without the pointer here, and
             // the pointer without the words at the next checkpoint.
             EXPECT_FALSE(Shown(dump, "Canvas/Tutorial/ButtonHandler"));
             EXPECT_FALSE(Shown(dump, "Canvas/FullPages/DailyRewardsWindow"));
         }},
        {12, "the pointer on the daily button (step 24)",
         [](const nlohmann::json& dump) {
             EXPECT_EQ(Step(dump), 24);
             EXPECT_FALSE(Shown(dump, "Canvas/Tutorial/DriverPack"));
             EXPECT_TRUE(Shown(dump, "Canvas/Tutorial/ButtonHandler"));
             const nlohmann::json& tour = dump["state"]["TourElementHandler"];
             EXPECT_TRUE(tour.value("pointing", false));
             // The control under the hand is compared by name, since a pointer that is merely
             // visible could be standing on another button.
             EXPECT_EQ(tour.value("overControl", ""), "DailyButton");
             ExpectWholeHandOnScreen(tour);
             EXPECT_FALSE(Shown(dump, "Canvas/FullPages/DailyRewardsWindow"));
             // The pointer says what to do, and the step may be skipped.
             EXPECT_TRUE(Shown(dump, "Canvas/Tutorial/StepHint"));
             EXPECT_EQ(scenario::Field(dump, "Canvas/Tutorial/StepHint/HintText", "text"),
                       dump["state"]["TutorialManager"].value("description", "<none>"));
             EXPECT_TRUE(Shown(dump, "Canvas/Tutorial/SkipButton"));
         }},
        {16, "the tap opened the daily page (step 24 done)",
         [](const nlohmann::json& dump) {
             // The tap finished step 24, so the number moves to 25 at once although the level that
             // step needs is not reached.
             EXPECT_EQ(Step(dump), 25) << "the rank step waits for level 7";
             EXPECT_TRUE(Shown(dump, "Canvas/FullPages/DailyRewardsWindow"));
             EXPECT_TRUE(Shown(dump, "Canvas/FullPages/DailyRewardsWindow/Box/NetProblemPage"));
             EXPECT_FALSE(Shown(dump, "Canvas/Tutorial/ButtonHandler"));
             // The page opened without a connection, so it must not have granted a reward. The
             // fallback of -1 keeps a missing counter from passing as 0.
             EXPECT_EQ(dump["state"]["DailyRewardsManager"].value("claimsGranted", -1), 0);
         }},
    };
    for (const Checkpoint& at : walk) {
        SCOPED_TRACE(at.after);
        scenario::ScenarioRun run;
        // Level index 6 is seeded directly, with step 23 due, so the tour begins by itself without
        // a merge or a level-up page before it.
        run.Seed({.levelIndex = 6, .lastFreeCar = 7, .cars = R"({"1":6,"2":6})", .tutorialStep = 23});
        auto played = run.Play(at.seconds, script);
        ASSERT_EQ(played.exitCode, 0) << played.err;
        const nlohmann::json dump = run.Dump();
        at.expect(dump);
        EXPECT_EQ(run.Saved(ENUM_prefsKeys::CurrentTutorialState), std::to_string(Step(dump)));
    }
}

// Level 7 (step 25): the pointer stands on the HUD's rank control, and its tap opens the leaderboard
// page, here offline with its error page; the guide's word on ranks (step 26) follows, and its
// tap hands the board back with the walk waiting for level 8.
TEST(TutorialWalkTest, LevelSevenPointsAtTheRankControlAndOpensTheLeaderboard) {
    // The guide and the pointer come in the opposite order to the daily tour: the pointer first,
    // at 11, and the words once the page is open, at 14.
    const std::string script = scenario::ScriptText("rank_tour.txt");
    const std::vector<Checkpoint> walk = {
        {11, "the pointer on the rank control (step 25)",
         [](const nlohmann::json& dump) {
             EXPECT_EQ(Step(dump), 25);
             EXPECT_TRUE(dump["state"]["TourElementHandler"].value("pointing", false));
             EXPECT_EQ(dump["state"]["TourElementHandler"].value("overControl", ""), "RankButton");
             // Uses the same check as the daily button, because this control needs the hand turned
             // to its right side too.
             ExpectWholeHandOnScreen(dump["state"]["TourElementHandler"]);
             EXPECT_TRUE(Shown(dump, "Canvas/Tutorial/ButtonHandler"));
             EXPECT_TRUE(Shown(dump, "Canvas/HudButtons/RankButton"));
             EXPECT_FALSE(Shown(dump, "Canvas/FullPages/LeaderboardCombine"));
         }},
        {14, "the tap opened the leaderboard (step 26 speaks)",
         [](const nlohmann::json& dump) {
             EXPECT_EQ(Step(dump), 26);
             EXPECT_TRUE(Shown(dump, "Canvas/FullPages/LeaderboardCombine"));
             // The exact message shows that the page opened into its error state and is not still
             // waiting for an answer.
             EXPECT_EQ(dump["state"]["LeaderBoardHudManager"]["errorMessage"],
                       "Please connect to internet and try again later!");
             EXPECT_TRUE(Shown(dump, "Canvas/Tutorial/DriverPack"));
         }},
        {20, "the guide's word taken (step 26)",
         [](const nlohmann::json& dump) {
             // Step 27 is stored, but level 8 is missing, so the tutorial rests here and the lock
             // below has to be off.
             EXPECT_EQ(Step(dump), 27) << "the showroom's step waits for level 8";
             EXPECT_FALSE(Shown(dump, "Canvas/Tutorial/DriverPack"));
             EXPECT_FALSE(dump["state"]["TutorialManager"].value("lockObject", true));
             // The rank step's tap counts for the leaderboard tour: no second, wordless pointer.
             EXPECT_FALSE(dump["state"]["TourElementHandler"].value("pointing", true));
             EXPECT_FALSE(Shown(dump, "Canvas/Tutorial/ButtonHandler"));
         }},
    };
    for (const Checkpoint& at : walk) {
        SCOPED_TRACE(at.after);
        scenario::ScenarioRun run;
        // Two level 8 planes are on the board, but the test needs no merge from them: level index
        // 7 and step 25 are enough to begin.
        run.Seed({.levelIndex = 7, .lastFreeCar = 9, .cars = R"({"1":8,"2":8})", .tutorialStep = 25});
        auto played = run.Play(at.seconds, script);
        ASSERT_EQ(played.exitCode, 0) << played.err;
        const nlohmann::json dump = run.Dump();
        at.expect(dump);
        EXPECT_EQ(run.Saved(ENUM_prefsKeys::CurrentTutorialState), std::to_string(Step(dump)));
    }
}

// Level 8 (step 27): the pointer stands on the HUD's showroom button, and its tap opens the
// showroom page with its vehicles; the guide's word on the showroom (step 28) follows, and its tap
// hands the board back with the walk waiting for level 9.
TEST(TutorialWalkTest, LevelEightPointsAtTheShowroomButtonAndOpensTheShowroom) {
    // The same shape as the rank tour: pointer at 11, page and words at 14, board handed back at
    // 20.
    const std::string script = scenario::ScriptText("showroom_tour.txt");
    const std::vector<Checkpoint> walk = {
        {11, "the pointer on the showroom button (step 27)",
         [](const nlohmann::json& dump) {
             EXPECT_EQ(Step(dump), 27);
             EXPECT_TRUE(dump["state"]["TourElementHandler"].value("pointing", false));
             EXPECT_TRUE(Shown(dump, "Canvas/Tutorial/ButtonHandler"));
             EXPECT_TRUE(Shown(dump, "Canvas/HudOfferButtons/ExhibitionButton"));
             // The page must still be closed while the pointer waits, so that its opening at the
             // next checkpoint can be put down to the tap.
             EXPECT_FALSE(Shown(dump, "Canvas/FullPages/CarExhibitionPage"));
         }},
        {14, "the tap opened the showroom (step 28 speaks)",
         [](const nlohmann::json& dump) {
             EXPECT_EQ(Step(dump), 28);
             EXPECT_TRUE(Shown(dump, "Canvas/FullPages/CarExhibitionPage"));
             // The count shows that the page was filled with its vehicles when it opened and not
             // left as an empty frame.
             EXPECT_EQ(dump["state"]["CarExhibitionHandler"]["items"], 6);
             EXPECT_TRUE(Shown(dump, "Canvas/Tutorial/DriverPack"));
         }},
        {20, "the guide's word taken (step 28)",
         [](const nlohmann::json& dump) {
             EXPECT_EQ(Step(dump), 29) << "the quests' step waits for level 9";
             EXPECT_FALSE(Shown(dump, "Canvas/Tutorial/DriverPack"));
             EXPECT_FALSE(dump["state"]["TourElementHandler"].value("pointing", true));
             EXPECT_FALSE(Shown(dump, "Canvas/Tutorial/ButtonHandler"));
             // The button was the tour's target and must outlast it, unlike the pointer that stood
             // on it.
             EXPECT_TRUE(Shown(dump, "Canvas/HudOfferButtons/ExhibitionButton")) << "the button stays";
         }},
    };
    for (const Checkpoint& at : walk) {
        SCOPED_TRACE(at.after);
        scenario::ScenarioRun run;
        run.Seed({.levelIndex = 8, .lastFreeCar = 10, .cars = R"({"1":9,"2":9})", .tutorialStep = 27});
        auto played = run.Play(at.seconds, script);
        ASSERT_EQ(played.exitCode, 0) << played.err;
        const nlohmann::json dump = run.Dump();
        at.expect(dump);
        EXPECT_EQ(run.Saved(ENUM_prefsKeys::CurrentTutorialState), std::to_string(Step(dump)));
    }
}

// The rescue game keeps its guide under "Tutorial", apart from the main game's "TutorialManager"
// that Step reads. The result refers into the dump and copies nothing, so it is good for as long
// as the dump lives; in the lambdas that is the whole call.
const nlohmann::json& RescueGuide(const nlohmann::json& dump) {
    return dump["state"]["Tutorial"];
}

// Level index 12 opens the rescue game: over the level-up page its unlock popup shows at once, the
// guide's word on it (step 44) waits until both are closed, and the word's close puts the pointer
// on the HUD's rescue button, whose tap enters the game. There its own guide takes over: the start
// tip, the first level's walk-through, the first timer box's guide, and on a later start the tip
// alone.
TEST(TutorialWalkTest, LevelTwelveAnnouncesTheRescueGameAndItsGuidedTapEntersIt) {
    // Some checkpoints fall on half seconds to fit between closely spaced actions. The thirteen
    // runs add up to 402 played seconds, since every one starts again from the beginning.
    const std::string script = scenario::ScriptText("rescue_announcement.txt");
    const std::vector<Checkpoint> walk = {
        {9, "the merge to level index 12",
         [](const nlohmann::json& dump) {
             EXPECT_EQ(dump["state"]["LevelManager"].value("currentLevel", 0), 12);
             EXPECT_TRUE(Shown(dump, "Canvas/FullPages/LevelUpPage"));
             // Both pages are open together here, unlike the quest announcement, where the popup
             // is looked for after the level-up page.
             EXPECT_TRUE(Shown(dump, "Canvas/HalfPages/UnlockTourItemWindow")) << "the popup comes at once";
             EXPECT_EQ(dump["state"]["UnlockedIemGuiController"].value("title", ""),
                       "New Adventure Unlocked");
             EXPECT_TRUE(Shown(dump, "Canvas/HalfPages/UnlockTourItemWindow/Box/MiniGameButton"));
             // MiniGameUnlockGame goes from -1 once the popup has announced the game to 1 once the
             // guide has spoken of it at second 16. The fallback of 0 is neither, so a missing key
             // cannot match.
             EXPECT_EQ(dump["state"]["MiniSave"].value("MiniGameUnlockGame", 0), -1)
                 << "stored when announced";
             EXPECT_FALSE(Shown(dump, "Canvas/Tutorial/DriverPack"));
         }},
        {13, "the popup's Play and the level-up page's Collect",
         [](const nlohmann::json& dump) {
             EXPECT_FALSE(Shown(dump, "Canvas/HalfPages/UnlockTourItemWindow"));
             EXPECT_FALSE(Shown(dump, "Canvas/FullPages/LevelUpPage"));
             EXPECT_FALSE(Shown(dump, "Canvas/Tutorial/DriverPack")) << "a second of free screen first";
             EXPECT_FALSE(dump["state"]["MiniGameManager"].value("isInMiniGame", true))
                 << "Play only closes it";
         }},
        {16, "the guide's word on the rescue game (step 44)",
         [](const nlohmann::json& dump) {
             EXPECT_TRUE(Shown(dump, "Canvas/Tutorial/DriverPack"));
             // The number is read from TourElementHandler and not through Step: it tells which
             // words are on screen, while Step tells where the tutorial's own walk stands.
             EXPECT_EQ(dump["state"]["TourElementHandler"].value("tutorialId", 0), 44);
             EXPECT_EQ(dump["state"]["MiniSave"].value("MiniGameUnlockGame", 0), 1);
             // showNextMini is true while the guide's words are open and false once the pointer
             // has followed them at 18, so it marks the pointer as still to come.
             EXPECT_TRUE(dump["state"]["MiniGameManager"].value("showNextMini", false));
             EXPECT_TRUE(Shown(dump, "Canvas/HudOfferButtons/RescueButton/NewTag"));
         }},
        {18, "the pointer on the rescue button",
         [](const nlohmann::json& dump) {
             EXPECT_FALSE(Shown(dump, "Canvas/Tutorial/DriverPack"));
             EXPECT_TRUE(Shown(dump, "Canvas/Tutorial/ButtonHandler"));
             EXPECT_TRUE(dump["state"]["TourElementHandler"].value("pointing", false));
             EXPECT_FALSE(dump["state"]["MiniGameManager"].value("showNextMini", true));
         }},
        {21, "the guided tap",
         [](const nlohmann::json& dump) {
             EXPECT_TRUE(dump["state"]["MiniGameManager"].value("isInMiniGame", false));
             EXPECT_TRUE(Shown(dump, "MiniGame/MiniGameCanvas/Map")) << "it opens on its level map";
             // The first point being current is how the map looks before a level has been
             // finished.
             EXPECT_EQ(dump["state"]["Map"]["points"][0], "current");
             EXPECT_TRUE(Shown(dump, "MiniGame"));
             EXPECT_FALSE(Shown(dump, "Playfield"));
             EXPECT_FALSE(Shown(dump, "Canvas/HudOfferButtons/RescueButton/NewTag"))
                 << "entered: the badge goes";
             EXPECT_FALSE(Shown(dump, "Canvas/Tutorial/ButtonHandler"));
             // The whole layer is checked here, not just its pointer, because any part of it left
             // active would lie over the rescue game.
             EXPECT_FALSE(Shown(dump, "Canvas/Tutorial")) << "nothing of the guide over the rescue game";
         }},
        {23.5, "a locked point, then point 1",
         [](const nlohmann::json& dump) {
             // The message's text is read without asking whether it still shows, because the tap
             // on point 1 has followed the tap on the locked point by now.
             EXPECT_EQ(Field(dump, "Canvas/WarningMsg/Message", "text"), "Complete level 2 to play!");
             EXPECT_EQ(Field(dump, "MiniGame/MiniGameCanvas/StartGameWindow/Box/Title", "text"), "Level 1");
             EXPECT_TRUE(Shown(dump, "MiniGame/MiniGameCanvas/StartGameWindow/HandPopup"));
         }},
        {26.5, "the card's Play and both guide pages",
         [](const nlohmann::json& dump) {
             EXPECT_EQ(dump["state"]["Parking"]["state"], "Running");
             EXPECT_TRUE(Shown(dump, "MiniGame/MiniGameCanvas/Tutorial/Parent/ShowTop")) << "the start tip";
             // The braces build a list with one entry, so this compares the whole list of guides
             // shown, not just its first element.
             EXPECT_EQ(RescueGuide(dump)["shown"], nlohmann::json{"start"});
         }},
        {28.5, "the start tip and step A",
         [](const nlohmann::json& dump) {
             EXPECT_EQ(RescueGuide(dump)["text"], "We can merge same planes to rescue the captain!");
         }},
        {33.5, "the two merges and step D",
         [](const nlohmann::json& dump) {
             // The list is compared in order: the tip first, then the four parts of the
             // walk-through. A part that was skipped, repeated or shown early fails here.
             EXPECT_EQ(RescueGuide(dump)["shown"], (nlohmann::json{"start", "A", "B", "C", "D"}));
             EXPECT_FALSE(RescueGuide(dump)["isInTutorial"].get<bool>());
             // The flag is stored as 1 once the walk-through is over, and the later start at 59.5
             // depends on it to show the tip alone.
             EXPECT_EQ(RescueGuide(dump)["flags"]["gameEnter"], 1);
         }},
        {45.5, "play until the first timer box lands",
         [](const nlohmann::json& dump) {
             EXPECT_TRUE(RescueGuide(dump)["isInTutorial"].get<bool>());
             EXPECT_EQ(RescueGuide(dump)["text"],
                       "<color=green>Click</color> on green box to get extra time!");
             // The guide is open but its flag is still 0: the flag changes when the player taps,
             // as the next checkpoint shows, not when the guide appears.
             EXPECT_EQ(RescueGuide(dump)["flags"]["firstTimer"], 0);
         }},
        {47, "the timer guide's tap",
         [](const nlohmann::json& dump) {
             EXPECT_FALSE(RescueGuide(dump)["isInTutorial"].get<bool>());
             EXPECT_EQ(RescueGuide(dump)["flags"]["firstTimer"], 1);
             EXPECT_EQ(RescueGuide(dump)["shown"], (nlohmann::json{"start", "A", "B", "C", "D", "200"}))
                 << "each guide once";
             // The game must be running again once the guide is gone, so the tap has to end the
             // guide without ending the level.
             EXPECT_EQ(dump["state"]["Parking"]["state"], "Running");
         }},
        {59.5, "out, back in, and level 1 started again",
         [](const nlohmann::json& dump) {
             EXPECT_TRUE(RescueGuide(dump)["isInTutorial"].get<bool>());
             EXPECT_TRUE(Shown(dump, "MiniGame/MiniGameCanvas/Tutorial/Parent/ShowTop"));
         }},
        {61, "the start tip's tap",
         [](const nlohmann::json& dump) {
             EXPECT_FALSE(RescueGuide(dump)["isInTutorial"].get<bool>());
             // The list held six entries at second 47 and holds one now, so it starts afresh with
             // the level, while the stored flags keep the walk-through and the timer guide from
             // coming back.
             EXPECT_EQ(RescueGuide(dump)["shown"], nlohmann::json{"start"}) << "the start tip alone";
             EXPECT_EQ(dump["state"]["Parking"]["state"], "Running");
         }},
    };
    for (const Checkpoint& at : walk) {
        SCOPED_TRACE(at.after);
        scenario::ScenarioRun run;
        // Two level 12 planes with 911 experience bring level index 12 in one merge. The other
        // tests leave rescueAnnounced at its default; this one sets it to nullopt because the
        // announcement still has to happen.
        run.Seed({.levelIndex = 11,
                  .xp = "911",
                  .lastFreeCar = 13,
                  .cars = R"({"1":12,"2":12})",
                  .rescueAnnounced = std::nullopt});
        auto played = run.Play(at.seconds, script);
        ASSERT_EQ(played.exitCode, 0) << played.err;
        // The script is long and its later taps build on the earlier ones, so a warning about the
        // script fails the run even when the dump looks right.
        EXPECT_TRUE(scenario::ScriptWarnings(played.err).empty()) << played.err;
        at.expect(run.Dump());
    }
}

// Plane 7 opens the story quiz: the merge that unlocks it turns the quiz button live, the
// feature-unlocked window follows 2 s later, and once the windows are closed the hand stands on
// the button (element 21); its tap plays the splash into the quiz, the main game saved and hidden.
TEST(TutorialWalkTest, PlaneSevenAnnouncesTheQuizAndTheHandsTapEntersIt) {
    // The announcement is timed, so the first two checkpoints stand on either side of the
    // two-second pause: 8.5 before the window and 10.5 after it.
    const std::string script = scenario::ScriptText("quiz_announcement.txt");
    const std::vector<Checkpoint> walk = {
        {8.5, "the merge to plane 7",
         [](const nlohmann::json& dump) {
             EXPECT_EQ(dump["state"]["CarRepository"].value("lastFreeCar", 0), 7);
             // The button goes live with the merge itself, ahead of the window that announces it.
             EXPECT_EQ(dump["state"]["VuraDezMiniGameManager"]["button"], "live");
             EXPECT_FALSE(Shown(dump, "Canvas/HalfPages/UnlockTourItemWindow")) << "2 s after the check";
         }},
        {10.5, "the pause of the quiz's tutorial",
         [](const nlohmann::json& dump) {
             EXPECT_TRUE(Shown(dump, "Canvas/HalfPages/UnlockTourItemWindow"));
             EXPECT_EQ(dump["state"]["UnlockedIemGuiController"].value("title", ""), "Poor or Rich Unlocked");
             // Seeing the window does not count as having seen the tutorial: tutorialSeen is still
             // false here and turns true at 13, when the hand shows.
             EXPECT_FALSE(dump["state"]["VuraDezMiniGameManager"]["tutorialSeen"].get<bool>());
         }},
        {13, "the windows closed",
         [](const nlohmann::json& dump) {
             EXPECT_FALSE(Shown(dump, "Canvas/HalfPages/UnlockTourItemWindow"));
             EXPECT_TRUE(Shown(dump, "Canvas/Tutorial/ButtonHandler"));
             EXPECT_TRUE(dump["state"]["VuraDezMiniGameManager"]["tutorialSeen"].get<bool>())
                 << "stored when the hand shows";
         }},
        {16, "the hand's tap: the splash",
         [](const nlohmann::json& dump) {
             EXPECT_TRUE(Shown(dump, "QuizCanvas/MiniGamePanel/SplashIdleGame"));
             // The main game's playfield and top bar are both hidden while the splash plays, and
             // the playfield has to be back at the checkpoint at 24.
             EXPECT_FALSE(Shown(dump, "Playfield"));
             EXPECT_FALSE(Shown(dump, "Canvas/TopBar"));
             EXPECT_TRUE(dump["state"]["VuraDezMiniGameManager"]["InDuriRarForRank"].get<bool>());
             // The hand, its spotlight and its catcher go with the tap, under the quiz as well.
             EXPECT_FALSE(Shown(dump, "Canvas/Tutorial/ButtonHandler"));
             // The handler's own state is checked besides the visible node, since a pointer still
             // held as active could come back when the main game is shown again.
             EXPECT_FALSE(dump["state"]["TourElementHandler"]["pointing"].get<bool>());
             EXPECT_FALSE(dump["state"]["TourElementHandler"]["spotlight"].get<bool>());
         }},
        {19.5, "the quiz's main menu",
         [](const nlohmann::json& dump) {
             EXPECT_FALSE(Shown(dump, "QuizCanvas/MiniGamePanel/SplashIdleGame"));
             // The splash ends by itself, and the quiz must arrive at its menu without another tap
             // on the main game's hand.
             EXPECT_EQ(dump["state"]["UIManager"]["panel"], "mainMenu");
             EXPECT_FALSE(Shown(dump, "Canvas/Tutorial/ButtonHandler"));
             EXPECT_FALSE(dump["state"]["TourElementHandler"]["spotlight"].get<bool>());
         }},
        {24, "the close back to the main game",
         [](const nlohmann::json& dump) {
             EXPECT_TRUE(Shown(dump, "Playfield"));
             EXPECT_FALSE(Shown(dump, "QuizCanvas/MiniGamePanel"));
             EXPECT_FALSE(Shown(dump, "Canvas/Tutorial/ButtonHandler"))
                 << "the entry tutorial does not return";
             EXPECT_FALSE(dump["state"]["TourElementHandler"]["pointing"].get<bool>());
             EXPECT_FALSE(dump["state"]["TourElementHandler"]["spotlight"].get<bool>());
             // The seen flag stops a second showing and this one shows that the first has ended.
             // Both matter on the return, when the live button would otherwise be a target for the
             // hand again.
             EXPECT_FALSE(dump["state"]["VuraDezMiniGameManager"]["tutorialRunning"].get<bool>());
             EXPECT_EQ(dump["state"]["VuraDezMiniGameManager"]["button"], "live");
         }},
    };
    for (const Checkpoint& at : walk) {
        SCOPED_TRACE(at.after);
        scenario::ScenarioRun run;
        // Plane 6 is the highest unlocked, so merging the two level 6 planes unlocks 7, unlike the
        // other tests that seed lastFreeCar above their merge. quizTutorialSeen is set to false so
        // that the entry tutorial is still due.
        run.Seed({.levelIndex = 8, .lastFreeCar = 6, .cars = R"({"1":6,"2":6})", .quizTutorialSeen = false});
        auto played = run.Play(at.seconds, script);
        ASSERT_EQ(played.exitCode, 0) << played.err;
        EXPECT_TRUE(scenario::ScriptWarnings(played.err).empty()) << played.err;
        at.expect(run.Dump());
        // The whole main game was saved on the way in.
        if (at.seconds > 16) {
            // The seed holds 6 and the merge makes it 7, so a save from before the merge would
            // fail. The check is left out up to second 16, where the splash is still playing.
            EXPECT_EQ(run.Saved(ENUM_prefsKeys::LastFreeCar), "7");
        }
    }
}

}  // namespace
