/*
 * Checks the game's time keeping: what an absence pays, when the offline window or the daily
 * rewards open, how clocks and countdowns convert, and how the last visit is recorded. Most tests
 * build a small world, store preferences as an earlier session would have left them, then run
 * frames or call TimeManager and read the results. Network time comes from a local responder,
 * which has to be configured before the request client starts. Many results sit in static members,
 * so table-driven tests on absences build a new world for each row.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "backend/ServerApi.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/StateDump.h"
#include "foundations/DevelopmentManager.h"
#include "foundations/ENUM_eventPrefsKeys.h"
#include "foundations/GameConfig.h"
#include "foundations/LogManager.h"
#include "foundations/TimeManager.h"
#include "foundations/UplayerPrefs.h"
#include "foundations/WebRequest.h"
#include "platform/LaunchSettings.h"
#include "platform/RemoteConfig.h"
#include "playfield/RacePathManager.h"
#include "services/ConsentMenu.h"
#include "services/GameNotificationsManager.h"
#include "session/CoinManager.h"
#include "session/EarningBoosterManager.h"
#include "session/GameManager.h"
#include "session/OfflineEarningManager.h"
#include "session/SplashManager.h"
#include "session/TycoonBoosterManager.h"
#include "store/MemberShipManager.h"
#include "support/FrameLoop.h"
#include "support/SessionScene.h"
#include "support/SntpResponder.h"
#include "support/TestWorld.h"
#include "ui/EventHandleManager.h"
#include "ui/GameHudManager.h"
#include "ui/HudEvenetHandler.h"

namespace {

using namespace std::chrono_literals;

// Seconds from 1900, where NTP starts counting, to the Unix epoch in 1970.
constexpr int64_t kNtpEraToUnixSeconds = 2208988800;
// Coins per second, used as the income rate, so an expected payout is the seconds times ten.
constexpr double kEstimate = 10;
// Long enough for the offline window's and the daily check's waits.
constexpr double kSettleSeconds = 3;

// Drops the fraction of a second, and the 32-bit result wraps in 2036 as the protocol's own field
// does.
uint32_t NtpSeconds(engine::SystemTime time) {
    return static_cast<uint32_t>(static_cast<int64_t>(engine::ToUnixSeconds(time)) + kNtpEraToUnixSeconds);
}

std::string Key(ENUM_prefsKeys key) {
    return ToString(key);
}

// A time server answering with `networkNow`, and the request client that asks it.
class NetworkClock {
  public:
    // The responder is built first because the settings need its port. They are global and must be
    // in place before a client asks for the time.
    explicit NetworkClock(engine::SystemTime networkNow) : server_(NtpSeconds(networkNow), 0) {
        platform::LaunchSettings settings;
        settings.ntpHost = "127.0.0.1";
        settings.ntpPort = server_.port();
        platform::LaunchSettings::Set(settings);
    }
    // Must be called before StartAndFetch, which reads the pointer kept here.
    WebRequest* Create(test::TestWorld& world) {
        web_ = world.Object("WebRequest")->AddComponent<WebRequest>();
        web_->ntpTimeoutMs = 1000;
        return web_;
    }
    // Runs the first frame, whose start asks for the time, and frames until the answer is in.
    void StartAndFetch(test::TestWorld& world) {
        world.Frames(1);
        // A failed assertion in a helper leaves only the helper, so the calling test would go on
        // after a timeout.
        ASSERT_TRUE(test::RunFramesUntil(world, [this] { return !web_->exchangeInFlight(); }));
    }

  private:
    test::SntpResponder server_;
    WebRequest* web_ = nullptr;
};

// A main scene with the offline-earnings page and the hub's input blocker, entered with network
// time already known (as after the splash scene). Its start, in the next frame, runs the start-up
// offline check; the daily rewards open from level 1.
class OfflineScene {
  public:
    // The order matters: preferences must exist before the callback writes to them, and both the
    // stored values and the network time must be there before the session scene starts and checks
    // the absence.
    explicit OfflineScene(const std::function<void()>& storeBeforeStart = {})
        : network(world.clock().UtcNow()) {
        world.Object("Prefs")->AddComponent<UplayerPrefs>();
        if (storeBeforeStart) storeBeforeStart();
        network.Create(world);
        network.StartAndFetch(world);
        scene = std::make_unique<test::SessionScene>(world);
        engine::GameObject* pageObject = world.Object("OfflinePage");
        page = pageObject->AddComponent<OfflineEarningManager>();
        // Starts hidden, so an active page later proves that the window was opened.
        pageObject->SetActive(false);
        GameHudManager::ins->offlineEarningManager = page;
        lock = world.Object("Lock");
        lock->SetActive(false);
        HudEvenetHandler::ins->lockBackground = lock;
        DevelopmentManager::ins->DailyRewardStartLevel = 1;
    }

    bool WindowShown() const { return page->gameObject().activeSelf(); }

    // The world is declared first because the network clock is initialised from its clock. Members
    // are destroyed in reverse, so the scene goes before the world that holds its objects.
    test::TestWorld world;
    NetworkClock network;
    std::unique_ptr<test::SessionScene> scene;
    OfflineEarningManager* page = nullptr;
    engine::GameObject* lock = nullptr;
};

// Writes the moment of quitting on TimeManager's own scale, relative to the world's present time.
void StoreQuitTime(int secondsAgo) {
    UplayerPrefs::SetInt(Key(ENUM_prefsKeys::TimeInSecondWhenQuitting),
                         TimeManager::CurrentTime_seconds() - secondsAgo);
}

// Takes text rather than a number so that unreadable and huge estimates can be stored too.
void StoreEstimate(const char* text) {
    UplayerPrefs::SetString(Key(ENUM_prefsKeys::LatestCoinEstimation), text);
}

TEST(OfflineAbsence, ResumePaysShortPausesAtOnceAndHandsLongerOnesToTheWindow) {
    // An empty windowPrize means that the window must stay closed. The absence can differ from the
    // time away, because it is capped and cannot be negative.
    struct Case {
        const char* name;
        double away;
        bool member = false;
        int tycoonLevel = 0;
        bool clockSetBack = false;
        int absence;
        double paidAtOnce;
        std::optional<double> windowPrize;
        bool dailyCheck;
    };
    // At 10 coins per second, 5 s pay nothing, 6 to 299 s pay at once and 300 s open the window
    // with 3000. Three hours count as 7200 s for a non-member, but in full for a member, who gets
    // 108000 * 1.2 = 129600. Tycoon level 10 adds 14 percent, and membership adds its 20 to that:
    // the factor is 1.34, not 1.14 * 1.2.
    const Case cases[] = {
        {"5 s", 5, false, 0, false, 5, 0, std::nullopt, true},
        {"6 s", 6, false, 0, false, 6, 60, std::nullopt, false},
        {"299 s", 299, false, 0, false, 299, 2990, std::nullopt, false},
        {"300 s", 300, false, 0, false, 300, 0, 3000, false},
        {"3 h, non-member", 3 * 3600, false, 0, false, 7200, 0, 72000, false},
        {"3 h, member", 3 * 3600, true, 0, false, 10800, 0, 108000 * 1.2, false},
        {"a minute at tycoon level 10", 60, false, 10, false, 60, 600 * 1.14, std::nullopt, false},
        {"a minute at tycoon level 10, member", 60, true, 10, false, 60, 600 * 1.34, std::nullopt, false},
        {"clock set back an hour", 0, false, 0, true, 0, 0, std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OfflineScene s;
        // Gets the start-up check over with while no quit time is stored, so the payout measured
        // below comes from the resume alone.
        s.world.Frames(1);
        RacePathManager::ins->incomePerSec = kEstimate;
        MemberShipManager::ins->isMember = c.member;
        TycoonBoosterManager::ins->offlineEarningCurrentLevel = c.tycoonLevel;
        const double coinsBefore = CoinManager::quantity;

        s.world.runtime().Pause();
        // The quit time saved at the pause now lies an hour ahead, and the absence must come out
        // as 0 rather than -3600.
        if (c.clockSetBack) s.world.clock().Set(s.world.clock().UtcNow() - 1h);
        s.world.runtime().Resume(c.away);
        s.world.Advance(kSettleSeconds);

        EXPECT_EQ(TimeManager::absceneSeconds, c.absence);
        EXPECT_NEAR(CoinManager::quantity - coinsBefore, c.paidAtOnce, 0.01);
        EXPECT_EQ(s.WindowShown(), c.windowPrize.has_value());
        if (c.windowPrize) {
            // The window only offers the prize: the coins have not been added yet, which is why
            // these rows expect nothing paid at once.
            EXPECT_NEAR(s.page->prize, *c.windowPrize, 0.01);
            EXPECT_EQ(s.page->activeParticle, 0) << "no coin particles on resume";
            EXPECT_TRUE(HudEvenetHandler::ins->openWindow);
            EXPECT_FALSE(EventHandleManager::ins->activeMouse);
            EXPECT_FALSE(s.lock->activeSelf()) << "the window unlocks the input it locked";
        }
        EXPECT_EQ(TimeManager::openedDaily, c.dailyCheck) << "the daily check opens the daily rewards";
    }
}

// Unlike a resume, a start puts even a 6 s absence in the window instead of paying it directly.
TEST(OfflineAbsence, StartUpOpensTheWindowForAnyPaidAbsence) {
    struct Case {
        const char* name;
        // Runs before the scene starts and leaves the preferences as the last session would have.
        std::function<void()> store;
        std::optional<double> windowPrize;
        bool dailyCheck;
    };
    // A missing or unreadable estimate pays nothing and leads on to the daily check. So does
    // 1e307, because 100 s of it would be 1e309, beyond what a double can hold.
    const Case cases[] = {
        {"away 100 s", [] { StoreQuitTime(100), StoreEstimate("10"); }, 1000, false},
        {"away 6 s", [] { StoreQuitTime(6), StoreEstimate("10"); }, 60, false},
        // The rate saved at quit holds the boosters' factors; each pays only while its time ran.
        {"x5 with 20 s left",
         [] {
             // The saved 50 is the base rate of 10 times five, so 20 s at 50 and 80 s at 10 give
             // 1800.
             StoreQuitTime(100), StoreEstimate("50");
             UplayerPrefs::SetInt(ToString(ENUM_eventPrefsKeys::EarningBoosterRemainingTime_e), 20);
         },
         20 * 50 + 80 * 10, false},
        {"x5 with 60 s and x2 with 30 s left",
         [] {
             // Both boosters run for 30 s at 100, the x5 alone for another 30 s at 50, and the
             // last 40 s pay the base 10: 3000 + 1500 + 400 = 4900.
             StoreQuitTime(100), StoreEstimate("100");
             UplayerPrefs::SetInt(ToString(ENUM_eventPrefsKeys::EarningBoosterRemainingTime_e), 60);
             UplayerPrefs::SetInt(ToString(ENUM_eventPrefsKeys::SpeedBoosterRemainingTime_e), 30);
         },
         30 * 100 + 30 * 50 + 40 * 10, false},
        {"x5 for good",
         [] {
             // The marker is not a number of seconds: the factor holds for the whole absence, 100
             // s at 50.
             StoreQuitTime(100), StoreEstimate("50");
             UplayerPrefs::SetInt(ToString(ENUM_eventPrefsKeys::EarningBoosterRemainingTime_e),
                                  EarningBoosterManager::kPermanentMarker);
         },
         5000, false},
        {"away 5 s", [] { StoreQuitTime(5), StoreEstimate("10"); }, std::nullopt, true},
        {"estimate never saved", [] { StoreQuitTime(100); }, std::nullopt, true},
        {"estimate unreadable", [] { StoreQuitTime(100), StoreEstimate("lots"); }, std::nullopt, true},
        {"quit time far in the past",
         [] {
             // The distance from here to the present does not fit an int. It must be computed in a
             // wider type and then capped at 7200 s, which gives 72000.
             UplayerPrefs::SetInt(Key(ENUM_prefsKeys::TimeInSecondWhenQuitting),
                                  std::numeric_limits<int>::min());
             StoreEstimate("10");
         },
         72000, false},
        {"estimate beyond any amount", [] { StoreQuitTime(100), StoreEstimate("1e307"); }, std::nullopt,
         true},
        {"never quit", [] { StoreEstimate("10"); }, std::nullopt, false},
        {"quit time unreadable",
         [] {
             // An unreadable quit time counts as never having quit: neither the window nor the
             // daily check follows, in contrast to an unreadable estimate.
             UplayerPrefs::SetString(Key(ENUM_prefsKeys::TimeInSecondWhenQuitting), "yesterday");
             StoreEstimate("10");
         },
         std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OfflineScene s(c.store);
        s.world.Advance(kSettleSeconds);
        EXPECT_EQ(s.WindowShown(), c.windowPrize.has_value());
        if (c.windowPrize) {
            EXPECT_NEAR(s.page->prize, *c.windowPrize, 0.01);
            EXPECT_EQ(s.page->activeParticle, 1) << "coin particles at start-up";
        }
        EXPECT_EQ(TimeManager::openedDaily, c.dailyCheck);
    }
}

TEST(OfflineAbsence, TheWindowFollowsTheDailyRewardsWhenTheyOpenAtStart) {
    // An hour at 10 coins per second makes the 36000 expected below.
    OfflineScene s([] {
        StoreQuitTime(3600);
        StoreEstimate("10");
        UplayerPrefs::SetInt(Key(ENUM_prefsKeys::UpdateGameInfoSet), 1);
    });
    // The start block loads the level after the offline check, which still sees level 0.
    DevelopmentManager::ins->DailyRewardStartLevel = 0;
    // The start runs only now, so the start level set just above is the one it sees. With the
    // daily rewards opening first, the window is put off and its prize is kept in savedPrize.
    s.world.Advance(kSettleSeconds);
    EXPECT_TRUE(HudEvenetHandler::ins->setOfflineAfterDaily);
    EXPECT_FALSE(s.WindowShown());
    EXPECT_DOUBLE_EQ(TimeManager::ins->savedPrize, 36000);

    // Runs the routine for the postponed window by hand. It must show the saved prize unchanged,
    // without counting the time since the start.
    TimeManager::ins->StartCoroutine(TimeManager::ins->OpenOfflineEarning());
    s.world.Advance(0.2);
    EXPECT_TRUE(s.WindowShown());
    EXPECT_DOUBLE_EQ(s.page->prize, 36000);
}

TEST(OfflineAbsence, TheWindowWaitsForTheMembershipWindowTheSplashAndTheConsentPage) {
    OfflineScene s([] {
        StoreQuitTime(3600);
        StoreEstimate("10");
    });
    // Makes the membership window come first; the splash and consent pages are opened here as
    // further obstacles.
    GameConfig::Ins->membershipBeforeOfflineEarning = true;
    engine::GameObject* member = s.world.Object("MemberWindow");
    HudEvenetHandler::ins->MemberWindow = member;
    auto* splash = s.world.Object("Splash")->AddComponent<SplashManager>();
    splash->splashScreenPage = s.world.Object("SplashPage");
    engine::GameObject* consent = s.world.Object("Consent");
    ConsentMenu::staticMenu = consent;

    s.world.Advance(1);
    EXPECT_TRUE(HudEvenetHandler::ins->goldMemberShipPopUpIsOpen);
    // Closes the three pages one at a time. The window is checked before each closing, so any one
    // page left open must be enough to hold it back.
    for (engine::GameObject* page : {member, splash->splashScreenPage.get(), consent}) {
        EXPECT_FALSE(s.WindowShown());
        page->SetActive(false);
        s.world.Advance(1);
    }
    EXPECT_TRUE(s.WindowShown());
}

TEST(OfflineAbsence, TheStateDumpShowsTheQuitTimeAndTheLastPayout) {
    OfflineScene s;
    s.world.Frames(1);
    RacePathManager::ins->incomePerSec = kEstimate;
    s.world.runtime().Pause();
    // The quit time is saved in whole seconds, so the expected time is rounded down. It is taken
    // between pause and resume, while the clock still shows the moment of the pause.
    const double quitUnix = std::floor(engine::ToUnixSeconds(s.world.clock().UtcNow()));
    const std::string quitTime = engine::ToIso8601(engine::FromUnixSeconds(quitUnix));
    s.world.runtime().Resume(30);
    s.world.Frames(1);
    const nlohmann::json state = engine::StateDump::Collect()["TimeManager"];
    EXPECT_EQ(state["quitTime"], quitTime);
    EXPECT_EQ(state["absceneSeconds"], 30);
    // Thirty seconds at 10 coins.
    EXPECT_EQ(state["lastOfflineEarnings"], 300);
}

// Counts refreshes without contacting a server. The co_return makes the body a coroutine that
// finishes at its first step.
class RecordingServerApi : public ServerApi {
  public:
    int tokenRefreshes = 0;
    engine::Routine RefreshToken() override {
        ++tokenRefreshes;
        co_return;
    }
};

TEST(OfflineAbsence, AnApiTokenOlderThanAWeekIsRefreshed) {
    struct Case {
        const char* name;
        ENUM_raceType race;
        int tokenAgeDays;
        bool quitSaved;
        int refreshes;
    };
    // Seven days are still accepted and eight are not. The last two rows hold back the refresh of
    // an old token: one has no saved quit time, the other is in an event race.
    const Case cases[] = {
        {"7 days", ENUM_raceType::central, 7, true, 0},
        {"8 days", ENUM_raceType::central, 8, true, 1},
        {"8 days, never quit", ENUM_raceType::central, 8, false, 0},
        {"30 days in an event race", ENUM_raceType::thunder, 30, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestWorld world;
        world.Object("Prefs")->AddComponent<UplayerPrefs>();
        auto* api = world.Object("Api")->AddComponent<RecordingServerApi>();
        auto* clock = world.Object("Clock")->AddComponent<TimeManager>();
        GameManager::enumRaceType = c.race;
        // The stored number is a day on the scale of Today, so subtracting the age gives a token
        // of just that many days.
        UplayerPrefs::SetInt(Key(ENUM_prefsKeys::TokenExpTime), clock->Today() - c.tokenAgeDays);
        // Event races keep their quit time under a key of their own; saving it under the wrong one
        // would look like never having quit.
        if (c.quitSaved) {
            UplayerPrefs::SetInt(c.race == ENUM_raceType::central
                                     ? Key(ENUM_prefsKeys::TimeInSecondWhenQuitting)
                                     : ToString(ENUM_eventPrefsKeys::TimeInSecondWhenQuitting_e),
                                 TimeManager::CurrentTime_seconds() - 60);
        }
        clock->LoadTimeInSecondWhenQuittingAndLatestCoinEstimation(false);
        // Gives a started refresh routine a frame to run before the calls are counted.
        world.Frames(1);
        EXPECT_EQ(api->tokenRefreshes, c.refreshes);
    }
}

TEST(GameClocks, UnitsCountFromTheirEpochs) {
    // The extra 0.750 s shows that fractions are dropped: rounding would make each count of
    // seconds one higher.
    test::TestWorld world("2026-01-15T12:00:00.750Z");
    // Counted from the start of 2010, which is 1262304000 in Unix time: 1768478400 - 1262304000 =
    // 506174400. Divided by 3600, that gives the 140604 hours below.
    EXPECT_EQ(TimeManager::CurrentTime_seconds(), 506174400);
    EXPECT_EQ(TimeManager::CurrentTime_hour(), 140604);
    // Counted from the start of year one, 62135596800 seconds before the Unix epoch.
    EXPECT_EQ(TimeManager::CurrentUTCTimeSeconds(), 63904075200);
    EXPECT_EQ(TimeManager::GetCurrentUnixTimestamp(), 1768478400);
    EXPECT_DOUBLE_EQ(TimeManager::DateTimeToTimeStamp(*engine::ParseIso8601("1970-01-02T00:00:01Z")), 86401);
}

// Second counts go on past an int's end: Unix seconds in 2038, game-epoch seconds in 2078.
TEST(GameClocks, SecondCountsPassTheIntRangeAtItsBoundaries) {
    struct Case {
        const char* now;
        int64_t sinceEpoch;
        int64_t unix;
        int64_t sinceYearOne;
    };
    // The pairs in 2038 and 2078 stand on either side of 2147483647, first for Unix seconds and
    // then for seconds since 2010. The first row lies before 2010, so its game count is negative.
    const Case cases[] = {
        {"1970-01-01T00:00:00Z", -1262304000, 0, 62135596800},
        {"2038-01-19T03:14:07Z", 885179647, 2147483647, 64283080447},
        {"2038-01-19T03:14:08Z", 885179648, 2147483648, 64283080448},
        {"2078-01-19T03:14:07Z", 2147483647, 3409787647, 65545384447},
        {"2078-01-19T03:14:08Z", 2147483648, 3409787648, 65545384448},
        {"2199-12-31T23:59:59Z", 5995814399, 7258118399, 69393715199},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now);
        test::TestWorld world(c.now);
        EXPECT_EQ(TimeManager::CurrentTime_seconds(), c.sinceEpoch);
        EXPECT_EQ(TimeManager::GetCurrentUnixTimestamp(), c.unix);
        EXPECT_EQ(TimeManager::CurrentUTCTimeSeconds(), c.sinceYearOne);
    }
}

TEST(OfflineAbsence, AnAbsenceAfter2078IsCountedFromTheSavedQuitTime) {
    test::TestWorld world("2080-01-01T01:00:00Z");
    world.Object("Prefs")->AddComponent<UplayerPrefs>();
    auto* clock = world.Object("Clock")->AddComponent<TimeManager>();
    // 2080-01-01T00:00:00Z, past an int of seconds since 2010.
    UplayerPrefs::SetString(Key(ENUM_prefsKeys::TimeInSecondWhenQuitting), "2208988800");
    StoreEstimate("10");
    // The world's time is 2208992400 on the game's scale, 3600 s after the stored quit time.
    clock->LoadTimeInSecondWhenQuittingAndLatestCoinEstimation(false);
    EXPECT_EQ(TimeManager::absceneSeconds, 3600);
    EXPECT_EQ(clock->prize, 36000);

    // The clock has not moved since, so the saved value must be the present second. It is read
    // back as text because it is too large for an int.
    clock->SaveTimeInSecondWhenQuittingAndLatestCoinEstimation();
    EXPECT_EQ(UplayerPrefs::GetString(Key(ENUM_prefsKeys::TimeInSecondWhenQuitting), ""), "2208992400");
}

TEST(GameClocks, CountdownsRunToUnixTimesFromTheNetworkClock) {
    test::TestWorld world;
    // Taken before any frame runs, so the targets below are measured from a slightly earlier
    // moment than the calls that use them.
    const engine::SystemTime device = world.clock().UtcNow();
    // The network is an hour behind the device.
    NetworkClock network(device - 1h);
    world.Object("Prefs")->AddComponent<UplayerPrefs>();
    network.Create(world);
    auto* clock = world.Object("Clock")->AddComponent<TimeManager>();
    network.StartAndFetch(world);
    const double deviceUnix = engine::ToUnixSeconds(device);

    struct Case {
        // The two expected results belong to the same target, one measured by network time and the
        // other by the device clock.
        double target;
        TimeManager::TimeElement network;
        TimeManager::TimeElement offline;
    };
    // Half a second more than the whole seconds asked, as a frame has run; parts of seconds drop.
    const Case cases[] = {
        {deviceUnix + 125.5, {1, 2, 5}, {0, 2, 5}},
        {deviceUnix + 25 * 3600 + 59.5, {26, 0, 59}, {25, 0, 59}},
        {deviceUnix - 1799.5, {0, 30, 0}, {0, 0, 0}},
        {deviceUnix - 7200, {0, 0, 0}, {0, 0, 0}},
    };
    // A target 125.5 s ahead of the device is 3725 s ahead of the network, hence 1:02:05 against
    // 0:02:05. Hours run past 24 without turning into days. A target already past on the device
    // can still lie ahead on the network, and one past on both gives zeros, not negative parts.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target - deviceUnix);
        const TimeManager::TimeElement left = TimeManager::TimeStampToTimeElement(c.target);
        EXPECT_EQ(std::tie(left.hours, left.minutes, left.seconds),
                  std::tie(c.network.hours, c.network.minutes, c.network.seconds));
        const TimeManager::TimeElement offline = TimeManager::TimeStampToTimeElementOffline(c.target);
        EXPECT_EQ(std::tie(offline.hours, offline.minutes, offline.seconds),
                  std::tie(c.offline.hours, c.offline.minutes, c.offline.seconds));
    }
    // No frame runs before the checks, so the coroutine must fill remainingTime in its first step.
    clock->StartCoroutine(clock->TimeStampToTimeDaily(deviceUnix + 125.5));
    EXPECT_EQ(clock->remainingTime.hours, 1);
    EXPECT_EQ(clock->remainingTime.seconds, 5);
}

// A scene with the hub, the notification manager and network time, for the last-visit check.
class LastVisitTest : public ::testing::Test {
  protected:
    test::TestWorld world;
    // Initialised from the world's clock, so it must be declared after the world; device and
    // network agree here.
    NetworkClock network{world.clock().UtcNow()};
    HudEvenetHandler* hub = nullptr;
    GameNotificationsManager* notifications = nullptr;
    TimeManager* clock = nullptr;
    WebRequest* web = nullptr;

    void SetUp() override {
        world.Object("Prefs")->AddComponent<UplayerPrefs>();
        // Development logging is turned on because a test below reads a log line to see whether
        // the reward message was given.
        world.Object("Log")->AddComponent<LogManager>()->IsDevelopmentLoggingEnabled = true;
        hub = world.Object("Hub")->AddComponent<HudEvenetHandler>();
        notifications = world.Object("Notifications")->AddComponent<GameNotificationsManager>();
        clock = world.Object("Clock")->AddComponent<TimeManager>();
        web = network.Create(world);
        // Comes last, so the first frame starts all the components added above and they run until
        // the time answer is in.
        network.StartAndFetch(world);
    }

    // The fallback "-1" stands for no stored visit and is not a readable date.
    static std::string LastVisit() {
        return UplayerPrefs::GetString(Key(ENUM_prefsKeys::LastPlayerVisit), "-1");
    }
    // The stored visit is the network now of the check, a frame or two ago at most.
    bool VisitIsNow() {
        const std::optional<WebRequest::NetworkDate> visit = WebRequest::ParseIso8601(LastVisit());
        if (!visit) return false;
        const double age = std::chrono::duration<double>(web->currentDate() - *visit).count();
        // A visit in the future fails as well, so a wrong clock or offset is noticed in both
        // directions.
        return age >= 0 && age < 0.1;
    }
};

TEST_F(LastVisitTest, AComeBackAfterTheFirstPeriodEndsAPendingNotificationReward) {
    struct Case {
        const char* name;
        std::optional<double> hoursAgo;
        const char* storedText;
        bool rewardPending;
    };
    const Case cases[] = {
        {"first visit", std::nullopt, nullptr, true},
        {"46 hours ago", 46, nullptr, true},
        {"48 hours ago", 48, nullptr, false},
        {"unreadable visit", std::nullopt, "last tuesday", true},
    };
    // The cases at 46 and 48 hours lie on either side of this limit.
    hub->PeriodHours_1 = 47;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each check stores a new visit, which would otherwise carry over into the next case.
        UplayerPrefs::DeleteByKey(Key(ENUM_prefsKeys::LastPlayerVisit));
        if (c.hoursAgo) {
            const auto ago = std::chrono::duration_cast<std::chrono::microseconds>(
                std::chrono::duration<double>(*c.hoursAgo * 3600));
            UplayerPrefs::SetString(Key(ENUM_prefsKeys::LastPlayerVisit),
                                    WebRequest::ToIso8601(web->currentDate() - ago));
        }
        if (c.storedText) UplayerPrefs::SetString(Key(ENUM_prefsKeys::LastPlayerVisit), c.storedText);
        // Set again in every round because a long absence clears it.
        notifications->isNotificationReward = true;
        engine::LogCapture log;
        clock->GetOfflineDays();
        EXPECT_EQ(notifications->isNotificationReward, c.rewardPending);
        // The message must appear exactly when the pending reward has been ended.
        EXPECT_EQ(log.Contains("Give offline reward!"), !c.rewardPending);
        EXPECT_TRUE(VisitIsNow()) << LastVisit();
    }
}

TEST_F(LastVisitTest, WithoutNetworkTimeNothingIsStored) {
    // The hub's start has kept a first visit already.
    UplayerPrefs::DeleteByKey(Key(ENUM_prefsKeys::LastPlayerVisit));
    // Forgets the time fetched during set-up, and the offline setting below keeps it from being
    // fetched again.
    web->gotTime = false;
    platform::LaunchSettings settings;
    settings.offline = true;
    platform::LaunchSettings::Set(settings);
    clock->GetOfflineDays();
    world.Frames(1);
    // The key must still be absent; the device's own time may not be stored in its place.
    EXPECT_EQ(LastVisit(), "-1");
}

TEST_F(LastVisitTest, TheComeBackRewardConfigurationReachesTheHubThenTheLastVisitIsKept) {
    struct Case {
        const char* name;
        const char* file;
        const char* title;
        const char* message;
        int periods[3];
    };
    // Compared character by character, so the spelling must match the hub's text exactly.
    const char* kDefaultTitle = "Come back and get a huge rewrad ";
    const char* kDefaultMessage = "There's a big reward ready for you";
    // A usable remote object replaces the configuration as a whole: fields it lacks become empty
    // or 0 and do not keep their defaults, as with "Hi" and {5, 0, 0}. A string that itself
    // contains JSON is parsed as such an object. Without a usable object, the defaults apply.
    const Case cases[] = {
        {"no remote values", nullptr, kDefaultTitle, kDefaultMessage, {47, 168, 336}},
        {"remote object",
         R"({"ComeBackReward": {"Title": "Hi", "PeriodHours_1": 5, "GemCount": 9}})",
         "Hi",
         "",
         {5, 0, 0}},
        {"remote text",
         R"({"ComeBackReward": "{\"Message\": \"Back!\", \"Period_2\": 24, \"Period_3\": 48}"})",
         "",
         "Back!",
         {0, 24, 48}},
        {"unreadable file", "{not json", kDefaultTitle, kDefaultMessage, {47, 168, 336}},
        {"value not an object",
         R"({"ComeBackReward": "soon"})",
         kDefaultTitle,
         kDefaultMessage,
         {47, 168, 336}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the configuration and the file of the previous round, so a row without a file
        // really starts with nothing.
        platform::RemoteConfig::Install(nullptr);
        std::filesystem::remove(platform::LocalRemoteConfig::FilePath());
        // The temporary stream closes at the end of the statement, so the file is complete before
        // it is read.
        if (c.file) std::ofstream(platform::LocalRemoteConfig::FilePath()) << c.file;
        UplayerPrefs::DeleteByKey(Key(ENUM_prefsKeys::LastPlayerVisit));
        web->StartCoroutine(web->ReadComeBackRewardFromRemoteConfig());
        world.Frames(2);
        // The hub lives through all rounds, so the default rows after the remote ones also show
        // that the defaults are written back over earlier values.
        EXPECT_EQ(hub->Title, c.title);
        EXPECT_EQ(hub->Message, c.message);
        EXPECT_EQ(hub->PeriodHours_1, c.periods[0]);
        EXPECT_EQ(hub->Period_2, c.periods[1]);
        EXPECT_EQ(hub->Period_3, c.periods[2]);
        // The visit was deleted above, so finding a current one shows that the check ran in this
        // round, even when the configuration could not be read.
        EXPECT_TRUE(VisitIsNow()) << LastVisit();
    }
}

}  // namespace
