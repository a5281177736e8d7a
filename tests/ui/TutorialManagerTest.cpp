/*
 * Drives a TutorialManager inside a TutorialScene and checks which step is current, what the
 * screen shows and what the preferences hold. The usual path is to build the scene, write
 * preferences or swap the step table, choose the current step, start a check, and advance scene
 * time so the coroutines can run before anything is read. The current id and tutorialMode are
 * separate pieces of state: the id is where the player stands, the mode is the step being
 * presented, with -1 when there is none. Several tests depend on a new scene having no saved step,
 * so preferences are written after the scene is built, or through its prepare hook when they must
 * precede its start.
 */
#include "ui/TutorialManager.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "backend/GooglePlayServiceManager.h"
#include "engine/core/Debug.h"
#include "engine/core/Resources.h"
#include "foundations/DevelopmentManager.h"
#include "foundations/ENUM_eventPrefsKeys.h"
#include "session/SplashManager.h"
#include "ui/CongratulatonManeger.h"
#include "ui/TutorialScene.h"

namespace {

using test::Step;
using test::TutorialScene;

// Guide types, passed as the second argument of Step. The number 3 has no name here because the
// guide type table uses it as the type that presents nothing.
constexpr int kText = 0, kHud = 1, kWorld = 2, kPopup = 4, kPass = 5, kHudAnyRace = 6;
// Passed as the third argument of Step, it makes the step's trigger number irrelevant: Step(3,
// kText, kAtFirstCheck, 99) is expected to show although no check carries 99.
constexpr int kAtFirstCheck = TutorialStep::kTriggerAtFirstCheck;

// The third option stays empty; tests that must act before the scene starts fill in Options
// themselves and set prepare.
TutorialScene::Options At(int level, ENUM_raceType race = ENUM_raceType::central) {
    return {level, race, {}};
}

// Call this between building the scene and LoadTutorialState, which is what reads the value.
void SaveStep(int id) {
    UplayerPrefs::SetInt(RaceKey(ENUM_prefsKeys::CurrentTutorialState), id);
}

// ---------------------------------------------------------------- loading the saved step

TEST(TutorialLoad, SavedStepsResumeAtTheStartOfTheirStretch) {
    struct Case {
        int saved, resumed;
    };
    // Inside a stretch, a saved step is moved to a point from which the stretch can be played
    // again. That can be backwards (16 to 14, 36 to 34) or forwards (17 to 18, 32 to 34). Steps
    // 23, 5, 38 and 44 resume as they are.
    const std::vector<Case> cases = {{16, 14}, {15, 14}, {17, 18}, {22, 20}, {21, 20}, {31, 30}, {32, 34},
                                     {36, 34}, {37, 38}, {23, 23}, {5, 5},   {38, 38}, {44, 44}};
    for (const Case& c : cases) {
        TutorialScene scene(At(10));
        SaveStep(c.saved);
        scene.tutorial->LoadTutorialState();
        EXPECT_EQ(scene.tutorial->GetCurrentTutorialId(), c.resumed) << "saved " << c.saved;
        // The id getter and the loaded state are checked separately, since a redirect that changed
        // one without the other would present a step that differs from the reported one.
        EXPECT_EQ(scene.tutorial->currentTutorialState->id, c.resumed);
    }
}

TEST(TutorialLoad, LevelDecidesWhereAFreshOrFarAheadPlayerStands) {
    struct Case {
        const char* name;
        int level;
        int saved;  // -1: nothing saved
        int current;
    };
    // Level 16 is the boundary, and it acts differently on the two kinds of player. Without a
    // saved step, 16 still starts at 1 and 17 is finished; with one, 16 already resumes at 44. A
    // stored 0 belongs to the first kind.
    const std::vector<Case> cases = {
        {"fresh at level 10 starts at step 1", 10, -1, 1},
        {"saved 0 counts as fresh", 5, 0, 1},
        {"fresh at level 16 still starts", 16, -1, 1},
        {"fresh above level 16 has no step: finished", 17, -1, TutorialManager::kFinishedTutorialId},
        {"a saved step at level 16 resumes at the last step", 16, 23, 44},
        {"a saved step far ahead resumes at the last step", 30, 5, 44},
    };
    for (const Case& c : cases) {
        TutorialScene scene(At(c.level));
        // For -1 the key is left unwritten, so the case covers an absent entry and not a stored
        // -1.
        if (c.saved != -1) SaveStep(c.saved);
        scene.tutorial->LoadTutorialState();
        EXPECT_EQ(scene.tutorial->GetCurrentTutorialId(), c.current) << c.name;
    }
}

TEST(TutorialLoad, EventRaceKeepsItsOwnStepAndTheTestSwitchForcesOne) {
    {
        TutorialScene scene(At(3, ENUM_raceType::space));
        // Both keys get different values, so reading the wrong one would give 9 where 4 is
        // expected.
        UplayerPrefs::SetInt(ToString(ENUM_prefsKeys::CurrentTutorialState), 9);
        UplayerPrefs::SetInt(ToString(ENUM_eventPrefsKeys::CurrentTutorialState_e), 4);
        scene.tutorial->LoadTutorialState();
        EXPECT_EQ(scene.tutorial->GetCurrentTutorialId(), 4);
        scene.tutorial->ResetEventTutorialPlayerPrefs();
        // The reset stores -1 under the event key and must leave the other race's progress at 9.
        EXPECT_EQ(UplayerPrefs::GetInt(ToString(ENUM_eventPrefsKeys::CurrentTutorialState_e), 0), -1);
        EXPECT_EQ(UplayerPrefs::GetInt(ToString(ENUM_prefsKeys::CurrentTutorialState), 0), 9);
    }
    // With nothing saved, level 20 would count as finished, so a current id of 12 can come only
    // from the test switch. The component has to exist before the load, and the load itself is
    // expected to store the forced step.
    TutorialScene scene(At(20));
    auto* dev = scene.world.Object("Dev")->AddComponent<DevelopmentManager>();
    dev->TutorialManagerTest = true;
    dev->TestTutorialStartLevel = 12;
    scene.tutorial->LoadTutorialState();
    EXPECT_EQ(scene.tutorial->GetCurrentTutorialId(), 12);
    EXPECT_EQ(TutorialScene::Saved(), 12);
}

TEST(TutorialSave, StoresTheCurrentIdOrLogsWhyNot) {
    TutorialScene scene;
    {
        // With no current step there is no id to store: the save logs, and the entry stays absent,
        // which Saved() reports as -1.
        engine::LogCapture log;
        scene.tutorial->SaveTutorialState();
        EXPECT_TRUE(log.Contains("currentTutorialState is NULL!"));
        EXPECT_EQ(TutorialScene::Saved(), -1);
    }
    {
        // A missing GameManager is logged as well, but unlike a missing step it must not stop the
        // id from being written.
        engine::LogCapture log;
        scene.tutorial->SetCurrentTutorial(9);
        scene.tutorial->SaveTutorialState();
        EXPECT_TRUE(log.Contains("GameManager.ins is NULL!"));
        EXPECT_EQ(TutorialScene::Saved(), 9) << "saved all the same";
    }
    // No frame runs, so the session controller's own start does not.
    scene.world.Object("GameManager")->AddComponent<GameManager>();
    // This capture opens once the GameManager exists, so the error count covers just the complete
    // save and none of the two failures above.
    engine::LogCapture log;
    scene.tutorial->SetCurrentTutorial(8);
    // Raised beforehand so that the check below can tell a save that clears the flag from one that
    // leaves it alone.
    scene.tutorial->active = true;
    scene.tutorial->SaveTutorialState();
    EXPECT_EQ(TutorialScene::Saved(), 8);
    EXPECT_FALSE(scene.tutorial->active);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

// ---------------------------------------------------------------- the step check and window

TEST(TutorialCheck, ShowsTheStepOnlyWhenItsTriggerMatches) {
    TutorialScene scene;
    // Step takes the id, the guide type, the trigger kind and the trigger number. Step 2 waits for
    // 3, so a check with 1 shows nothing and a check with 3 opens the panel.
    scene.UseSteps({Step(1, kText, 0, 1), Step(2, kText, 0, 3), Step(3, kText, kAtFirstCheck, 99)});
    scene.tutorial->SetCurrentTutorial(2);
    // Set by hand, because a lock that was never on could not show that an unmatched check
    // releases it.
    scene.tutorial->lockObject = true;
    scene.Check(1);
    EXPECT_FALSE(scene.PanelShows());
    EXPECT_EQ(scene.tutorial->tutorialMode, -1);
    EXPECT_FALSE(scene.tutorial->lockObject) << "a check that shows nothing frees the world";
    EXPECT_EQ(UplayerPrefs::GetInt(ToString(ENUM_prefsKeys::TryToAutoLogin), 0), 1);
    EXPECT_EQ(TutorialScene::Saved(), 2) << "every check saves the step";

    scene.Check(3);
    EXPECT_TRUE(scene.PanelShows());
    EXPECT_EQ(scene.PanelText(), "Step 2");
    EXPECT_EQ(scene.tutorial->tutorialMode, 2);
    EXPECT_TRUE(scene.tutorial->lockObject);
    EXPECT_TRUE(scene.BlockerShows());
    EXPECT_FALSE(scene.SkipShows());
    // An assertion that stops the test, since calling back() on an empty list of events would be
    // undefined.
    ASSERT_EQ(scene.ToursLogged(), 1);
    EXPECT_EQ(FirebaseAnalytics::loggedEvents.back().parameterName, "Tour_id");
    EXPECT_EQ(FirebaseAnalytics::loggedEvents.back().parameterValue, "2");

    // The tap completes step 2 and the move to step 3 runs its own check, so no further call to
    // Check is needed.
    scene.TapPanel();
    scene.world.Advance(0.5);
    EXPECT_EQ(scene.tutorial->GetCurrentTutorialId(), 3);
    EXPECT_TRUE(scene.PanelShows()) << "step 3 shows at the first check whatever its number";
    EXPECT_EQ(scene.PanelText(), "Step 3");
}

TEST(TutorialCheck, WaitsForProgressPagesWindowsSplashAndTheRewardPage) {
    TutorialScene scene;
    scene.UseSteps({Step(18, kText, 0, 1)});
    auto* splash = scene.world.Object("Splash")->AddComponent<SplashManager>();
    splash->splashScreenPage = scene.world.Object("SplashPage");
    auto* congratulation = scene.world.Object("Congratulation")->AddComponent<CongratulatonManeger>();
    congratulation->congratulatonPage = scene.world.Object("CongratulationPage");
    // The four obstacles are in place before the coroutine starts, so removing one still leaves
    // the later ones to hold the panel back.
    scene.hud->levelUpPageIsOpen = true;
    scene.hud->openWindow = true;
    scene.tutorial->SetCurrentTutorial(18);
    scene.tutorial->StartCoroutine(scene.tutorial->StartTutorial());

    // Lets two seconds pass, expects the panel to be still hidden, and then removes one obstacle.
    // The calls below must keep their order, as the last one also expects the blocker.
    const auto held = [&](const char* what, const std::function<void()>& release) {
        scene.world.Advance(2);
        EXPECT_FALSE(scene.PanelShows()) << "while " << what;
        release();
    };
    held("the splash page shows", [&] { splash->splashScreenPage->SetActive(false); });
    held("the level-up page is open", [&] { scene.hud->levelUpPageIsOpen = false; });
    held("a window is open", [&] { scene.hud->openWindow = false; });
    // The reward page is waited for at a later point than the other three: the blocker is up by
    // now, while the panel still has to stay away.
    held("the reward page shows", [&] {
        EXPECT_TRUE(scene.BlockerShows()) << "the window has begun";
        congratulation->congratulatonPage->SetActive(false);
    });
    scene.world.Advance(0.2);
    EXPECT_TRUE(scene.PanelShows());
    // The long wait must not log the step more than once.
    EXPECT_EQ(scene.ToursLogged(), 1);
}

TEST(TutorialCheck, GuideTypesSetTheControlsAsTheyPresent) {
    struct Case {
        const char* name;
        TutorialStep step;
        ENUM_raceType race;
        bool skip, lock, blocker, panel, pointer, popup;
    };
    const auto central = ENUM_raceType::central;
    const auto space = ENUM_raceType::space;
    // The flags after the race are skip, lock, blocker, panel, pointer and popup. In the space
    // race a plain HUD pointer still brings the skip button and the blocker but neither lock nor
    // pointer, while kHudAnyRace gives the same result there as the plain type does in the central
    // race.
    const std::vector<Case> cases = {
        {"guide text", Step(5, kText, 0, 1), central, false, true, true, true, false, false},
        {"HUD pointer", Step(3, kHud, 0, 1), central, true, true, true, false, true, false},
        {"HUD pointer in an event race", Step(3, kHud, 0, 1), space, true, false, true, false, false, false},
        {"HUD pointer for any race", Step(3, kHudAnyRace, 0, 1), space, true, true, true, false, true, false},
        {"playfield pointer", Step(104, kWorld, 0, 1), central, true, true, true, false, true, false},
        {"unlocked popup", Step(19, kPopup, 0, 1), central, false, true, false, false, false, true},
        {"nothing presented", Step(7, 3, 0, 1), central, false, false, true, false, false, false},
    };
    for (const Case& c : cases) {
        TutorialScene scene(At(1, c.race));
        scene.UseSteps({c.step});
        // The HUD rows use step 3 and need a control to point at; the other rows are not affected
        // by it.
        scene.Control(0);
        scene.tutorial->SetCurrentTutorial(c.step.id);
        scene.Check(1);
        EXPECT_EQ(scene.SkipShows(), c.skip) << c.name;
        // Step 104 sets the lock itself, as its pointer decides what may be touched.
        EXPECT_EQ(scene.tutorial->lockObject, c.lock) << c.name;
        EXPECT_EQ(scene.BlockerShows(), c.blocker) << c.name;
        EXPECT_EQ(scene.PanelShows(), c.panel) << c.name;
        EXPECT_EQ(scene.PointerShows(), c.pointer) << c.name;
        EXPECT_EQ(scene.PopupShows(), c.popup) << c.name;
        // The mode is set even for the row that presents nothing, so it tells which step was taken
        // up, not that something is visible.
        EXPECT_EQ(scene.tutorial->tutorialMode, c.step.id) << c.name;
    }
}

// The session starts the first check before its loaders, in the same frame, read the level.
TEST(TutorialCheck, FirstCheckOfASessionComparesWithTheLevelLoadedInThatFrame) {
    TutorialScene scene;
    scene.tutorial->SetCurrentTutorial(1);
    // The level goes from 0 to 1 after the coroutine has started but before time advances. A check
    // that kept the level it saw at its start would compare with 0.
    scene.level->currentLevel.index = 0;
    scene.tutorial->StartCoroutine(scene.tutorial->StartTutorial());
    scene.level->currentLevel.index = 1;
    scene.world.Advance(0.5);
    EXPECT_TRUE(scene.PanelShows());
    EXPECT_EQ(scene.tutorial->tutorialMode, 1);
}

TEST(TutorialCheck, PassOverStepMovesOnAtOnce) {
    TutorialScene scene;
    scene.UseSteps({Step(4, kPass, 0, 1), Step(5, kText, kAtFirstCheck, 0)});
    scene.tutorial->SetCurrentTutorial(4);
    scene.Check(1);
    EXPECT_EQ(scene.tutorial->GetCurrentTutorialId(), 5);
    EXPECT_TRUE(scene.PanelShows());
    EXPECT_EQ(scene.PanelText(), "Step 5");
    // Two tours are logged because the step that is passed over counts as well as the one that is
    // shown.
    EXPECT_EQ(scene.ToursLogged(), 2);
}

// A feature whose control is in the game while its page is not built yet: the steps about it
// (the showroom's pointer and text) pass, and the control itself still comes with the tutorial.
TEST(TutorialCheck, StepsAboutAFeatureNotBuiltYetPassWhileItsControlIsRevealed) {
    TutorialScene scene;
    // Element 19 is marked as a control whose page is missing. It is what step 27 points at and
    // what step 28 talks about.
    scene.elements->shellElements = {19};
    engine::GameObject& showroom = scene.Control(19)->gameObject();
    showroom.SetActive(false);
    scene.UseSteps(
        {Step(27, kHud, 0, 1), Step(28, kText, kAtFirstCheck, 1), Step(29, kText, kAtFirstCheck, 1)});
    scene.tutorial->SetCurrentTutorial(27);
    scene.Check(1, 1.5);
    // Neither 27 nor 28 waits for a tap, so a single check ends on 29.
    EXPECT_EQ(scene.tutorial->GetCurrentTutorialId(), 29);
    EXPECT_TRUE(scene.PanelShows());
    EXPECT_EQ(scene.PanelText(), "Step 29");
    EXPECT_FALSE(scene.PointerShows());
    // Passing the steps must not block the reveal: the hidden control still turns active when
    // asked for.
    scene.elements->ShowElement(19);
    EXPECT_TRUE(showroom.activeSelf());
}

TEST(TutorialCheck, ThunderRaceWithAStartedEventTutorialOnlyTriesTheSignIn) {
    TutorialScene scene(At(1, ENUM_raceType::thunder));
    auto* services = scene.world.Object("Services")->AddComponent<GooglePlayServiceManager>();
    // The value 3 stands for an event tutorial already under way, and it has to be stored before
    // the load. Two checks then give two sign-in attempts and no logged tour.
    UplayerPrefs::SetInt(ToString(ENUM_eventPrefsKeys::CurrentTutorialState_e), 3);
    scene.tutorial->LoadTutorialState();
    scene.Check(1);
    scene.Check(1);
    EXPECT_FALSE(scene.PanelShows());
    EXPECT_EQ(scene.ToursLogged(), 0);
    EXPECT_EQ(services->loginAttempts, 2);
}

// Several checks may run at once: a start-up check, a level-up check and a report's check.
TEST(TutorialCheck, ChecksRunningTogetherPresentAStepAndBindItsActionOnce) {
    TutorialScene scene;
    scene.UseSteps(
        {Step(15, kHud, kAtFirstCheck, 1), Step(16, kHud, kAtFirstCheck, 1), Step(17, kText, 0, 9)});
    scene.Control(1);
    scene.Control(2);
    scene.tutorial->SetCurrentTutorial(15);
    // Three checks are started before time advances, so they overlap. Their numbers differ, but
    // step 15 shows at a first check and would suit any of them.
    scene.tutorial->StartCoroutine(scene.tutorial->StartTutorial());
    scene.tutorial->ShouldShowTutorial(1);
    scene.tutorial->ShouldShowTutorial(2);
    scene.world.Advance(0.5);
    EXPECT_EQ(scene.ToursLogged(), 1);
    // A check while the step is on screen does not put it up again.
    scene.Check(1);
    EXPECT_EQ(scene.ToursLogged(), 1);

    scene.TapCatcher();
    scene.world.Advance(0.5);
    // If each of the three checks had bound the control's action, this one tap would count three
    // clicks.
    EXPECT_EQ(scene.controlClicks, 1) << "the control's own action runs once";
    EXPECT_EQ(scene.tutorial->GetCurrentTutorialId(), 16);
    EXPECT_EQ(scene.tutorial->tutorialMode, 16) << "one tap moves one step";
    EXPECT_EQ(scene.ToursLogged(), 2);
    scene.TapCatcher();
    scene.world.Advance(0.5);
    EXPECT_EQ(scene.controlClicks, 2);
    EXPECT_EQ(scene.tutorial->GetCurrentTutorialId(), 17);
    // Step 17 waits for 9, which ends the chain here and leaves nothing to tap.
    EXPECT_FALSE(scene.CatcherShows());
}

// ---------------------------------------------------------------- completing steps

TEST(TutorialCompletion, HudPointerTapRunsTheControlAndSkipActsAsTheTap) {
    TutorialScene scene;
    scene.UseSteps(
        {Step(34, kHud, 0, 1), Step(35, kHud, kAtFirstCheck, 1), Step(36, kText, kAtFirstCheck, 1)});
    scene.Control(9);
    scene.Control(10);
    scene.ShowStep(34);
    ASSERT_TRUE(scene.CatcherShows());
    EXPECT_TRUE(scene.PointerShows());
    EXPECT_EQ(scene.tour->stepHintText->text, "Step 34");

    scene.TapCatcher();
    // The pointer goes with the tap itself, before time advances; the next step needs the half
    // second that follows.
    EXPECT_FALSE(scene.PointerShows());
    scene.world.Advance(0.5);
    EXPECT_EQ(scene.controlClicks, 1);
    EXPECT_EQ(scene.tutorial->tutorialMode, 35);

    scene.tutorial->SkipTutorialStep();
    scene.world.Advance(0.5);
    // The count goes from 1 to 2 without a tap on the catcher, so skipping a HUD step also runs
    // the action of the control it points at.
    EXPECT_EQ(scene.controlClicks, 2) << "the skip taps the pointed control";
    EXPECT_EQ(scene.tutorial->GetCurrentTutorialId(), 36);
    EXPECT_TRUE(scene.PanelShows());
}

// A popup step opens the window hub's unlock window over every other window, filled for the
// step; its OK frees the world and moves on.
TEST(TutorialCompletion, PopupStepOpensTheUnlockWindowWhoseCloseFreesTheWorldAndMovesOn) {
    TutorialScene scene;
    engine::GameObject* shop = scene.world.Object("ShopWindow", scene.canvas);
    // The shop window starts out visible and is known to the hub, so its being hidden later shows
    // that opening the popup closed it.
    scene.hud->shopWindow = shop;
    scene.UseSteps({Step(19, kPopup, 0, 3), Step(20, kText, kAtFirstCheck, 3)});
    scene.tutorial->SetCurrentTutorial(19);
    scene.Check(3);
    ASSERT_TRUE(scene.PopupShows());
    EXPECT_EQ(scene.PopupTitle(), "LUCKYSPIN UNLOCKED!");
    EXPECT_FALSE(shop->activeSelf()) << "every other window closed";
    EXPECT_FALSE(scene.PanelShows()) << "the popup, not the speech panel";
    EXPECT_FALSE(scene.BlockerShows());
    EXPECT_FALSE(scene.SkipShows());
    EXPECT_TRUE(scene.tutorial->lockObject);
    EXPECT_EQ(scene.tutorial->tutorialMode, 19);
    EXPECT_TRUE(scene.tutorial->GetItemState(0)) << "the lucky spin's explanation is due";
    EXPECT_TRUE(scene.elements->ElementRect(13)->gameObject().activeSelf()) << "its HUD icon shows";
    scene.TapPopupOk();
    // The lock and the mode are released by the OK itself. Moving to step 20 takes scene time, so
    // that is checked after the advance.
    EXPECT_FALSE(scene.tutorial->lockObject);
    EXPECT_EQ(scene.tutorial->tutorialMode, -1);
    scene.world.Advance(0.5);
    EXPECT_FALSE(scene.PopupShows());
    EXPECT_EQ(scene.tutorial->GetCurrentTutorialId(), 20);
    EXPECT_TRUE(scene.PanelShows()) << "the next step speaks";
}

TEST(TutorialCompletion, FeatureExplanationCloseLeavesTheStepWhereItIs) {
    TutorialScene scene;
    scene.tutorial->SetCurrentTutorial(25);
    // This flag tells the panel that it carries a feature explanation and not a tutorial step. The
    // tap then clears the flag and leaves the id at 25, where a step's panel would move on.
    scene.tour->SetUnlockedItemState(true);
    scene.tour->SetJustinInfo("Quests explained", 29, 1);
    scene.TapPanel();
    scene.world.Advance(0.5);
    EXPECT_EQ(scene.tutorial->GetCurrentTutorialId(), 25);
    EXPECT_FALSE(scene.tour->GetUnlockedItemState());
}

TEST(TutorialDelegate, MergeSavesTheNextStepAndShowsItOnlyAfterThePageCloses) {
    struct Case {
        const char* name;
        TutorialStep next;
        bool shown;
    };
    // After the page closes, the saved step is checked against its own id. Step 7 with trigger 7
    // matches and so does a first-check step, but trigger 1 does not equal 7 and has to wait for
    // its level.
    const std::vector<Case> cases = {
        {"own id as trigger", Step(7, kText, 0, 7), true},
        {"shows at the first check", Step(7, kText, kAtFirstCheck, 1), true},
        {"a level trigger", Step(7, kText, 0, 1), false},
    };
    for (const Case& c : cases) {
        TutorialScene scene;
        // Step 8 is there to be reached by mistake: if the second report also counted, the id
        // would become 8 and not stay at 7.
        scene.UseSteps({Step(6, kWorld, 0, 1), c.next, Step(8, kWorld, kAtFirstCheck, 1)});
        scene.ShowStep(6);
        ASSERT_EQ(scene.tutorial->tutorialMode, 6);

        scene.tutorial->DelegateEvent(false);
        EXPECT_EQ(TutorialScene::Saved(), 7) << c.name;
        EXPECT_EQ(scene.tutorial->GetCurrentTutorialId(), 7);
        // The id has moved to 7 while the mode remains 6 until the page closes. This gap marks the
        // merge as already reported.
        EXPECT_EQ(scene.tutorial->tutorialMode, 6);
        EXPECT_FALSE(scene.PointerShows());
        scene.tutorial->DelegateEvent(false);
        EXPECT_EQ(scene.tutorial->GetCurrentTutorialId(), 7) << "a second report passes nothing";
        scene.world.Advance(1);
        EXPECT_FALSE(scene.PanelShows()) << c.name;

        scene.tutorial->DelegateEvent(true);
        EXPECT_EQ(scene.tutorial->tutorialMode, -1);
        EXPECT_FALSE(scene.tutorial->lockObject);
        scene.world.Advance(0.5);
        EXPECT_EQ(scene.PanelShows(), c.shown) << c.name;
    }
}

TEST(TutorialDelegate, SecondMergeRevealsSpeedAndShopAndRaceStepsMoveOn) {
    TutorialScene scene;
    scene.UseSteps({Step(12, kWorld, 0, 1), Step(13, kWorld, kAtFirstCheck, 13), Step(14, kText, 0, 2)});
    engine::Button* speed = scene.Control(1);
    engine::Button* shop = scene.Control(9);
    speed->gameObject().SetActive(false);
    shop->gameObject().SetActive(false);
    scene.ShowStep(12);
    scene.tutorial->DelegateEvent(false);
    // The first report alone reveals controls 1 and 9, before the page has closed.
    EXPECT_TRUE(speed->gameObject().activeSelf());
    EXPECT_TRUE(shop->gameObject().activeSelf());
    scene.tutorial->DelegateEvent(true);
    scene.world.Advance(0.5);
    ASSERT_EQ(scene.tutorial->tutorialMode, 13);

    // A race step has no page to close, so a single report with false is enough to go from 13 to
    // 14.
    scene.tutorial->DelegateEvent(false);
    scene.world.Advance(0.5);
    EXPECT_EQ(scene.tutorial->GetCurrentTutorialId(), 14);
    // Step 14 waits for level 2, so nothing is presented and the next report has no step to
    // complete.
    EXPECT_EQ(scene.tutorial->tutorialMode, -1);
    scene.tutorial->DelegateEvent(false);
    EXPECT_EQ(scene.tutorial->GetCurrentTutorialId(), 14) << "reports outside a waiting step do nothing";
}

TEST(TutorialSkip, DoesNothingInAnEventRaceAndEndsOtherPlayfieldSteps) {
    {
        TutorialScene scene(At(1, ENUM_raceType::space));
        // Both halves use the same two steps, so the race is what decides the outcome. Step 105
        // waits for 9, which keeps it from putting any controls back after the skip.
        scene.UseSteps({Step(104, kWorld, 0, 1), Step(105, kText, 0, 9)});
        scene.ShowStep(104);
        scene.tutorial->SkipTutorialStep();
        EXPECT_EQ(scene.tutorial->GetCurrentTutorialId(), 104);
        EXPECT_TRUE(scene.SkipShows());
    }
    TutorialScene scene;
    scene.UseSteps({Step(104, kWorld, 0, 1), Step(105, kText, 0, 9)});
    scene.ShowStep(104);
    scene.tutorial->SkipTutorialStep();
    EXPECT_EQ(scene.tutorial->GetCurrentTutorialId(), 105);
    EXPECT_FALSE(scene.SkipShows());
    EXPECT_FALSE(scene.BlockerShows());
    EXPECT_FALSE(scene.PointerShows());
}

// ---------------------------------------------------------------- past the last step

TEST(TutorialFinished, PastTheLastStepEveryReaderGetsTheFinishedAnswer) {
    TutorialScene scene(At(16));
    SaveStep(20);
    scene.tutorial->LoadTutorialState();
    ASSERT_EQ(scene.tutorial->GetCurrentTutorialId(), 44);
    // Stores 44 while a step still exists; the end of the test expects that value to survive the
    // calls made with none.
    scene.tutorial->SaveTutorialState();
    // 44 is the last step of the table, so this move leaves no current step behind.
    scene.tutorial->GoToNextTutorial();
    scene.world.Advance(1);
    EXPECT_FALSE(scene.tutorial->HasCurrentTutorial());
    EXPECT_EQ(scene.tutorial->GetCurrentTutorialId(), TutorialManager::kFinishedTutorialId);
    EXPECT_EQ(scene.tutorial->GetCurrentTutorialGuideType(), TutorialManager::kNoGuideType);

    // Every operation that reads the current step copes with none.
    engine::LogCapture log;
    scene.tutorial->GoToNextTutorial();
    scene.tutorial->SkipTutorialStep();
    scene.tutorial->DelegateEvent(false);
    scene.tutorial->DelegateEvent(true);
    scene.tutorial->CheckBottomPanelActivity();
    scene.tutorial->StartCoroutine(scene.tutorial->StartTutorial());
    scene.tutorial->ShouldShowTutorial(16);
    scene.world.Advance(2);
    EXPECT_EQ(scene.tutorial->GetCurrentTutorialId(), TutorialManager::kFinishedTutorialId);
    EXPECT_FALSE(scene.PanelShows());
    EXPECT_EQ(TutorialScene::Saved(), 44) << "the last saved step is kept";
    // A save without a step logs and writes nothing, which is why the 44 above is still there.
    EXPECT_TRUE(log.Contains("currentTutorialState is NULL!"));
}

TEST(TutorialFinished, AnEmptyTableLeavesNoStepAndLogsTheMissingResource) {
    test::TempDir empty;
    const std::filesystem::path root = engine::Resources::Root();
    engine::LogCapture log;
    TutorialScene::Options options;
    // The step table is read while the scene is built, so the root has to point at the empty
    // directory before that, and prepare is the hook that runs early enough.
    options.prepare = [&] { engine::Resources::SetRoot(empty.path()); };
    TutorialScene scene(options);
    // The root is shared by the whole process; it is put back at once so later scenes find their
    // resources.
    engine::Resources::SetRoot(root);
    EXPECT_TRUE(log.Contains("Tutorial steps JSON not found at Resources/Tutorial/tutorial_steps.json"));
    EXPECT_TRUE(scene.repository->steps.empty());
    EXPECT_TRUE(scene.repository->GetAllSteps().empty());
    scene.tutorial->LoadTutorialState();
    EXPECT_FALSE(scene.tutorial->HasCurrentTutorial());
    scene.Check(1);
    EXPECT_FALSE(scene.PanelShows());
    EXPECT_EQ(scene.tutorial->GetCurrentTutorialId(), TutorialManager::kFinishedTutorialId);
}

// ---------------------------------------------------------------- other operations

TEST(TutorialBottomPanel, ShowsOnTheFirstLevelUntilTheFirstToursAreDone) {
    struct Case {
        int level, step;
        ENUM_raceType race;
        bool shown;
    };
    // Shown for the row with level 1, step 1 and the central race; each other row changes one of
    // the three and hides the panel.
    const std::vector<Case> cases = {{1, 1, ENUM_raceType::central, true},
                                     {1, 3, ENUM_raceType::central, false},
                                     {2, 1, ENUM_raceType::central, false},
                                     {1, 1, ENUM_raceType::space, false}};
    for (const Case& c : cases) {
        TutorialScene scene(At(c.level, c.race));
        scene.tutorial->SetCurrentTutorial(c.step);
        scene.tutorial->CheckBottomPanelActivity();
        EXPECT_EQ(scene.tutorial->bottomPanel->activeSelf(), c.shown) << c.level << "/" << c.step;
    }
    TutorialScene scene;
    scene.tutorial->SetCurrentTutorial(1);
    scene.tutorial->CheckBottomPanelActivity();
    scene.world.Advance(3.1);
    EXPECT_TRUE(scene.tutorial->bottomPanel->activeSelf());
    // CheckBottomPanelActivity is not called again, so the panel can disappear only if the earlier
    // call keeps watching the step.
    scene.tutorial->SetCurrentTutorial(14);
    scene.world.Advance(3);
    EXPECT_FALSE(scene.tutorial->bottomPanel->activeSelf());
}

TEST(TutorialTours, RangeByLevelAndItemStates) {
    // Levels 1 and 9 have no range of their own and both fall back to 20 to 22.
    const std::vector<std::pair<int, std::array<int, 2>>> cases = {
        {6, {23, 24}},  {7, {25, 26}}, {8, {27, 28}}, {10, {30, 38}},
        {16, {40, 41}}, {1, {20, 22}}, {9, {20, 22}}};
    TutorialScene scene;
    for (const auto& [level, range] : cases) {
        scene.level->currentLevel.index = level;
        EXPECT_EQ(scene.tutorial->GetStartEndTutorialId(), range) << level;
    }
    scene.tutorial->SetItemState(2, true);
    // Indices 6 and -1 lie outside the stored states: writing them is ignored and reading them
    // gives false.
    scene.tutorial->SetItemState(6, true);
    scene.tutorial->SetItemState(-1, true);
    EXPECT_TRUE(scene.tutorial->GetItemState(2));
    EXPECT_FALSE(scene.tutorial->GetItemState(0));
    EXPECT_FALSE(scene.tutorial->GetItemState(6));
    EXPECT_FALSE(scene.tutorial->GetItemState(-1));
}

TEST(TutorialTours, SpeedTourRewardGoesThroughTheCongratulationPage) {
    TutorialScene scene;
    scene.tutorial->GetRewardAfterTourHandler();  // no page: nothing to record, nothing breaks
    // The page is added after the first call, so the same handler runs once without it and once
    // with it.
    auto* page = scene.world.Object("Congratulation")->AddComponent<CongratulatonManeger>();
    scene.tutorial->GetRewardAfterTourHandler();
    EXPECT_EQ(page->_enumCongratulatonState, ENUM_congratulatonState::luckyBonus);
}

TEST(TutorialStart, MarksEveryFeatureExplanationDueOnce) {
    TutorialScene::Options options;
    // Written before the scene starts, because the start is what fills in missing entries. A
    // stored 0 means the explanation was given, and it must not be turned back into 1.
    options.prepare = [] { UplayerPrefs::SetInt(ToString(ENUM_prefsKeys::questTutorialState), 0); };
    TutorialScene scene(options);
    for (ENUM_prefsKeys key :
         {ENUM_prefsKeys::warpTutorialState, ENUM_prefsKeys::boosterTutorialState,
          ENUM_prefsKeys::luckySpinTutorialState, ENUM_prefsKeys::tournamentTutorialState,
          ENUM_prefsKeys::showRoomTutorialState})
        EXPECT_EQ(UplayerPrefs::GetInt(ToString(key), -1), 1) << ToString(key);
    EXPECT_EQ(UplayerPrefs::GetInt(ToString(ENUM_prefsKeys::questTutorialState), -1), 0) << "given already";
}

}  // namespace
