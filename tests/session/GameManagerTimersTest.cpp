/*
 * Drives a game session through simulated time and checks its timed and date-based work:
 * leaderboard resets, forced rewards, daily reward, periodic saves and scene changes. Most tests
 * put values into the preferences, build a SessionScene in a TestWorld, then advance frames or
 * seconds and read the preferences back. Expected results travel through shared state such as the
 * preferences, static manager fields and the current GameManager instance, so stored values must
 * be in place before the frame or call that reads them. Replacement services record calls, and in
 * the reward tests hold the answers, so that a test decides when each reply arrives.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "backend/GooglePlayServiceManager.h"
#include "backend/ServerApi.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/Preferences.h"
#include "foundations/DevelopmentManager.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/TimeManager.h"
#include "foundations/UplayerPrefs.h"
#include "foundations/WebRequest.h"
#include "minigames/rescue/MiniGameManager.h"
#include "platform/Reachability.h"
#include "playfield/CarRepository.h"
#include "services/AppLovinAds.h"
#include "session/CoinManager.h"
#include "session/DiamondManager.h"
#include "session/GameManager.h"
#include "support/RescueBoard.h"
#include "support/SessionScene.h"
#include "support/TestWorld.h"
#include "support/ZoneScope.h"
#include "ui/CongratulatonManeger.h"
#include "ui/HudEvenetHandler.h"

namespace {

using Date = GameManager::CalendarDate;

// The default "<absent>" keeps a missing key distinct from a stored empty text or "0", so a failed
// expectation shows which of them occurred.
std::string Stored(ENUM_prefsKeys key) {
    return UplayerPrefs::GetString(ToString(key), "<absent>");
}

// Amounts are written as text, like dates and reward lists, so numeric sums such as "500" go
// through the string form of the preferences.
void Store(ENUM_prefsKeys key, const std::string& value) {
    UplayerPrefs::SetString(ToString(key), value);
}

// Holds every forced-reward report until the test answers it.
class HeldApi : public ServerApi {
  public:
    // One pending report. Its answer callback outlives the routine that delivered it and may be
    // called at any later point, in any order relative to the other reports.
    struct Report {
        std::string value, type;
        std::function<void(bool, std::string)> answer;
    };
    std::vector<Report> reports;

    // Reports are queued in the order they are sent and the callback is not run here. A reward
    // therefore stays unanswered until the test calls answer, which is how late and overlapping
    // replies are produced.
    engine::Routine ForceRewardReport(std::string value, std::string type,
                                      std::function<void(bool, std::string)> callBack) override {
        reports.push_back({value, type, std::move(callBack)});
        // Ends the routine at once. It also makes the function a coroutine, as its return type
        // needs, although there is nothing to wait for.
        co_return;
    }
    // Gives just the amounts in sending order, so one comparison covers both how many reports went
    // out and which reward each one carried.
    std::vector<std::string> Values() const {
        std::vector<std::string> values;
        for (const Report& r : reports) values.push_back(r.value);
        return values;
    }
};

// Both overrides write to one list, which lets a test check the order of the two calls as well as
// their presence.
class BannerAds : public AppLovinAds {
  public:
    std::vector<std::string> calls;
    void DestroyAllBanners() override { calls.push_back("all"); }
    void DestroyDuriRarPageBanner() override { calls.push_back("page"); }
};

// ---- calendar resets ----

TEST(LeaderboardResetTest, EachSumResetsWhenItsPeriodHasPassed) {
    test::TestWorld world;
    // No session scene is built in this test, so the preferences component is added by hand before
    // anything is stored.
    world.Object("Prefs")->AddComponent<UplayerPrefs>();
    // The periods differ at the edges. 2026-01-31 is a Saturday and 2026-02-01 a Sunday, so day
    // and month change but the Monday-based week does not. From 2025-12-31 to 2026-01-01 the
    // weekday week continues, yet the weekly sum resets because the year changed. Comparing week
    // or month numbers alone would miss 2025-01-15 to 2026-01-15, so the year has to count too.
    const struct {
        const char* name;
        const char* saved;
        Date today;
        bool daily, weekly, monthly;
    } cases[] = {
        {"new year", "2025-12-31", {2026, 1, 1}, true, true, true},
        {"same day", "2026-01-15", {2026, 1, 15}, false, false, false},
        {"next day of the week", "2026-01-14", {2026, 1, 15}, true, false, false},
        {"Sunday to Monday", "2026-01-11", {2026, 1, 12}, true, true, false},
        {"new month inside a week", "2026-01-31", {2026, 2, 1}, true, false, true},
        {"same week and month a year later", "2025-01-15", {2026, 1, 15}, true, true, true},
        {"first to last days of a year", "2025-01-01", {2025, 12, 30}, true, true, true},
        {"never checked", "-1", {2026, 1, 15}, false, false, false},
        {"not a date", "2026-13-01", {2026, 1, 15}, false, false, false},
        {"not a date at all", "soon", {2026, 1, 15}, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Sums and dates are written again for each row, because the checks of the previous row
        // may have zeroed the sums and have moved the dates.
        for (ENUM_prefsKeys sum :
             {ENUM_prefsKeys::totalCoinQuantityDaily, ENUM_prefsKeys::totalCoinQuantityWeekly,
              ENUM_prefsKeys::totalCoinQuantityMonthly})
            Store(sum, "500");
        for (ENUM_prefsKeys date :
             {ENUM_prefsKeys::DailyDateLeaderBoard, ENUM_prefsKeys::WeeklyDateLeaderBoard,
              ENUM_prefsKeys::MonthlyDateLeaderBoard})
            Store(date, c.saved);
        // The three checks work on separate date keys and separate sums, so each can reset or keep
        // its own sum whatever the other two decide.
        GameManager::CheckDailyReset(c.today);
        GameManager::CheckWeeklyReset(c.today);
        GameManager::CheckMonthlyReset(c.today);
        EXPECT_EQ(Stored(ENUM_prefsKeys::totalCoinQuantityDaily), c.daily ? "0" : "500");
        EXPECT_EQ(Stored(ENUM_prefsKeys::totalCoinQuantityWeekly), c.weekly ? "0" : "500");
        EXPECT_EQ(Stored(ENUM_prefsKeys::totalCoinQuantityMonthly), c.monthly ? "0" : "500");
        const std::string today = GameManager::DateText(c.today);
        // The date moves to today even when no sum is reset. For a saved "-1" or an unreadable
        // date the 500 is kept and counting goes on from today, so the next check has a valid date
        // to compare with.
        EXPECT_EQ(Stored(ENUM_prefsKeys::DailyDateLeaderBoard), today);
        EXPECT_EQ(Stored(ENUM_prefsKeys::WeeklyDateLeaderBoard), today);
        EXPECT_EQ(Stored(ENUM_prefsKeys::MonthlyDateLeaderBoard), today);
    }
}

TEST(LeaderboardResetTest, WeeksStartOnMondayAndTheLastDaysOfAYearKeepCounting) {
    // Week 1 is the first Monday-based week with at least four days in the year. 2026-01-01 is a
    // Thursday, so it is in week 1 and Monday 2026-01-05 starts week 2. 2027-01-01 is a Friday, so
    // it still belongs to week 53 of the year before. Late December does not wrap to 1: Monday
    // 2024-12-30 gives 53, where ISO numbering gives 1.
    const struct {
        Date date;
        int week;
    } cases[] = {
        {{2025, 12, 31}, 53}, {{2026, 1, 1}, 1},    {{2026, 1, 4}, 1},  {{2026, 1, 5}, 2},
        {{2024, 12, 30}, 53}, {{2027, 1, 1}, 53},   {{2021, 1, 3}, 53}, {{2021, 1, 4}, 1},
        {{2024, 1, 1}, 1},    {{2024, 12, 29}, 52}, {{2023, 1, 1}, 52},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(GameManager::DateText(c.date));
        EXPECT_EQ(GameManager::WeekOfYear(c.date), c.week);
    }
}

// Late on 31 December local time the day is still the old year's, though UTC has moved on; the
// sums the coins manager loads afterwards are the reset ones.
TEST(LeaderboardResetTest, TheStartChecksTheLocalDateBeforeTheSumsAreLoaded) {
    // A POSIX zone of "+5" lies five hours behind UTC, so 03:00 UTC on 1 January is 22:00 on 31
    // December here.
    test::ZoneScope zone("XYZ+5");
    test::TestWorld world("2026-01-01T03:00:00Z");
    test::SessionScene scene(world);
    for (ENUM_prefsKeys date : {ENUM_prefsKeys::DailyDateLeaderBoard, ENUM_prefsKeys::WeeklyDateLeaderBoard,
                                ENUM_prefsKeys::MonthlyDateLeaderBoard})
        Store(date, "2025-12-30");
    for (ENUM_prefsKeys sum :
         {ENUM_prefsKeys::totalCoinQuantityDaily, ENUM_prefsKeys::totalCoinQuantityWeekly,
          ENUM_prefsKeys::totalCoinQuantityMonthly})
        Store(sum, "700");
    // The first frame runs the start of the session. From 30 to 31 December 2025 only the day
    // changes, so the daily sum drops to 0 while the other two stay at 700. With the UTC date all
    // three would have been reset.
    world.Frames(1);
    EXPECT_EQ(Stored(ENUM_prefsKeys::DailyDateLeaderBoard), "2025-12-31");
    EXPECT_EQ(CoinManager::totalCoinEarnedDaily, 0);
    EXPECT_EQ(CoinManager::totalCoinEarnedWeekly, 700);
    EXPECT_EQ(CoinManager::totalCoinEarnedMonthly, 700);
}

// ---- forced rewards ----

class ForcedRewardTest : public ::testing::Test {
  protected:
    // The page and the window start inactive, so a test can tell when the page opens and can block
    // it by activating the window. The balance of 100 is stored before the first frame, which
    // Start runs later.
    void SetUp() override {
        api = world.Object("Api")->AddComponent<HeldApi>();
        page = world.Object("CongratulationPage");
        page->SetActive(false);
        congrats = world.Object("Congratulation")->AddComponent<CongratulatonManeger>();
        congrats->congratulatonPage = page;
        windows = world.Object("FullWindows");
        window = world.Object("SomeWindow", windows);
        window->SetActive(false);
        HudEvenetHandler::ins->comlateParent = windows;
        Store(ENUM_prefsKeys::DiamondQuantity, "100");
    }
    // The reward list must be stored before the frame, so that the session starts with it. Entries
    // are amounts each followed by "_sep_".
    void Start(const std::string& stored) {
        Store(ENUM_prefsKeys::ForceReward, stored);
        world.Frames(1);
    }
    std::string StoredDiamonds() const { return Stored(ENUM_prefsKeys::DiamondQuantity); }

    test::TestWorld world;
    // Built from world, so it has to be declared after it. Members are also destroyed in reverse
    // order, which takes the scene down while its world still exists.
    test::SessionScene scene{world};
    HeldApi* api = nullptr;
    CongratulatonManeger* congrats = nullptr;
    engine::GameObject* page = nullptr;
    engine::GameObject* windows = nullptr;
    engine::GameObject* window = nullptr;
};

TEST_F(ForcedRewardTest, ThePollerReportsTheLastRewardAfter5sAndThenEvery60s) {
    Start("10_sep_20_sep_");
    // Stops at 4.9 s, just before the first wait ends. The next 0.2 s crosses it.
    world.Advance(GameManager::kForceRewardFirstWaitSeconds - 0.1);
    EXPECT_TRUE(api->reports.empty());
    world.Advance(0.2);
    ASSERT_EQ(api->Values(), std::vector<std::string>{"20"});
    EXPECT_EQ(api->reports[0].type, "1");

    // Accepting 20 removes that entry and leaves "10_sep_", which the next round then reports. The
    // period runs on from the first report, so 59.8 s are still too short and another 0.2 s are
    // enough.
    api->reports[0].answer(true, "");
    EXPECT_EQ(Stored(ENUM_prefsKeys::ForceReward), "10_sep_");
    world.Advance(GameManager::kForceRewardPeriodSeconds - 0.2);
    EXPECT_EQ(api->reports.size(), 1u);
    world.Advance(0.2);
    EXPECT_EQ(api->Values(), (std::vector<std::string>{"20", "10"}));
    api->reports[1].answer(true, "");
    // An emptied list is stored as "0", not as an empty text. The balance is then 100 + 20 + 10 =
    // 130.
    EXPECT_EQ(Stored(ENUM_prefsKeys::ForceReward), "0");
    EXPECT_EQ(StoredDiamonds(), "130");
}

TEST_F(ForcedRewardTest, AnAcceptedRewardIsStoredAsPaidBeforeThePageShowsIt) {
    Start("-1_sep_25_sep_");
    // An active window under the full-window parent holds the page back, while the payment does
    // not wait for it.
    window->SetActive(true);
    world.Advance(GameManager::kForceRewardFirstWaitSeconds + 0.1);
    ASSERT_EQ(api->Values(), std::vector<std::string>{"25"});
    // The "-1" in front is not a payable amount, so once 25 is paid nothing is left and the list
    // becomes "0".
    api->reports[0].answer(true, "");
    // A quit now keeps the diamonds and does not pay them again at the next start.
    EXPECT_EQ(Stored(ENUM_prefsKeys::ForceReward), "0");
    EXPECT_EQ(StoredDiamonds(), "125");
    world.Frames(3);
    EXPECT_FALSE(page->activeSelf()) << "the page waits for the open window";

    window->SetActive(false);
    world.Frames(2);
    ASSERT_TRUE(page->activeSelf());
    EXPECT_EQ(congrats->_enumCongratulatonState, ENUM_congratulatonState::none);
    // Confirming must not add the reward a second time: the balance in memory and the stored one
    // both stay at 100 + 25 = 125.
    congrats->ConfrimButton();
    EXPECT_EQ(DiamondManager::quantity, 125);
    EXPECT_EQ(StoredDiamonds(), "125");
}

TEST_F(ForcedRewardTest, ARefusedReportKeepsTheRewardsAndIsSentAgain) {
    // Both "x" and "0" are passed over from the end, so 7 is the last usable entry. They are also
    // gone from the list afterwards, while the refused 7 remains for the next round.
    Start("7_sep_x_sep_0_sep_");
    world.Advance(GameManager::kForceRewardFirstWaitSeconds + 0.1);
    ASSERT_EQ(api->Values(), std::vector<std::string>{"7"});
    api->reports[0].answer(false, "busy");
    EXPECT_EQ(Stored(ENUM_prefsKeys::ForceReward), "7_sep_");
    EXPECT_EQ(StoredDiamonds(), "100");
    world.Advance(GameManager::kForceRewardPeriodSeconds);
    EXPECT_EQ(api->Values(), (std::vector<std::string>{"7", "7"}));
}

TEST_F(ForcedRewardTest, NothingPositiveStoredSendsNothing) {
    Start("3_sep_");
    // A direct call avoids waiting for the poller and proves that a usable entry does get sent.
    // Without it, the unchanged count in the loop could simply mean that the session was not
    // ready.
    GameManager::ins->ReportForceReward();
    ASSERT_EQ(api->reports.size(), 1u) << "the session is ready to report";
    for (const char* stored : {"-1", "0", "x_sep_-4_sep_", ""}) {
        SCOPED_TRACE(stored);
        Store(ENUM_prefsKeys::ForceReward, stored);
        GameManager::ins->ReportForceReward();
        EXPECT_EQ(api->reports.size(), 1u);
    }
}

// Two reports for the same reward can be out at once (60 s apart, the answer may be late);
// entries the configuration adds meanwhile stay.
TEST_F(ForcedRewardTest, LateAnswersPayEachRewardOnceAndKeepNewEntries) {
    Start("20_sep_");
    // At 65.1 s both the 5 s and the 65 s rounds have passed. The first report is still
    // unanswered, so the same entry is sent again.
    world.Advance(GameManager::kForceRewardFirstWaitSeconds + GameManager::kForceRewardPeriodSeconds + 0.1);
    ASSERT_EQ(api->Values(), (std::vector<std::string>{"20", "20"}));
    Store(ENUM_prefsKeys::ForceReward, "20_sep_30_sep_");
    // The entry is found by its value, not by its position: 20 is removed although 30 is now the
    // last one. The second answer finds no 20 any more, so it changes nothing and the balance
    // stays at 100 + 20 = 120.
    api->reports[0].answer(true, "");
    EXPECT_EQ(Stored(ENUM_prefsKeys::ForceReward), "30_sep_");
    api->reports[1].answer(true, "");
    EXPECT_EQ(Stored(ENUM_prefsKeys::ForceReward), "30_sep_");
    EXPECT_EQ(StoredDiamonds(), "120");
}

TEST(ForcedRewardUnloadedTest, RewardsWaitWhileTheDiamondBalanceIsNotLoaded) {
    test::TestWorld world;
    // A missing manager early in the start block leaves the balance unloaded.
    test::SessionScene scene(world, {.leaveOut = {"GameHudManager"}});
    auto* api = world.Object("Api")->AddComponent<HeldApi>();
    Store(ENUM_prefsKeys::ForceReward, "25_sep_");
    // The wait for the first report has passed, so the missing report is due to the unloaded
    // balance and not to the timer. The entry must stay stored, or the reward would be lost.
    world.Advance(GameManager::kForceRewardFirstWaitSeconds + 0.1);
    EXPECT_TRUE(api->reports.empty());
    EXPECT_EQ(Stored(ENUM_prefsKeys::ForceReward), "25_sep_");
}

// ---- versions ----

TEST(VersionTest, ForcedAndSpecificUpdateComparisons) {
    const struct {
        const char* app;
        const char* other;
        bool older, same;
    } cases[] = {
        {"1.2.3", "1.10.0", true, false},  {"1.2.3", "1.2.3", false, true},  {"01.2.3", "1.2.3", false, true},
        {"1.10.0", "1.2.3", false, false}, {"2.0.0", "10.0.0", true, false}, {"1.2.3", "1.2.4", true, false},
        {"1.2.3.9", "1.2.3", false, true}, {"1.3.0", "1.2.9", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.app) + " vs " + c.other);
        EXPECT_EQ(GameManager::VersionForcedUpdate(c.app, c.other), c.older);
        EXPECT_EQ(GameManager::VersionSpecificUpdate(c.app, c.other), c.same);
    }
    // Too few parts, a part that is not a number, a part that is too large and an empty text are
    // all rejected with an exception. The bad text is tried once as the first argument and once as
    // the second.
    for (const char* bad : {"1.2", "1.x.3", "1.2.70000", ""}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(GameManager::VersionForcedUpdate(bad, "1.2.3"), std::invalid_argument);
        EXPECT_THROW(GameManager::VersionSpecificUpdate("1.2.3", bad), std::invalid_argument);
    }
}

// ---- daily reward, first vehicle level ----

// Network time decides once it is known; before, the device clock does.
TEST(DailyRewardDueTest, DueOnceTheClaimIntervalHasPassed) {
    test::TestWorld world;
    // Reports no connection from before the session is built, so the rows of the table decide
    // whether network time is known.
    platform::Reachability::Script(platform::NetworkReachability::NotReachable);
    test::SessionScene scene(world);
    auto* web = world.Object("Web")->AddComponent<WebRequest>();
    const int interval = DevelopmentManager::ins->DailyRewardClaimTime;
    const int now = TimeManager::GetCurrentUnixTimestamp();
    constexpr int kDay = 24 * 60 * 60;
    // The limit is inclusive: exactly the interval is due, one second less is not. With network
    // time a day behind, a claim made one interval ago has an elapsed time of interval - 86400
    // seconds, so it is not due although the device clock alone would allow it.
    const struct {
        const char* name;
        std::optional<int> claimedAt;
        std::optional<int> networkAheadSeconds;
        bool due;
    } cases[] = {
        {"never claimed", std::nullopt, std::nullopt, true},
        {"claimed just now", now, std::nullopt, false},
        {"claimed a second short of the interval ago", now - interval + 1, std::nullopt, false},
        {"claimed the interval ago", now - interval, std::nullopt, true},
        {"never claimed, network time known", std::nullopt, 0, true},
        {"claimed just now, network time two days ahead", now, 2 * kDay, true},
        {"claimed the interval ago, network time a day behind", now - interval, -kDay, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.claimedAt) {
            UplayerPrefs::SetInt(ToString(ENUM_prefsKeys::DailyRewardsTime), *c.claimedAt);
        } else {
            // Removing the key gives a true "never claimed" state instead of the claim time left
            // by the row before.
            UplayerPrefs::DeleteByKey(ToString(ENUM_prefsKeys::DailyRewardsTime));
        }
        web->gotTime = c.networkAheadSeconds.has_value();
        web->Date = std::chrono::time_point_cast<std::chrono::microseconds>(
            engine::FromUnixSeconds(now + c.networkAheadSeconds.value_or(0)));
        // Marks the network time as received at this moment, so that Date stands for the present
        // and no uptime has passed since.
        web->updateTime = WebRequest::GetSystemUptime();
        if (!c.networkAheadSeconds) web->Date = WebRequest::kZeroDate;
        EXPECT_EQ(scene.game->HasReward(), c.due);
    }
    // The scripted state is static and would otherwise carry over into later tests.
    platform::Reachability::Script(std::nullopt);
}

TEST(PlaneForEventTest, TheFirstStartRecordsTheTopLevelOnce) {
    test::TestWorld world;
    test::SessionScene scene(world);
    const std::string key = ToString(ENUM_prefsKeys::LastFreePlaneForEvent);
    // With -1, meaning no free car yet, the stored level is 0 and not -1. The default of -1 in the
    // read below therefore also shows that the key was written.
    CarRepository::lastFreeCar = -1;
    scene.game->SetPlaneForEvent();
    EXPECT_EQ(UplayerPrefs::GetInt(key, -1), 0);
    // Deleting the key makes the next call a first one again. It records 6, and the later call
    // with 9 leaves that value alone because the key now exists.
    UplayerPrefs::DeleteByKey(key);
    CarRepository::lastFreeCar = 6;
    scene.game->SetPlaneForEvent();
    CarRepository::lastFreeCar = 9;
    scene.game->SetPlaneForEvent();
    EXPECT_EQ(UplayerPrefs::GetInt(key, -1), 6);
}

// ---- periodic save and the asset unloader ----

class PeriodicSaveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        board = world.Object("MiniGameBoard");
        board->SetActive(false);
        test::RescueController(*board);
        // Each save is counted through the step name the session reports, so the count covers
        // periodic saves and the one made on pause alike.
        scene.game->stepObserver = [this](const std::string& step) {
            if (step == "GameManager.MarkLocalDataChanged") ++saves;
        };
    }
    test::TestWorld world;
    test::SessionScene scene{world};
    engine::GameObject* board = nullptr;
    int saves = 0;
};

TEST_F(PeriodicSaveTest, EveryMinuteOfPlayAndNotAgainOnceTheMiniGameWasOpen) {
    world.Advance(59.9);
    EXPECT_EQ(saves, 0);
    world.Advance(0.2);
    EXPECT_EQ(saves, 1);
    world.Advance(60);
    EXPECT_EQ(saves, 2);

    // The save due at 180 s finds the board open. It is skipped and no further one is scheduled,
    // so closing the board and playing three more minutes still leaves the count at 2.
    board->SetActive(true);
    world.Advance(60);
    EXPECT_EQ(saves, 2) << "no save while the mini-game is open";
    board->SetActive(false);
    world.Advance(180);
    EXPECT_EQ(saves, 2) << "the chain restarts only with the next scene load";
}

TEST_F(PeriodicSaveTest, EveryFifthPeriodicSaveWaitsForTheDisk) {
    // Shifts the checks one second past the due times. Each following step of a minute then
    // contains exactly one periodic save, away from its edges.
    world.Advance(1);
    std::vector<bool> synced;
    for (int minute = 1; minute <= GameManager::kSyncedPeriodicSaveEvery * 2; ++minute) {
        const uint64_t commits = engine::Preferences::Store().commitCount();
        world.Advance(GameManager::kSavePeriodSeconds);
        // The commit count has to grow first. Otherwise lastCommitSynced could still describe an
        // older commit and the recorded pattern would mean nothing.
        ASSERT_GT(engine::Preferences::Store().commitCount(), commits) << "minute " << minute;
        synced.push_back(engine::Preferences::Store().lastCommitSynced());
    }
    EXPECT_EQ(synced,
              (std::vector<bool>{false, false, false, false, true, false, false, false, false, true}));

    world.runtime().Pause();
    EXPECT_TRUE(engine::Preferences::Store().lastCommitSynced()) << "the pause save is synced";
}

TEST_F(PeriodicSaveTest, ATimeAwayCountsNoMinutesOfPlay) {
    world.Advance(30);
    world.runtime().Pause();
    EXPECT_EQ(saves, 1) << "the pause saves";
    // The 600 s away are not added to the play time: 30 + 29.8 = 59.8 s give no save, and 0.4 s
    // more reach 60.2 s. The save made on pause does not restart the minute either.
    world.runtime().Resume(600);
    world.Advance(29.8);
    EXPECT_EQ(saves, 1);
    world.Advance(0.4);
    EXPECT_EQ(saves, 2);
}

TEST_F(PeriodicSaveTest, UnusedAssetsAreUnloadedEvery15sOfRealTime) {
    // The counter is static and may already hold requests, so the test compares differences. At
    // 14.9 s there is none, and by 45.1 s the ones at 15, 30 and 45 s have been made.
    const int before = engine::Resources::unloadRequests();
    world.Advance(14.9);
    EXPECT_EQ(engine::Resources::unloadRequests(), before);
    world.Advance(30.2);
    EXPECT_EQ(engine::Resources::unloadRequests(), before + 3);
}

// ---- scene changes ----

class SceneChangeTest : public ::testing::Test {
  protected:
    static constexpr int kSessionScene = 5;
    static constexpr int kEventScene = 6;

    void SetUp() override {
        engine::SceneManager& scenes = engine::SceneManager::Get();
        scenes.Register(GameManager::kMainSceneBuildIndex, "mainScene",
                        [this](engine::Scene&) { ++mainLoads; });
        scenes.Register(kSessionScene, "session", [this](engine::Scene&) { ++sessionLoads; });
        scenes.Register(kEventScene, GameManager::kEventScene, [this](engine::Scene&) { ++eventLoads; });
        // The scene is loaded before the session is built, so that the session's objects belong to
        // it and go away with it. This load already counts, which is why a restart is expected to
        // bring sessionLoads to 2.
        scenes.LoadSceneNow(kSessionScene);
        // The ads manager is left out so that a test can add its own recording one.
        scene.emplace(world, test::SessionSceneOptions{.leaveOut = {"AppLovinAds"}});
        game = scene->game;
        game->stepObserver = [this](const std::string& step) {
            if (step == "GameManager.MarkLocalDataChanged") ++saves;
        };
        world.Frames(1);
        // Drops whatever was counted during the first frame, so the tests see just the saves of
        // the action they trigger.
        saves = 0;
    }

    test::TestWorld world;
    // Optional because the session cannot be built with the other members: SetUp must load its
    // scene first.
    std::optional<test::SessionScene> scene;
    GameManager* game = nullptr;
    int mainLoads = 0, sessionLoads = 0, eventLoads = 0, saves = 0;
};

TEST_F(SceneChangeTest, ReturnToMainSavesShowsTheLoadingPageAndLoadsTheMainScene) {
    // A load of a few frames, so the page of this scene can be looked at before it goes.
    engine::SceneManager::Get().asyncLoadFrames = 3;
    engine::GameObject* loading = world.Object("Loading");
    loading->SetActive(false);
    HudEvenetHandler::ins->LoadingWindow = loading;
    game->ReturnToMain();
    world.Frames(1);
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(loading->activeSelf());
    // Runs past the three loading frames with two to spare, so the load has finished when it is
    // counted.
    world.Frames(engine::SceneManager::Get().asyncLoadFrames + 2);
    EXPECT_EQ(mainLoads, 1);
}

TEST_F(SceneChangeTest, RestartClearsTheRestoreMarkDropsTheBannersAndReloadsTheScene) {
    auto* api = world.Object("Api")->AddComponent<ServerApi>();
    api->isRestoring = true;
    auto* ads = world.Object("Ads")->AddComponent<BannerAds>();
    game->RestartGame();
    // Checked before any frame runs: the mark is cleared and the banners are dropped within the
    // call itself, while the scene is reloaded in the next frame.
    EXPECT_FALSE(api->isRestoring);
    EXPECT_EQ(ads->calls, (std::vector<std::string>{"all", "page"}));
    world.Frames(1);
    EXPECT_EQ(sessionLoads, 2);
    // The load callback here just counts and builds no new session, so the instance stays null
    // after the old one is destroyed.
    EXPECT_EQ(GameManager::ins, nullptr) << "the old session went with its scene";
}

TEST_F(SceneChangeTest, TheEventSceneIsEnteredAfterASaveAndAnAchievementReport) {
    auto* services = world.Object("PlayGames")->AddComponent<GooglePlayServiceManager>();
    game->LoadEventScene();
    // The save and the report must both have happened when the call returns, since the next frame
    // loads the event scene and this session may no longer be there to do them.
    EXPECT_EQ(saves, 1);
    ASSERT_EQ(services->achievementReports.size(), 1u);
    EXPECT_EQ(services->achievementReports[0].id, game->eventSceneAchievementId);
    EXPECT_EQ(services->achievementReports[0].progress, 100);
    world.Frames(1);
    EXPECT_EQ(eventLoads, 1);
}

}  // namespace
