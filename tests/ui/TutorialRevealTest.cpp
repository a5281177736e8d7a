/*
 * Checks which HUD controls the tutorial reveals, and when, for a given level, step and race.
 * RevealScene starts with the controls hidden, so whatever is active later was revealed by the
 * code under test. One path is timed: about a second after the start, a tutorial at step 1 catches
 * up with the player's level and the icons due are shown. The other runs when a step is presented,
 * as for the daily reward icon and the exchange button.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "backend/GooglePlayServiceManager.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "ui/TutorialScene.h"

namespace {

using test::TutorialScene;

// Every element of the table as a hidden HUD control, and the bottom row with the video button.
struct RevealScene {
    // The scene is built first, then the controls are added and hidden, so its start has already
    // run by the time they exist.
    explicit RevealScene(int level, ENUM_raceType race = ENUM_raceType::central) : scene({level, race, {}}) {
        for (int i = 0; i < TutorialElementPosition::kElementCount; ++i)
            scene.Control(i)->gameObject().SetActive(false);
        engine::GameObject* row = scene.world.Object("BottomButtons");
        bottomRow = row->AddComponent<engine::HorizontalLayoutGroup>();
        scene.elements->BottomButtons = row;
        video = scene.world.Object("VideoButton");
        video->SetActive(false);
        scene.elements->VideoButton = video;
        services = scene.world.Object("Services")->AddComponent<GooglePlayServiceManager>();
        // The rows below tie these ids to elements: showing 5 reports "first", 13 "second" and 6
        // "third".
        scene.elements->tutorialAchievementIds = {"first", "second", "third"};
    }

    // The indices come back as a set, so a case may list them in order of reveal: {1, 9, 13, 5}
    // equals {1, 5, 9, 13}.
    std::set<int> Shown() const {
        std::set<int> shown;
        for (int i = 0; i < TutorialElementPosition::kElementCount; ++i)
            if (scene.elements->ElementRect(i)->gameObject().activeSelf()) shown.insert(i);
        return shown;
    }
    // Keeps the order of the reports, so a case fails on a wrong order or a repeated report too.
    std::vector<std::string> Reported() const {
        std::vector<std::string> ids;
        for (const auto& report : services->achievementReports) {
            EXPECT_EQ(report.progress, 100);
            ids.push_back(report.id);
        }
        return ids;
    }

    TutorialScene scene;
    engine::HorizontalLayoutGroup* bottomRow = nullptr;
    engine::GameObject* video = nullptr;
    GooglePlayServiceManager* services = nullptr;
};

TEST(TutorialCatchUp, AFreshTutorialJumpsToTheStepThePlayersLevelHasReached) {
    struct Case {
        int level, step;
        std::set<int> shown;
    };
    // The sets grow with the level, since catching up also reveals what the skipped steps would
    // have shown. Level 1 has nothing to catch up with.
    const std::vector<Case> cases = {
        {1, 1, {}},
        {2, 14, {1, 9}},
        {4, 20, {1, 9, 13}},
        {7, 28, {1, 9, 13, 5}},
        {10, 39, {1, 9, 13, 5, 19, 15, 6}},
        {11, 40, {1, 9, 13, 5, 19, 15, 6, 14}},
        {16, 43, {1, 9, 13, 5, 19, 15, 6, 14}},
    };
    for (const Case& c : cases) {
        RevealScene reveal(c.level);
        reveal.scene.tutorial->LoadTutorialState();
        ASSERT_EQ(reveal.scene.tutorial->GetCurrentTutorialId(), 1);
        // 0.9 seconds stays short of the one-second delay, and the 0.2 after it carries the scene
        // past it to 1.1.
        reveal.scene.world.Advance(0.9);
        EXPECT_TRUE(reveal.Shown().empty()) << "nothing before the first second";
        reveal.scene.world.Advance(0.2);
        EXPECT_EQ(reveal.scene.tutorial->GetCurrentTutorialId(), c.step) << "level " << c.level;
        EXPECT_EQ(TutorialScene::Saved(), c.step) << "level " << c.level;
        EXPECT_EQ(reveal.Shown(), c.shown) << "level " << c.level;
    }
}

TEST(TutorialCatchUp, TheTestSwitchStopsBeforeTheLastStep) {
    RevealScene reveal(16);
    auto* dev = reveal.scene.world.Object("Dev")->AddComponent<DevelopmentManager>();
    dev->TutorialManagerTest = true;
    // Forces the load to step 1, where catching up begins. Level 16 would normally reach 43, but
    // with the switch on it stops at 40.
    dev->TestTutorialStartLevel = 1;
    reveal.scene.tutorial->LoadTutorialState();
    reveal.scene.world.Advance(1.1);
    EXPECT_EQ(reveal.scene.tutorial->GetCurrentTutorialId(), 40);
}

TEST(TutorialReveal, HudIconsShowAsTheTutorialAndTheLevelProgress) {
    struct Case {
        int level, step;
        std::set<int> shown;
        bool videoRow;
        std::vector<std::string> achievements;
    };
    // In the level 3 rows the step does the revealing: 12 shows nothing, 13 adds elements 1 and 9,
    // and 16 adds the video row. The last two rows stay at step 5, so there the level alone brings
    // element 5 at 7, and 5 and 6 at 11.
    const std::vector<Case> cases = {
        {3, 12, {}, false, {}},
        {3, 13, {1, 9}, false, {}},
        {3, 16, {1, 9}, true, {}},
        {3, 20, {1, 9, 13}, true, {"second"}},
        {3, 26, {1, 9, 5, 13}, true, {"first", "second"}},
        {3, 31, {1, 9, 5, 19, 15, 13, 6}, true, {"first", "second", "third"}},
        {3, 40, {1, 9, 5, 19, 15, 13, 6, 14}, true, {"first", "second", "third"}},
        {7, 5, {5}, false, {"first"}},
        {11, 5, {5, 6}, false, {"first", "third"}},
    };
    for (const Case& c : cases) {
        RevealScene reveal(c.level);
        reveal.scene.tutorial->SetCurrentTutorial(c.step);
        reveal.scene.world.Advance(1.1);
        const std::string name = "level " + std::to_string(c.level) + " step " + std::to_string(c.step);
        EXPECT_EQ(reveal.Shown(), c.shown) << name;
        EXPECT_EQ(reveal.video->activeSelf(), c.videoRow) << name;
        // The row is drawn tighter, with spacing -85, once the video button joins it; without the
        // button it stays at 0.
        EXPECT_EQ(reveal.bottomRow->spacing, c.videoRow ? -85 : 0) << name;
        EXPECT_EQ(reveal.Reported(), c.achievements) << name;
        EXPECT_EQ(reveal.scene.tutorial->GetCurrentTutorialId(), c.step) << "no catch-up past step 1";
    }
}

TEST(TutorialReveal, EventRaceShowsTheVideoRowAtOnceAndNothingElse) {
    RevealScene reveal(12, ENUM_raceType::space);
    reveal.scene.tutorial->SetCurrentTutorial(1);
    // The reveal ran in the first frame, before this scene's row and button existed; run it again.
    reveal.scene.elements->StartCoroutine(reveal.scene.elements->SetActiveIcon());
    // No time has advanced since the coroutine was started, so the row has to be set before its
    // first wait.
    EXPECT_TRUE(reveal.video->activeSelf());
    EXPECT_EQ(reveal.bottomRow->spacing, -85);
    // Two seconds go well past the delay after which a central race at this level would have
    // caught up; the id must still be 1.
    reveal.scene.world.Advance(2);
    EXPECT_TRUE(reveal.Shown().empty());
    EXPECT_EQ(reveal.scene.tutorial->GetCurrentTutorialId(), 1);
}

TEST(TutorialReveal, StepsPastTheDailyRewardLevelShowItsIcon) {
    struct Case {
        int level;
        bool active;
        ENUM_raceType race;
        bool shown;
    };
    // The icon needs a level above the start level of 5 (6 passes, 5 does not), the switch turned
    // on, and the central race. The other rows each break one of these.
    const std::vector<Case> cases = {{6, true, ENUM_raceType::central, true},
                                     {5, true, ENUM_raceType::central, false},
                                     {6, false, ENUM_raceType::central, false},
                                     {6, true, ENUM_raceType::space, false}};
    for (const Case& c : cases) {
        RevealScene reveal(c.level, c.race);
        auto* dev = reveal.scene.world.Object("Dev")->AddComponent<DevelopmentManager>();
        dev->ActivateDailyReward = c.active;
        dev->DailyRewardStartLevel = 5;
        engine::GameObject* icon = reveal.scene.world.Object("DailyRewardsIcon");
        icon->SetActive(false);
        reveal.scene.hud->dailyRewardsIcon = icon;
        // The trigger follows the row's level, so step 23 is presented in each case and the icon
        // is all that differs.
        reveal.scene.UseSteps({test::Step(23, 0, 0, c.level)});
        reveal.scene.tutorial->SetCurrentTutorial(23);
        reveal.scene.Check(c.level);
        EXPECT_EQ(icon->activeSelf(), c.shown) << c.level << " " << c.active;
    }
}

TEST(TutorialReveal, VideoRowShowsWithEveryStepFromLevelFiveAndStepThirtyShowsTheExchange) {
    // Levels 4 and 5 sit on either side of the limit for the video row, while the exchange button
    // has to show at both.
    for (int level : {4, 5}) {
        RevealScene reveal(level);
        reveal.scene.UseSteps({test::Step(30, 0, 0, level)});
        reveal.scene.tutorial->SetCurrentTutorial(30);
        reveal.scene.Check(level);
        EXPECT_EQ(reveal.video->activeSelf(), level >= 5) << level;
        // The timed reveal would add 1, 5, 9 and 13 at this step, so a set of just 6 also relies
        // on the check ending before that first second.
        EXPECT_EQ(reveal.Shown(), std::set<int>{6}) << "the text of step 30 shows the exchange button";
        EXPECT_EQ(reveal.scene.tour->justinStepId, 30);
    }
}

}  // namespace
