/*
 * Runs NakamaController against a local game server that keeps its data in a file, on a clock the
 * test moves forward. A separate driver component runs the controller's routines, which hand back
 * results through pointers. The first tests cover pure number rules; the others sign in first,
 * then write or list records and count the requests that reached the server. The coin totals, race
 * type, car level, user name and connected flag are static, so a test sets those it depends on
 * before it writes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "backend/NakamaController.h"
#include "engine/core/Component.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/UplayerPrefs.h"
#include "platform/GameServer.h"
#include "playfield/CarRepository.h"
#include "progression/UserManager.h"
#include "session/CoinManager.h"
#include "session/GameManager.h"
#include "support/TestWorld.h"

namespace {

using NakamaOnline::LeaderboardPeriod;
using NakamaOnline::NakamaController;
using NakamaOnline::RecordList;
using NakamaOnline::WriteResult;
using platform::GameServerError;
using platform::GameServerOp;

std::string Key(ENUM_prefsKeys key) {
    return ToString(key);
}

// Runs one of the controller's routines to its end and keeps what it answered.
class Driver : public engine::Component {
  public:
    // The driver sits on an active object of its own, so routines can run while the object holding
    // the controller stays inactive.
    void Run(engine::Routine routine) { StartCoroutine(std::move(routine)); }
};

class NakamaControllerTest : public ::testing::Test {
  protected:
    test::TestWorld world;
    std::shared_ptr<platform::LocalGameServer> server;
    NakamaController* controller = nullptr;
    Driver* driver = nullptr;

    void SetUp() override {
        world.Object("Prefs")->AddComponent<UplayerPrefs>();
        server = std::make_shared<platform::LocalGameServer>(world.dataDir() / "server.sqlite3");
        // The server is installed before the controller is created, so the controller meets it
        // from the start.
        platform::GameServer::Install(server);
        // Inactive, so its own start (a connect of its own) does not run.
        engine::GameObject* holder = world.Object("Server");
        holder->SetActive(false);
        controller = holder->AddComponent<NakamaController>();
        controller->_serverInfo = {"http", "127.0.0.1", platform::LocalGameServer::kServerKey, 7350, 5};
        driver = world.Object("Driver")->AddComponent<Driver>();
        world.Object("User")->AddComponent<UserManager>();
        // The name is longer than two letters, because event races refuse a name as short as "Al".
        UserManager::userName = "Pilot";
        world.Frames(1);
    }

    // Returns the static connected flag after one simulated second, not a result of the routine. A
    // test that connects a second time therefore has to count the server's calls to see what that
    // connect did.
    bool Connect() {
        driver->Run(controller->ConnectDevice());
        world.Advance(1);
        return NakamaController::nakaConnected;
    }

    // The routine writes its result through a pointer to this local variable, so it has to finish
    // within the second that is advanced here. A scripted latency used with this helper must stay
    // below that.
    WriteResult Write(LeaderboardPeriod period = LeaderboardPeriod::AllTime) {
        WriteResult result;
        driver->Run(controller->WriteLeaderboardRecordAsync(true, period, &result));
        world.Advance(1);
        return result;
    }
};

TEST_F(NakamaControllerTest, ScoresSplitIntoLeadingDigitsAndAPowerOfTen) {
    struct Case {
        double amount;
        int64_t subscore, score;
    };
    // Amounts below a million stay whole. Larger ones lose three digits at a time, cut and not
    // rounded, until fewer than seven are left: 12345678901 goes through 12345678 to 12345 with a
    // power of 6. A round 1000000 is already too large and becomes 1000 and 3. The last row pins
    // the effect of double arithmetic, since 2e60 divided by 1e57 would exactly be 2000.
    const Case cases[] = {
        {0, 0, 0},
        {999999, 999999, 0},
        {1000000, 1000, 3},
        {1234567, 1234, 3},
        {123456789, 123456, 3},
        {12345678901.0, 12345, 6},
        {999999999999.0, 999999, 6},
        {1e15, 1000, 12},
        {2e57, 2000, 54},
        {2e60, 1999, 57},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        EXPECT_EQ(NakamaController::SplitScore(c.amount), std::make_pair(c.subscore, c.score));
    }
}

TEST_F(NakamaControllerTest, EarningCapBandsFollowTheHighestVehicleLevel) {
    struct Case {
        int level;
        std::optional<double> cap;
    };
    // The rows sit on the edges of the bands: levels 1 to 10 share the first cap, 11 to 20 the
    // second, and 131 to 135 the last. From 136 on there is no band, which means no cap.
    const Case cases[] = {{1, 3.1104e11},    {10, 3.1104e11},     {11, 1.24416e15},   {20, 1.24416e15},
                          {21, 2.48832e18},  {71, 5.64036e33},    {130, 9.87853e48},  {131, 3.27403e50},
                          {135, 3.27403e50}, {136, std::nullopt}, {400, std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        const std::optional<size_t> band = NakamaController::EarningBand(c.level);
        // Comparing presence first, and stopping on a mismatch, keeps the dereferences below from
        // touching an empty optional.
        ASSERT_EQ(band.has_value(), c.cap.has_value());
        if (band) {
            EXPECT_EQ(NakamaController::ExpectedEarning[*band], *c.cap);
        }
    }
    EXPECT_EQ(NakamaController::ExpectedEarning[0], 311040000000.0);
}

TEST_F(NakamaControllerTest, AFirstConnectSignsInStoresBothTokensAndOpensTheSocket) {
    ASSERT_TRUE(Connect());
    EXPECT_EQ(server->Calls(GameServerOp::AuthenticateDevice), 1);
    // The default "-1" stands for a token that is not stored, so the checks below show that both
    // were written.
    const std::string auth = UplayerPrefs::GetString(Key(ENUM_prefsKeys::NakamaAuthToken), "-1");
    const std::string refresh = UplayerPrefs::GetString(Key(ENUM_prefsKeys::NakamaRefreshToken), "-1");
    EXPECT_NE(auth, "-1");
    EXPECT_NE(refresh, "-1");
    EXPECT_TRUE(controller->_connection->Socket()->IsConnected());
    ASSERT_TRUE(controller->_connection->Account());
    // The account has to belong to the user of the session, which shows that it was loaded for
    // this sign-in.
    EXPECT_EQ(controller->_connection->Account()->userId, controller->_connection->Session()->userId);
}

TEST_F(NakamaControllerTest, StoredSessionsAreReusedRefreshedOrReplacedByTheirExpiry) {
    struct Case {
        const char* name;
        int64_t authLifetimeSeconds;
        bool refuseRefresh;
        int signIns, refreshes;
        bool newRefreshToken;
    };
    // Three days of validity are used as they are, with no request. One hour is less than a day,
    // so the session is refreshed. If that is refused, one refresh attempt and one sign-in are
    // counted, and the sign-in brings a new refresh token too.
    const Case cases[] = {
        {"valid beyond a day", 3 * 24 * 3600, false, 0, 0, false},
        {"expiring within the day", 3600, false, 0, 1, false},
        {"expiring within the day, refresh refused", 3600, true, 1, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without a stored auth token the first connect has to sign in, which issues a token with
        // this row's lifetime. That is why the lifetime is scripted before connecting.
        UplayerPrefs::DeleteByKey(Key(ENUM_prefsKeys::NakamaAuthToken));
        // Clears what the previous row scripted, so no refusal or lifetime carries over.
        server->script() = {};
        server->script().authLifetimeSeconds = c.authLifetimeSeconds;
        ASSERT_TRUE(Connect());
        // These counts are taken between the two connects, so the differences below belong to the
        // second one alone.
        const int signIns = server->Calls(GameServerOp::AuthenticateDevice);
        const int refreshes = server->Calls(GameServerOp::RefreshSession);
        const std::string auth = UplayerPrefs::GetString(Key(ENUM_prefsKeys::NakamaAuthToken), "-1");
        const std::string refresh = UplayerPrefs::GetString(Key(ENUM_prefsKeys::NakamaRefreshToken), "-1");
        // Scripted after the first connect, so that it is the second connect's refresh that gets
        // refused.
        if (c.refuseRefresh)
            server->script().failNext[GameServerOp::RefreshSession] = {GameServerError::Unauthorized};
        ASSERT_TRUE(Connect());
        EXPECT_EQ(server->Calls(GameServerOp::AuthenticateDevice) - signIns, c.signIns);
        EXPECT_EQ(server->Calls(GameServerOp::RefreshSession) - refreshes, c.refreshes);
        const std::string authAfter = UplayerPrefs::GetString(Key(ENUM_prefsKeys::NakamaAuthToken), "-1");
        // The auth token changes exactly when a request was made, be it a refresh or a sign-in.
        EXPECT_EQ(authAfter != auth, c.signIns + c.refreshes > 0);
        // A successful refresh keeps the stored refresh token; it is replaced when the controller
        // has to sign in again.
        EXPECT_EQ(UplayerPrefs::GetString(Key(ENUM_prefsKeys::NakamaRefreshToken), "-1") != refresh,
                  c.newRefreshToken);
    }
}

TEST_F(NakamaControllerTest, AFailedSignInLeavesTheGameUnconnected) {
    server->script().unreachable = true;
    EXPECT_FALSE(Connect());
    // The list starts out filled, so finding it empty shows that the routine cleared it and did
    // not merely leave it alone.
    std::optional<RecordList> list = RecordList{};
    driver->Run(controller->ListLeaderboardRecordsAsync(10, false, &list));
    world.Advance(1);
    EXPECT_FALSE(list) << "no socket: no list";
    EXPECT_EQ(server->Calls(GameServerOp::ListRecords), 0);
}

// Refusals send nothing and say so; a network failure is a result without a record.
TEST_F(NakamaControllerTest, WritesAreHeldBackByTheCapTheScoreLimitAndShortEventNames) {
    struct Case {
        const char* name;
        int lastFreeCar;
        double total;
        bool paid;
        ENUM_raceType race;
        std::string userName;
        bool refused;
    };
    // The cap itself is still allowed: at level 10, 311040000000 is sent and one coin more is
    // refused, unless the player has paid. Level 136 has no cap, yet 2e60 is refused because it
    // splits into 1999 with a power of 57, which is over the score limit. 1e40 gives 10000 with 36
    // and passes. The short name matters in the space race but not in the central one.
    const Case cases[] = {
        {"at the cap", 10, 311040000000.0, false, ENUM_raceType::central, "Pilot", false},
        {"one coin over the cap", 10, 311040000001.0, false, ENUM_raceType::central, "Pilot", true},
        {"over the cap but paid", 10, 311040000001.0, true, ENUM_raceType::central, "Pilot", false},
        {"level 136 is never capped", 136, 1e40, false, ENUM_raceType::central, "Pilot", false},
        {"57 digits beyond the subscore", 136, 2e60, false, ENUM_raceType::central, "Pilot", true},
        {"two-letter name in the space race", 5, 1000, false, ENUM_raceType::space, "Al", true},
        {"two-letter name in the central race", 5, 1000, false, ENUM_raceType::central, "Al", false},
    };
    ASSERT_TRUE(Connect());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CarRepository::lastFreeCar = c.lastFreeCar;
        CoinManager::totalCoinEarnednew = c.total;
        // Having paid is stored as 1 and not having paid as -1.
        UplayerPrefs::SetInt(Key(ENUM_prefsKeys::PlayerHadSuccessfulpurchase), c.paid ? 1 : -1);
        GameManager::enumRaceType = c.race;
        UserManager::userName = c.userName;
        // The count before the write lets the check below tell a refusal, which sends nothing,
        // from a request that was sent.
        const int sent = server->Calls(GameServerOp::WriteRecord);
        const WriteResult result = Write();
        EXPECT_EQ(result.refused, c.refused);
        EXPECT_EQ(result.record.has_value(), !c.refused);
        EXPECT_EQ(server->Calls(GameServerOp::WriteRecord) - sent, c.refused ? 0 : 1);
        if (result.record && c.race != ENUM_raceType::central) {
            EXPECT_EQ(result.record->leaderboardId, NakamaController::kEventBoard);
        }
    }
    GameManager::enumRaceType = ENUM_raceType::central;
    // The last row of the table ended in a successful write, so the empty cachedOurResult below
    // shows that a failed request clears the player's earlier result.
    server->script().failNext[GameServerOp::WriteRecord] = {GameServerError::Internal};
    const WriteResult failed = Write();
    EXPECT_FALSE(failed.refused) << "a failed request is no refusal";
    EXPECT_FALSE(failed.record);
    EXPECT_FALSE(controller->cachedOurResult);
}

// The period is named by each write; a write after a weekly one goes back to the all-time total.
TEST_F(NakamaControllerTest, EachWriteRanksTheCoinsOfThePeriodItNames) {
    ASSERT_TRUE(Connect());
    // The two totals split differently, so the record shows which one was ranked: 5000000 gives
    // 5000 and 3, while 7000 stays whole with a power of 0.
    CoinManager::totalCoinEarnednew = 5000000;
    CoinManager::totalCoinEarnedWeekly = 7000;
    controller->WeeklyLeaderBoardSeter();
    const WriteResult weekly = Write(LeaderboardPeriod::Weekly);
    ASSERT_TRUE(weekly.record);
    EXPECT_EQ(weekly.record->leaderboardId, NakamaController::kWeeklyBoard);
    EXPECT_EQ(weekly.record->subscore, "7000");
    EXPECT_EQ(weekly.record->score, "0");
    controller->MainLeaderBoardSeter();
    const WriteResult total = Write();
    ASSERT_TRUE(total.record);
    EXPECT_EQ(total.record->leaderboardId, NakamaController::kAllTimeBoard);
    EXPECT_EQ(total.record->subscore, "5000");
    EXPECT_EQ(total.record->score, "3");
    // The cached result is the player's own record, recognised by the user id of the session.
    EXPECT_EQ(controller->cachedOurResult->ownerId, controller->_connection->Session()->userId);
}

TEST_F(NakamaControllerTest, ListsReadTheTopOrTheRecordsAroundThePlayer) {
    // Rival number i holds i million coins, written as 1000 * i with a power of 3. More coins mean
    // a better place, so rival30 leads.
    for (int i = 1; i <= 30; ++i)
        server->SeedRecord(NakamaController::kAllTimeBoard, "rival" + std::to_string(i), 3, 1000 * i,
                           R"({"n":"R","p":"1","f":"1"})");
    // A single record on the event board shows that the two boards are kept apart when listing.
    server->SeedRecord(NakamaController::kEventBoard, "eventer", 0, 5, R"({"n":"E","p":"1","f":"1"})");
    ASSERT_TRUE(Connect());
    CoinManager::totalCoinEarnednew = 15500000;  // (15500, 3): between rival15 and rival16
    controller->MainLeaderBoardSeter();
    const WriteResult own = Write();
    ASSERT_TRUE(own.record);
    // Rivals 16 to 30 hold more than 15.5 million coins, which makes 15 players ahead and puts the
    // player in place 16.
    EXPECT_EQ(own.record->rank, "16");
    std::optional<RecordList> top, around, event;
    // The three requests run side by side within the same second, each with a result variable of
    // its own.
    driver->Run(controller->ListLeaderboardRecordsAsync(5, false, &top));
    driver->Run(controller->ListLeaderboardRecordsAsyncOwner(5, &around));
    driver->Run(controller->ListLeaderboardRecordsAsync(5, true, &event));
    world.Advance(1);
    ASSERT_TRUE(top && around && event);
    ASSERT_EQ(top->records.size(), 5u);
    EXPECT_EQ(top->records[0].ownerId, "rival30");
    EXPECT_EQ(top->records[0].rank, "1");
    ASSERT_EQ(around->records.size(), 5u);
    // Five records around place 16 run from 14 to 18, so the player's own stands in the middle, at
    // index 2.
    EXPECT_EQ(around->records[0].rank, "14");
    EXPECT_EQ(around->records[2].ownerId, own.record->ownerId);
    ASSERT_EQ(event->records.size(), 1u);
    EXPECT_EQ(event->records[0].ownerId, "eventer");
}

// The thunder race keeps its event record fresh by itself: a write every 60 s while connected,
// and a connect within 10 s once the connection is gone; the other races leave it to the screens.
TEST_F(NakamaControllerTest, TheThunderRaceWritesItsEventRecordEverySixtySeconds) {
    // A thousand coins stay far below any cap, so no write in this test is held back by its
    // amount.
    CoinManager::totalCoinEarnednew = 1000;
    GameManager::enumRaceType = ENUM_raceType::thunder;
    // Its start connects and starts the event loop, which first waits for the connection.
    controller->gameObject().SetActive(true);
    auto writes = [this] { return server->Calls(GameServerOp::WriteRecord); };
    world.Advance(1);
    ASSERT_TRUE(NakamaController::nakaConnected);
    // This ends 65 s after the start with nothing sent. The first write falls within the next 10
    // s, because the wait for the connection comes before the 60 s.
    world.Advance(64);
    EXPECT_EQ(writes(), 0);
    world.Advance(10);
    EXPECT_EQ(writes(), 1);
    ASSERT_TRUE(controller->cachedOurResult);
    EXPECT_EQ(controller->cachedOurResult->leaderboardId, NakamaController::kEventBoard);
    // The connection drops while the loop waits: the write then due is sent, and the loop, seeing
    // no connection, connects within 10 s and waits its 60 s again.
    world.Advance(50);
    NakamaController::nakaConnected = false;
    // Counted before the loop can connect again, so one more socket afterwards means exactly one
    // new connection.
    const int sockets = server->Calls(GameServerOp::ConnectSocket);
    world.Advance(10);
    EXPECT_EQ(writes(), 2);
    EXPECT_TRUE(NakamaController::nakaConnected) << "the loop connected again";
    EXPECT_EQ(server->Calls(GameServerOp::ConnectSocket), sockets + 1) << "on the stored session";
    // Had the 60 s run from the second write, a third would be due by now. They start after the
    // new connection, so it comes in the 10 s that follow.
    world.Advance(60);
    EXPECT_EQ(writes(), 2) << "60 s from the connection, not from the last write";
    world.Advance(10);
    EXPECT_EQ(writes(), 3);
    // Back in the central race the loop only waits: after the cycle already waiting, no writes.
    GameManager::enumRaceType = ENUM_raceType::central;
    // Gives the wait already under way time to end, so a last write that belongs to it is counted
    // before the comparison begins.
    world.Advance(60);
    const int afterSwitch = writes();
    // 130 s would hold two full rounds of the loop, so an unchanged count means that it has
    // stopped writing.
    world.Advance(130);
    EXPECT_EQ(writes(), afterSwitch);
}

TEST_F(NakamaControllerTest, ARequestSlowerThanTheTimeOutGivesNothing) {
    ASSERT_TRUE(Connect());
    // The reply takes 11 s, one second longer than the controller waits.
    server->script().latencySeconds = 11;
    std::optional<RecordList> list;
    driver->Run(controller->ListLeaderboardRecordsAsync(5, false, &list));
    world.Advance(10.5);
    EXPECT_FALSE(list);
    // The clock now stands at 11.5 s, after the reply would have arrived, and the late answer must
    // still not fill the list.
    world.Advance(1);
    EXPECT_FALSE(list) << "given up after 10 s";
    // At 9 s the reply comes inside the limit, which also shows that the controller can still list
    // after an earlier request was given up.
    server->script().latencySeconds = 9;
    driver->Run(controller->ListLeaderboardRecordsAsync(5, false, &list));
    world.Advance(9.5);
    EXPECT_TRUE(list);
}

}  // namespace
