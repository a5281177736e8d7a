/*
 * Drives a TimeTracker with a test clock and checks the play time it stores, the days in a row it
 * counts and the achievements it reports. A tracker reads the stored date and times when it is
 * added to an object, so each test writes its preferences first and only then starts one.
 * Advancing the clock then moves the day's time and the total past their steps, each step being
 * reported once and replaced by the next. The reports gather in a local platform account that is
 * installed and signed in before any tracker exists.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundations/ENUM_prefsKeys.h"
#include "foundations/UplayerPrefs.h"
#include "platform/Achievements.h"
#include "progression/AchievementManager.h"
#include "progression/TimeTracker.h"
#include "support/TestWorld.h"

namespace {

const std::string kDay = ToString(ENUM_prefsKeys::TodayPlayTime);
const std::string kTotal = ToString(ENUM_prefsKeys::TotalTimePlayed);
const std::string kLastDate = ToString(ENUM_prefsKeys::LastPlayDate);
const std::string kDays = ToString(ENUM_prefsKeys::ConsecutiveDaysPlayed);

// Play time on the test world's clock (2026-01-15), against the local platform account.
class TimeTrackerTest : public ::testing::Test {
  protected:
    test::TestWorld world;
    std::shared_ptr<platform::LocalAchievements> platform = std::make_shared<platform::LocalAchievements>();

    void SetUp() override {
        platform::Achievements::Install(platform);
        platform->SignIn();
    }

    // Start-up work is finished when this returns: tests read the new date, day count and next
    // steps without letting time pass.
    TimeTracker& Start() { return *world.Object("TimeTracker")->AddComponent<TimeTracker>(); }

    // Hands over the reports and empties the list, so each call shows only what came in since the
    // last one.
    std::vector<std::string> Reported() {
        std::vector<std::string> taken = platform->reports;
        platform->reports.clear();
        return taken;
    }
};

TEST_F(TimeTrackerTest, TheDayStepsAreReportedAsPlayPassesThemUntilTheLast) {
    TimeTracker& tracker = Start();
    EXPECT_EQ(UplayerPrefs::GetInt(kDays, 0), 1);
    EXPECT_EQ(UplayerPrefs::GetString(kLastDate, ""), "2026-01-15");
    EXPECT_EQ(tracker.nextDailyTimeThreshold, 600);
    EXPECT_EQ(tracker.nextTotalTimeThreshold, 3600);

    // 590 seconds stay below the first step at 600; 20 more make 610 and pass it. Another 1200
    // make 1810 and pass 1800.
    world.Advance(590);
    EXPECT_TRUE(Reported().empty());
    world.Advance(20);
    EXPECT_EQ(Reported(), std::vector<std::string>{"achievement_day_play_10_minutes"});
    EXPECT_EQ(tracker.nextDailyTimeThreshold, 1800);
    world.Advance(1200);
    EXPECT_EQ(Reported(), std::vector<std::string>{"achievement_day_play_30_minutes"});
    // The wide tolerance leaves room for a stored value that lags behind the 1810 seconds played.
    EXPECT_NEAR(UplayerPrefs::GetDouble(kDay, 0), 1800, 61);

    // Past the last day step there is none to wait for.
    UplayerPrefs::SetDouble(kDay, 17990);
    UplayerPrefs::SetDouble(kTotal, 359990);
    // The stored times were changed from outside, so the next steps must be worked out again
    // before play goes on. The 61 seconds then lift the day to 18051, past 18000, and the total to
    // 360051, past 360000.
    tracker.UpdateAchievementThresholds();
    world.Advance(61);
    EXPECT_EQ(Reported(),
              (std::vector<std::string>{"achievement_play_100_hours", "achievement_day_play_5_hours"}));
    // A threshold of -1 means no step is left, and another 600 seconds report nothing.
    EXPECT_EQ(tracker.nextDailyTimeThreshold, -1);
    EXPECT_EQ(tracker.nextTotalTimeThreshold, -1);
    world.Advance(600);
    EXPECT_TRUE(Reported().empty());
}

TEST_F(TimeTrackerTest, FindNextThresholdIsTheSmallestStepStrictlyAbove) {
    const std::vector<double> steps = {600, 1800, 3600};
    // A time equal to a step has already reached it, so 600 leads to 1800 and 3600 to -1. A
    // negative time still gets the first step.
    const std::vector<std::pair<double, double>> cases = {{0, 600},     {599, 600}, {600, 1800},
                                                          {3599, 3600}, {3600, -1}, {-5, 600}};
    for (const auto& [t, next] : cases) EXPECT_EQ(TimeTracker::FindNextThreshold(t, steps), next) << t;
}

// The days in a row follow the last start's date; a new date restarts the day's time.
TEST_F(TimeTrackerTest, DaysInARowCountFromTheLastStartsDate) {
    struct Case {
        const char* last;
        int storedDays;
        int expectDays;
        bool dayRestarts;
    };
    // Yesterday's date adds a day, 4 to 5. A gap of three days or an unreadable date starts again
    // at 1. A date in the future keeps the 4 but still restarts the day's time, and today's date
    // changes neither.
    const std::vector<Case> cases = {{"2026-01-14", 4, 5, true},
                                     {"2026-01-12", 4, 1, true},
                                     {"2026-01-20", 4, 4, true},
                                     {"2026-01-15", 4, 4, false},
                                     {"garbage", 4, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.last);
        UplayerPrefs::SetString(kLastDate, c.last);
        UplayerPrefs::SetInt(kDays, c.storedDays);
        UplayerPrefs::SetDouble(kDay, 300);
        engine::GameObject* object = world.Object("TimeTracker");
        object->AddComponent<TimeTracker>();
        EXPECT_EQ(UplayerPrefs::GetInt(kDays, 0), c.expectDays);
        // The default of -1 tells a missing value from a stored one: a restart must really write
        // 0.
        EXPECT_EQ(UplayerPrefs::GetDouble(kDay, -1), c.dayRestarts ? 0 : 300);
        EXPECT_EQ(UplayerPrefs::GetString(kLastDate, ""), "2026-01-15");
        // The date is examined when a tracker starts, so each case needs one of its own.
        engine::GameObject::DestroyImmediate(object);
    }
}

// A start on the date of the last one still works out its next steps, so its play reports them.
TEST_F(TimeTrackerTest, AStartOnTheSameDateStillReportsTheStepsItsPlayPasses) {
    UplayerPrefs::SetString(kLastDate, "2026-01-15");
    UplayerPrefs::SetDouble(kDay, 590);
    UplayerPrefs::SetDouble(kTotal, 3590);
    TimeTracker& tracker = Start();
    EXPECT_EQ(tracker.nextDailyTimeThreshold, 600);
    EXPECT_EQ(tracker.nextTotalTimeThreshold, 3600);
    // 61 seconds bring the day to 651 and the total to 3651, past 600 and 3600. The total's report
    // comes before the day's.
    world.Advance(61);
    EXPECT_EQ(Reported(),
              (std::vector<std::string>{"achievement_play_1_hour", "achievement_day_play_10_minutes"}));
}

// A day step reached while signed out is kept and reported at the next sign-in, once.
TEST_F(TimeTrackerTest, ADayStepMissedWhileSignedOutIsReportedAtTheNextSignIn) {
    // SetUp has signed in already, so the test signs out before the tracker starts.
    platform->SignOut();
    UplayerPrefs::SetDouble(kDay, 590);
    TimeTracker& tracker = Start();
    world.Advance(61);
    EXPECT_TRUE(Reported().empty());
    // The tracker moves on to 1800 although the report could not go out; the 600 it passed is kept
    // in a list of its own.
    EXPECT_EQ(tracker.nextDailyTimeThreshold, 1800);
    EXPECT_EQ(tracker.DumpState()["missedDaySteps"], nlohmann::json::array({600.0}));

    platform->SignIn();
    AchievementManager::CheckAllPendingAchievementsOnLogin();
    EXPECT_EQ(Reported(), std::vector<std::string>{"achievement_day_play_10_minutes"});
    EXPECT_TRUE(tracker.DumpState()["missedDaySteps"].empty());
    // The first check emptied the list of missed steps, so a second one has nothing left to
    // report.
    AchievementManager::CheckAllPendingAchievementsOnLogin();
    EXPECT_TRUE(Reported().empty());
}

// Time in the background is not counted.
TEST_F(TimeTrackerTest, APauseStoresThePlayedTimeAndTheBackgroundIsNotCounted) {
    Start();
    world.Advance(30);
    world.runtime().Pause();
    EXPECT_NEAR(UplayerPrefs::GetDouble(kTotal, 0), 30, 0.1);
    // The 500 seconds away must not appear: the total is 30 + 30 = 60, not 560. Each pause stores
    // the total, which is why a second one comes before the last reading.
    world.runtime().Resume(500);
    world.Advance(30);
    world.runtime().Pause();
    EXPECT_NEAR(UplayerPrefs::GetDouble(kTotal, 0), 60, 0.1);
}

}  // namespace
