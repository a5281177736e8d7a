/*
 * Checks the step table the tutorial ships with, then the reader that turns JSON text into such a
 * table. The scene loads the table into its repository, and the tests on plain fields work on a
 * copy of that map. Tests that depend on the player's level keep a scene alive, because the
 * tutorial manager has to say which step belongs to which level. The reader tests need no shipped
 * data: they hand their own text to ReadSteps and compare ids, a few fields and the errors logged.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "ui/TutorialScene.h"

namespace {

using test::TutorialScene;

// Ids run from 1 without gaps, so the id of the finished step is also the number of rows. This
// step names itself as its next.
constexpr int kLastStep = 44;

// Returns the map by value, because the scene and the repository in it are gone when the function
// ends.
std::map<int, TutorialStep> ShippedSteps() {
    TutorialScene scene;
    return scene.repository->steps;
}

// Every trigger type but the first-check one counts as waiting. For waiting steps the tests below
// read triggerValue as a level.
bool WaitsForALevel(const TutorialStep& step) {
    return step.triggerType != TutorialStep::kTriggerAtFirstCheck;
}

TEST(TutorialStepTable, LoadsThroughTheRepositoryAsOneNumberedSequence) {
    // Capturing starts before the scene is built, so errors logged while the table loads are
    // counted.
    engine::LogCapture log;
    TutorialScene scene;
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    const std::vector<TutorialStep> all = scene.repository->GetAllSteps();
    // Stops on a wrong count, since an empty table would pass the loop below without checking a
    // single row.
    ASSERT_EQ(static_cast<int>(all.size()), kLastStep) << "the count is the id of the finished step";
    for (size_t i = 0; i < all.size(); ++i) {
        const TutorialStep& step = all[i];
        EXPECT_EQ(step.id, static_cast<int>(i) + 1);
        EXPECT_FALSE(step.description.empty()) << step.id;
        // Step 43 leads to 44, and 44 leads to itself, so following nextId ends there instead of
        // asking for 45.
        const int next = step.id == kLastStep ? kLastStep : step.id + 1;
        EXPECT_EQ(step.nextId, next) << "the simple runner never reaches a missing id";
    }
}

TEST(TutorialStepTable, GuideTypesFollowTheRoleOfEachStep) {
    const std::map<int, TutorialStep> steps = ShippedSteps();
    const std::set<int> hud = {3, 4, 15, 16, 17, 22, 24, 25, 27, 31, 32, 33, 34, 35, 36, 37, 41, 42};
    const std::set<int> world = {6, 8, 9, 11, 12, 13, 21, 104, 106};
    const std::set<int> popups = {19, 29, 39, 40};
    for (const auto& [id, step] : steps) {
        // An id in none of the three sets, such as 1, must have type 0 or 5. The sets share no id,
        // so at most one of the next lines replaces this default.
        std::set<int> allowed = {0, 5};
        if (hud.contains(id)) allowed = {1, 6};
        if (world.contains(id)) allowed = {2};
        if (popups.contains(id)) allowed = {4};
        EXPECT_TRUE(allowed.contains(step.guideType)) << "step " << id << " guide type " << step.guideType;
    }
    // In an event race step 4 opens the first cross-promotion page, so it must present there too.
    EXPECT_EQ(steps.at(4).guideType, 6);
}

TEST(TutorialStepTable, FiguresSpeakEveryTextThatCanShowOne) {
    const std::map<int, TutorialStep> steps = ShippedSteps();
    // Shown with a figure by the feature openers and the rescue entry; 20, 26 and 30 act only so.
    for (int id : {19, 29, 39, 40, 44, 20, 26, 30}) {
        EXPECT_GE(steps.at(id).charPos, 0) << id;
        EXPECT_LE(steps.at(id).charPos, 2) << id;
    }
    // A step of guide type 0 may also have -1, which the steps listed above may not.
    for (const auto& [id, step] : steps) {
        if (step.guideType != 0) continue;
        EXPECT_GE(step.charPos, -1) << id;
        EXPECT_LE(step.charPos, 2) << id;
    }
}

TEST(TutorialStepTable, StepsAfterAMergeShowOnTheirOwnIdCheck) {
    const std::map<int, TutorialStep> steps = ShippedSteps();
    // The number passed is the step's own id, not a level: step 7 must answer to 7.
    for (int id : {7, 13}) EXPECT_TRUE(steps.at(id).ShowsFor(id)) << id;
}

TEST(TutorialStepTable, EachToursFirstStepWaitsForItsLevel) {
    TutorialScene scene;
    // These four ids are fixed here. For the other levels the manager names the first id, and its
    // answer follows currentLevel, so the level is set before each call. An id named twice keeps
    // only the later level.
    std::map<int, int> firstStepLevel = {{1, 1}, {14, 2}, {19, 3}, {43, 16}};
    for (int level : {6, 7, 8, 10, 16}) {
        scene.level->currentLevel.index = level;
        firstStepLevel[scene.tutorial->GetStartEndTutorialId()[0]] = level;
    }
    for (const auto& [id, level] : firstStepLevel) {
        const TutorialStep step = *scene.repository->GetStep(id);
        EXPECT_TRUE(WaitsForALevel(step)) << id;
        EXPECT_EQ(step.triggerValue, level) << id;
    }
}

// A step that waits for a level below the player's never shows: the tutorial would stop there.
TEST(TutorialStepTable, NoStepIsLeftBehindByTheLevel) {
    const std::map<int, TutorialStep> steps = ShippedSteps();
    // Played in order: each waiting step's level is at least the level the tutorial is at.
    int level = 1;
    for (int id = 1; id < kLastStep; ++id) {
        const TutorialStep& step = steps.at(id);
        if (!WaitsForALevel(step)) continue;
        EXPECT_GE(step.triggerValue, level) << "step " << id;
        // The level never falls along the table: after a step waiting for 6, another 6 passes and
        // a 5 fails.
        level = step.triggerValue;
    }
    // The finished step is never shown by a check, so it is never completed past the table.
    EXPECT_TRUE(WaitsForALevel(steps.at(kLastStep)));
    EXPECT_LT(steps.at(kLastStep).triggerValue, 1);

    // A fresh tutorial caught up to the player's level can still show its step.
    for (int playerLevel = 1; playerLevel <= 16; ++playerLevel) {
        TutorialScene scene({playerLevel, ENUM_raceType::central, {}});
        scene.tutorial->LoadTutorialState();
        scene.world.Advance(1.1);
        const TutorialStep step = *scene.tutorial->currentTutorialState;
        // A step shown at the first check passes at any level. A waiting step must not lie below
        // the player: at level 7, one waiting for 6 would fail.
        EXPECT_TRUE(!WaitsForALevel(step) || step.triggerValue >= playerLevel)
            << "level " << playerLevel << " stands at step " << step.id;
    }
}

// Feeds text straight to the static reader. One bad row drops the whole result: where a good id 1
// is followed by an id of the wrong kind, not even step 1 comes back.
TEST(TutorialRepositoryReading, RowsAreKeyedByIdAndBadTextGivesNone) {
    struct Case {
        const char* name;
        const char* json;
        // Listed in ascending order, as the map is walked by key: rows 2, 1, 2 give 1, 2.
        std::vector<int> ids;
        bool error;
    };
    const std::vector<Case> cases = {
        {"a later row replaces an earlier one",
         R"([{"id":2,"description":"first"},{"id":1},{"id":2,"description":"second"}])",
         {1, 2},
         false},
        {"absent fields keep their defaults", R"([{"id":5}])", {5}, false},
        {"not JSON", "[{", {}, true},
        {"not an array", R"({"id":1})", {}, true},
        {"a field of the wrong kind", R"([{"id":1},{"id":"two"}])", {}, true},
    };
    for (const Case& c : cases) {
        TutorialScene scene;
        // Starts after the scene is built, so only the reader's own errors are counted.
        engine::LogCapture log;
        const std::map<int, TutorialStep> read = TutorialRepository::ReadSteps(c.json);
        std::vector<int> ids;
        for (const auto& [id, step] : read) ids.push_back(id);
        EXPECT_EQ(ids, c.ids) << c.name;
        EXPECT_EQ(log.Count(engine::LogLevel::Error) > 0, c.error) << c.name;
    }
    {
        // Nesting that would exhaust the stack of a recursive reader is refused before parsing.
        TutorialScene scene;
        engine::LogCapture log;
        EXPECT_TRUE(
            TutorialRepository::ReadSteps(std::string(100000, '[') + std::string(100000, ']')).empty());
        EXPECT_TRUE(log.Contains("nests deeper than"));
    }
    // The cases above compare ids only. Here the content shows which of two rows with id 2 was
    // kept.
    const auto read =
        TutorialRepository::ReadSteps(R"([{"id":2,"description":"first"},{"id":2,"description":"second"}])");
    EXPECT_EQ(read.at(2).description, "second");
    const TutorialStep defaults = TutorialRepository::ReadSteps(R"([{"id":5}])").at(5);
    EXPECT_EQ(defaults.triggerType, 0);
    EXPECT_EQ(defaults.charPos, 0);
    EXPECT_EQ(defaults.description, "");

    TutorialScene scene;
    // 0 and 45 lie just outside the table on either side, and both give an empty optional.
    EXPECT_FALSE(scene.repository->GetStep(0).has_value());
    EXPECT_FALSE(scene.repository->GetStep(45).has_value());
}

}  // namespace
