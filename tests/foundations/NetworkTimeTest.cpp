/*
 * Runs NtpClient, WebRequest and Utility::NTPDate against a scripted time responder on the
 * loopback address. A component test starts the responder, puts its port into the launch settings
 * and creates the component, in that order, then runs frames until the answer from the worker has
 * been taken over. It then checks the date, the flags and the number of requests the responder
 * saw, which tells a real exchange from a remembered answer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "foundations/DevelopmentManager.h"
#include "foundations/LogManager.h"
#include "foundations/NtpClient.h"
#include "foundations/UplayerPrefs.h"
#include "foundations/Utility/NTPDate.h"
#include "foundations/WebRequest.h"
#include "platform/LaunchSettings.h"
#include "platform/Reachability.h"
#include "progression/DailyRewardsManager.h"
#include "support/FrameLoop.h"
#include "support/LoopbackHttpServer.h"
#include "support/SntpResponder.h"
#include "support/TestWorld.h"

namespace {

// 2024-01-01 00:00:00 UTC in NTP seconds; half of 2^32 is half a second.
constexpr uint32_t kNewYear2024 = 3913056000u;
constexpr uint32_t kHalf = 1u << 31;
// The same instant counted from 1970: 3913056000 minus the 2208988800 seconds between 1900 and
// 1970 is 1704067200.
constexpr int kNewYear2024Unix = 1704067200;

// The parse result is dereferenced unchecked, so pass only text that is known to parse.
engine::SystemTime Iso(const char* text) {
    return *engine::ParseIso8601(text);
}

// Either kind of time point: the device clock's or the network date.
template <class From, class To>
double SecondsBetween(From from, To to) {
    // The result is signed, positive when `to` is the later one. Points of different precision are
    // brought to a common unit by the subtraction.
    return std::chrono::duration<double>(to - from).count();
}

// Replaces the settings with defaults plus this host and port. Callers run it before they create
// the component that will ask for the time.
void UseTimeServer(int port) {
    platform::LaunchSettings settings;
    settings.ntpHost = "127.0.0.1";
    settings.ntpPort = port;
    platform::LaunchSettings::Set(settings);
}

// Fixture around one WebRequest. `web` stays null until CreateWebRequest has run, so GetText and
// StartAndFetch need that call first; the tests that drive NtpClient directly leave it null.
class NetworkTimeTest : public ::testing::Test {
  protected:
    test::TestWorld world;
    WebRequest* web = nullptr;

    // The request client on a world object; its own start-up fetch runs in the first frame.
    void CreateWebRequest(int timeServerPort) {
        UseTimeServer(timeServerPort);
        world.Object("Prefs")->AddComponent<UplayerPrefs>();
        world.Object("Dev")->AddComponent<DevelopmentManager>();
        // With the flag off, the failure line that the refused-reply test looks for would not
        // reach the log.
        world.Object("Log")->AddComponent<LogManager>()->IsDevelopmentLoggingEnabled = true;
        web = world.Object("WebRequest")->AddComponent<WebRequest>();
        // Set before the first frame, so that the limit is in place when the start-up fetch
        // begins.
        web->ntpTimeoutMs = 1000;
    }

    // The exchange answers on a worker; frames run until the fetch has ended.
    std::optional<bool> GetText() {
        std::optional<bool> answer;
        web->StartCoroutine(web->GetText([&](bool ok) { answer = ok; }));
        test::RunTimedFramesUntil(world, [&] { return answer.has_value(); });
        // Still empty if the frames ran out before the callback came. An empty optional equals
        // neither true nor false, so either expectation then fails.
        return answer;
    }

    // The first frame starts the request client's own fetch; frames run until it has ended.
    void StartAndFetch() {
        // Without this frame no exchange would have begun, exchangeInFlight() would already be
        // false and the wait below would prove nothing.
        world.Frames(1);
        ASSERT_TRUE(test::RunTimedFramesUntil(world, [&] { return !web->exchangeInFlight(); }));
    }
};

TEST_F(NetworkTimeTest, TransmitTimeOfTheReplyIsTheNetworkTime) {
    EXPECT_EQ(NtpClient::ToUtc(kNewYear2024, kHalf), Iso("2024-01-01T00:00:00.500Z"));
    // The byte order is reversed as a whole: 11 22 33 44 becomes 44 33 22 11.
    EXPECT_EQ(NtpClient::SwapEndianness(0x11223344u), 0x44332211u);

    test::SntpResponder server(kNewYear2024, kHalf);
    NtpClient client("127.0.0.1", server.port());
    EXPECT_EQ(engine::ToIso8601(client.GetNetworkTime()), "2024-01-01T00:00:00.500Z");
    test::Bytes request = server.lastRequest();
    ASSERT_EQ(request.size(), 48u);
    // 27 is binary 00 011 011: no leap warning, version 3, mode 3 for a client. The 47 zero bytes
    // after it fill the 48-byte packet, so the request carries no time of its own.
    EXPECT_EQ(request[0], 27);
    EXPECT_EQ(std::count(request.begin() + 1, request.end(), 0), 47);
}

TEST_F(NetworkTimeTest, ClientFailureSaysSoAndCarriesTheCause) {
    // The handler returns no datagrams, so the request arrives but is left unanswered and the
    // client has to run into its timeout.
    test::SntpResponder silent(
        [](const test::Bytes&) { return std::vector<test::SntpResponder::Datagram>{}; });
    NtpClient client("127.0.0.1", silent.port());
    client.receiveTimeoutMs = 100;
    try {
        client.GetNetworkTime();
        FAIL() << "no reply came";
    } catch (const NtpException& e) {
        EXPECT_STREQ(e.what(), "Failed to get network time.");
        EXPECT_NE(e.cause().find("no reply"), std::string::npos) << e.cause();
    }
    client.Dispose();
    // Use after Dispose raises the same exception type as a failed exchange, so one catch clause
    // covers both.
    EXPECT_THROW(client.GetNetworkTime(), NtpException);
}

TEST_F(NetworkTimeTest, CurrentDateIsNetworkTimePlusRealTimeAlsoAcrossAPause) {
    test::SntpResponder server(kNewYear2024, kHalf);
    CreateWebRequest(server.port());
    StartAndFetch();
    ASSERT_TRUE(web->gotTime);
    const WebRequest::NetworkDate first = web->currentDate();
    // The reply names a fixed instant, while the date also counts the time passed since it was
    // received; the tolerance leaves room for that.
    EXPECT_NEAR(SecondsBetween(Iso("2024-01-01T00:00:00.500Z"), first), 0, 0.05);

    world.Advance(5);
    const WebRequest::NetworkDate later = web->currentDate();
    EXPECT_NEAR(SecondsBetween(first, later), 5, 1e-3);
    world.runtime().Pause();
    // The hour spent paused is handed to Resume and has to appear in full in the date, which
    // therefore cannot be a sum of frame times alone.
    world.runtime().Resume(3600);
    EXPECT_NEAR(SecondsBetween(later, web->currentDate()), 3600, 1e-3);
}

TEST_F(NetworkTimeTest, OneFetchPerRunAndNoneWhileOffline) {
    test::SntpResponder server(kNewYear2024, 0);
    CreateWebRequest(server.port());
    StartAndFetch();
    // This one request is the start-up fetch; the later counts are measured against it.
    ASSERT_EQ(server.requestCount(), 1);
    EXPECT_EQ(GetText(), true);
    EXPECT_EQ(server.requestCount(), 1) << "time known: no exchange";
    platform::Reachability::Script(platform::NetworkReachability::NotReachable);
    EXPECT_EQ(GetText(), false) << "offline answers false although the time is known";
    EXPECT_EQ(server.requestCount(), 1);
}

TEST_F(NetworkTimeTest, OfflineStartGetsNoTime) {
    test::SntpResponder server(kNewYear2024, 0);
    // Scripted before the client exists, so that the start-up fetch already finds no network. The
    // count of 0 at the end shows that reachability is checked before a request is sent.
    platform::Reachability::Script(platform::NetworkReachability::NotReachable);
    CreateWebRequest(server.port());
    StartAndFetch();
    EXPECT_EQ(GetText(), false);
    EXPECT_FALSE(web->gotTime);
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(NetworkTimeTest, RefusedReplyFailsTheFetchAndALaterOneTriesAgain) {
    // Atomic because the handler runs off the test thread. It is declared before the responder, so
    // it is destroyed after the responder whose handler refers to it.
    std::atomic<bool> good{false};
    test::SntpResponder server([&](const test::Bytes&) {
        if (good)
            return std::vector<test::SntpResponder::Datagram>{{test::SntpResponder::Reply(kNewYear2024, 0)}};
        // Carries the same time as the good reply, so the refusal must come from the header values
        // and not from the date.
        return std::vector<test::SntpResponder::Datagram>{
            {test::SntpResponder::Reply(kNewYear2024, 0, 4, 0)}};
    });
    // Opened before the client is created, to catch the line written by the start-up fetch.
    engine::LogCapture log;
    CreateWebRequest(server.port());
    StartAndFetch();
    EXPECT_FALSE(web->gotTime);
    EXPECT_TRUE(log.Contains("NTP request failed: Failed to get network time."))
        << "a stratum-0 reply is refused";
    good = true;
    EXPECT_EQ(GetText(), true);
    EXPECT_TRUE(web->gotTime);
    // One request from the start-up fetch and one from GetText: a failure is not remembered as an
    // answer, and it starts no extra exchange by itself.
    EXPECT_EQ(server.requestCount(), 2);
}

// A stored daily-reward time in the future is pulled back to one day after network now.
TEST(NetworkTimeRepairTest, DailyRewardTimeAheadOfNetworkTimeIsRepaired) {
    // An empty `stored` leaves the key unset beforehand; an empty `after` means that the key must
    // still be missing at the end.
    struct Case {
        const char* name;
        bool manager;
        std::optional<int> stored;
        std::optional<int> after;
        bool logged;
    };
    const int now = kNewYear2024Unix;
    // The new value does not depend on how far ahead the old one was: now + 3600 and now + 1 both
    // become 1704067200 + 86400 = 1704153600. The comparison is strict, so a time equal to now
    // stays as it is.
    const std::vector<Case> cases{
        {"an hour ahead", true, now + 3600, now + 86400, true},
        {"one second ahead", true, now + 1, now + 86400, true},
        {"now", true, now, now, false},
        {"an hour behind", true, now - 3600, now - 3600, false},
        {"never stored", true, std::nullopt, std::nullopt, false},
        {"no daily rewards manager", false, now + 3600, now + 3600, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestWorld caseWorld;
        test::SntpResponder server(kNewYear2024, 0);
        UseTimeServer(server.port());
        caseWorld.Object("Prefs")->AddComponent<UplayerPrefs>();
        caseWorld.Object("Log")->AddComponent<LogManager>()->IsDevelopmentLoggingEnabled = true;
        // Created before the client, whose fetch leads to the repair. The last row leaves it out
        // and expects the future time to stay untouched.
        if (c.manager) caseWorld.Object("Daily")->AddComponent<DailyRewardsManager>();
        // Clears what an earlier row or the components above may have stored, since the "never
        // stored" row needs the key to be absent.
        UplayerPrefs::DeleteAll();
        if (c.stored) UplayerPrefs::SetInt("DailyRewardsTime", *c.stored);
        engine::LogCapture log;
        auto* request = caseWorld.Object("WebRequest")->AddComponent<WebRequest>();
        caseWorld.Frames(1);
        ASSERT_TRUE(test::RunTimedFramesUntil(caseWorld, [&] { return !request->exchangeInFlight(); }));
        ASSERT_TRUE(request->gotTime);
        // Presence is checked separately because GetInt answers a missing key with its fallback,
        // here 0.
        EXPECT_EQ(UplayerPrefs::HasKey("DailyRewardsTime"), c.after.has_value());
        if (c.after) {
            EXPECT_EQ(UplayerPrefs::GetInt("DailyRewardsTime", 0), *c.after);
        }
        EXPECT_EQ(log.Contains("daily reward time glitch fixed <3"), c.logged);
    }
}

// The device clock starts in 2026 while the responder says 2024, so the date alone shows which
// source a clock used. The two counters record how often each listener was called.
class NTPDateTest : public ::testing::Test {
  protected:
    test::TestWorld world{"2026-06-01T08:00:00Z"};
    int initialised = 0;
    int failed = 0;

    // Listeners are in place before the clock wakes and asks.
    Utility::NTPDate* CreateClock() {
        world.runtime().BeginBuild();
        auto* clock = world.Object("NTPDate")->AddComponent<Utility::NTPDate>();
        clock->AddOnTimeInitialized([this] { ++initialised; });
        clock->AddOnTimeRequestError([this] { ++failed; });
        world.runtime().EndBuild();
        return clock;
    }
};

TEST_F(NTPDateTest, ServerTimeFromTheWorkerThread) {
    test::SntpResponder server(kNewYear2024, kHalf);
    UseTimeServer(server.port());
    Utility::NTPDate* clock = CreateClock();
    ASSERT_TRUE(test::RunFramesUntil(world, [&] { return clock->gotTime; }));
    EXPECT_TRUE(clock->fromServer);
    EXPECT_TRUE(clock->IsTimeInitialized());
    EXPECT_FALSE(clock->processing);
    EXPECT_NEAR(SecondsBetween(Iso("2024-01-01T00:00:00.500Z"), clock->Date()), 0, 0.01);
    // 35 is binary 00 100 011: version 4, mode 3 for a client, where NtpClient sends version 3.
    EXPECT_EQ(server.lastRequest().at(0), 35);
    EXPECT_EQ(failed, 0);

    world.Advance(2);
    EXPECT_NEAR(SecondsBetween(Iso("2024-01-01T00:00:02.500Z"), clock->Date()), 0, 0.01);
    // Reset leads to a fresh exchange even though the time was known, which raises the request
    // count from 1 to 2.
    clock->Reset();
    ASSERT_TRUE(test::RunFramesUntil(world, [&] { return !clock->processing; }));
    EXPECT_EQ(server.requestCount(), 2);
    EXPECT_EQ(initialised, 2) << "a reset clock initialises again";
}

TEST_F(NTPDateTest, OfflineFallsBackToTheDeviceClock) {
    test::SntpResponder server(kNewYear2024, 0);
    UseTimeServer(server.port());
    platform::Reachability::Script(platform::NetworkReachability::NotReachable);
    Utility::NTPDate* clock = CreateClock();
    ASSERT_TRUE(test::RunFramesUntil(world, [&] { return clock->gotTime; }));
    EXPECT_FALSE(clock->fromServer);
    // Both listeners fire once: the failed request is reported, and the fallback still counts as
    // initialising. Only fromServer tells the device time from server time.
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(initialised, 1);
    EXPECT_NEAR(SecondsBetween(Iso("2026-06-01T08:00:00Z"), clock->Date()), 0, 0.1);
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(NTPDateTest, SecondClockRemovesItselfWithoutAsking) {
    test::SntpResponder server(kNewYear2024, 0);
    UseTimeServer(server.port());
    Utility::NTPDate* first = CreateClock();
    ASSERT_TRUE(test::RunFramesUntil(world, [&] { return first->gotTime; }));
    world.Object("Copy")->AddComponent<Utility::NTPDate>();
    world.Frames(2);
    EXPECT_EQ(Utility::NTPDate::Instance, first);
    // Only the component is removed and its object stays, unlike a duplicate LogManager, so Find
    // still returns an object to query.
    EXPECT_EQ(engine::GameObject::Find("Copy")->GetComponent<Utility::NTPDate>(), nullptr);
    EXPECT_EQ(server.requestCount(), 1);
}

}  // namespace

namespace {

// The exchange waits on a worker: frames go on, each one quick, while the server keeps its
// answer back, and the answer is taken in the frames after it comes.
TEST_F(NetworkTimeTest, FramesGoOnWhileTheServerHoldsItsAnswer) {
    // Declared before the responder so that it outlives the handler that waits on it.
    test::Gate answer;
    test::SntpResponder server([&](const test::Bytes&) {
        answer.Wait();
        return std::vector<test::SntpResponder::Datagram>{{test::SntpResponder::Reply(kNewYear2024, 0)}};
    });
    CreateWebRequest(server.port());
    // The answer is held back for more than forty frames, so the fixture's one-second limit could
    // end the exchange too early.
    web->ntpTimeoutMs = 5000;
    world.Frames(1);
    // The count goes up when a request arrives, before the handler returns, so this wait can end
    // while the gate is still shut.
    ASSERT_TRUE(test::RunFramesUntil(world, [&] { return server.requestCount() == 1; }));
    // The maximum is kept instead of an average, so that a single blocked frame is enough to fail
    // the test.
    double slowestFrame = 0;
    for (int frame = 0; frame < 30; ++frame) {
        const auto before = std::chrono::steady_clock::now();
        world.Frames(1);
        slowestFrame = std::max(
            slowestFrame, std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count());
    }
    EXPECT_LT(slowestFrame, 0.1) << "no frame waits for the time server";
    EXPECT_TRUE(web->exchangeInFlight());
    EXPECT_FALSE(web->gotTime);
    std::optional<bool> second;
    web->StartCoroutine(web->GetText([&](bool ok) { second = ok; }));
    world.Frames(10);
    EXPECT_FALSE(second.has_value()) << "a second fetch waits for the first one's answer";
    answer.Open();
    ASSERT_TRUE(test::RunTimedFramesUntil(world, [&] { return second.has_value(); }));
    EXPECT_TRUE(web->gotTime);
    EXPECT_EQ(second, true);
    // Sixteen characters end at the minute, since the seconds depend on how long the test has been
    // running.
    EXPECT_EQ(WebRequest::ToIso8601(web->currentDate()).substr(0, 16), "2024-01-01T00:00");
    EXPECT_EQ(server.requestCount(), 1) << "the waiting fetch asked nobody";
}

}  // namespace

namespace {

TEST_F(NetworkTimeTest, BeforeAnyAnswerTheDateIsTheZeroDatePlusTheTimeSinceStart) {
    test::SntpResponder server(kNewYear2024, 0);
    platform::Reachability::Script(platform::NetworkReachability::NotReachable);
    CreateWebRequest(server.port());
    world.Frames(1);
    world.Advance(5);
    ASSERT_FALSE(web->gotTime);
    // Nineteen characters keep whole seconds and drop the fraction that the single frame adds to
    // the 5 seconds advanced.
    EXPECT_EQ(WebRequest::ToIso8601(web->currentDate()).substr(0, 19), "0001-01-01T00:00:05");
    EXPECT_EQ(WebRequest::ParseIso8601("0001-01-01T00:00:05.250Z"),
              WebRequest::kZeroDate + std::chrono::milliseconds(5250));
    // The offset is subtracted: 02:00 at +02:00 is 00:00 UTC.
    EXPECT_EQ(WebRequest::ParseIso8601("2024-01-01T02:00:00+02:00"),
              std::chrono::time_point_cast<std::chrono::microseconds>(Iso("2024-01-01T00:00:00Z")));
    // Refused in turn: a year before 1, a day that even a leap-year February lacks, a date without
    // a time, and an unknown zone letter.
    for (const char* bad :
         {"0000-12-31T00:00:00Z", "2024-02-30T00:00:00Z", "2024-01-01", "2024-01-01T00:00:00Q"})
        EXPECT_FALSE(WebRequest::ParseIso8601(bad)) << bad;
    platform::Reachability::Script(std::nullopt);
}

}  // namespace
