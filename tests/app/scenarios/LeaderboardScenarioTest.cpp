#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/HangarProcess.h"
#include "app/scenarios/ScenarioRun.h"
#include "backend/NakamaController.h"
#include "platform/GameServer.h"
#include "support/LoopbackHttpServer.h"
#include "support/SntpResponder.h"
#include "support/TestWorld.h"

namespace {

using scenario::Checkpoint;
using scenario::Shown;

using NakamaOnline::NakamaController;

constexpr const char* kTop = "Canvas/FullPages/LeaderboardCombine/Box/";

std::string Meta(const std::string& name, int picture) {
    return R"({"n":")" + name + R"(","p":")" + std::to_string(picture) + R"(","f":"1"})";
}

// The local game server of the data folder with other players' records on the boards, as the
// game's own server would hold them on the start's device time.
void SeedGameServer(const std::filesystem::path& dataDir) {
    test::TestWorld clock(scenario::ScenarioRun::kStart);
    platform::LocalGameServer server(dataDir / platform::LocalGameServer::kFileName);
    server.ConfigureBoard(NakamaController::kDailyBoard, platform::BoardReset::Daily);
    server.ConfigureBoard(NakamaController::kWeeklyBoard, platform::BoardReset::Weekly);
    server.ConfigureBoard(NakamaController::kMonthlyBoard, platform::BoardReset::Monthly);
    const char* names[] = {"SkyQueen", "Jetstream", "Barnstormer", "Propwash",
                           "Tailwind", "Contrail",  "Nimbus",      "Hangarmaster Extraordinaire",
                           "Loopy",    "Gust",      "Aileron",     "Vapor"};
    for (int i = 0; i < 12; ++i) {
        const std::string id = "rival-" + std::to_string(i);
        // 90 million down to 35 million coins on the all-time board: (90000, 3) ... (35000, 3).
        server.SeedRecord(NakamaController::kAllTimeBoard, id, 3, 90000 - 5000 * i,
                          Meta(names[i], i % 8 + 1));
        server.SeedRecord(NakamaController::kWeeklyBoard, id, 0, 900000 - 50000 * i,
                          Meta(names[i], i % 8 + 1));
        if (i < 6)
            server.SeedRecord(NakamaController::kMonthlyBoard, id, 3, 9000 - 1000 * i,
                              Meta(names[i], i % 8 + 1));
    }
    // A record another client wrote badly: the lists go on without it.
    server.SeedRecord(NakamaController::kAllTimeBoard, "broken", 3, 1000, "not json");
}

// 120 rivals just above the player's 45 million coins on the all-time board, 1,000 coins apart:
// a racing player climbs past them minute by minute.
void SeedCloseRivals(const std::filesystem::path& dataDir) {
    test::TestWorld clock(scenario::ScenarioRun::kStart);
    platform::LocalGameServer server(dataDir / platform::LocalGameServer::kFileName);
    for (int i = 0; i < 120; ++i)
        server.SeedRecord(NakamaController::kAllTimeBoard, "rival-" + std::to_string(i), 3, 45001 + i,
                          Meta("Rival" + std::to_string(i), i % 8 + 1));
}

// 120 rivals above the player's 45 million coins on the all-time board, and one below.
void SeedCrowdedBoard(const std::filesystem::path& dataDir) {
    test::TestWorld clock(scenario::ScenarioRun::kStart);
    platform::LocalGameServer server(dataDir / platform::LocalGameServer::kFileName);
    for (int i = 0; i < 120; ++i)
        server.SeedRecord(NakamaController::kAllTimeBoard, "rival-" + std::to_string(i), 3, 90000 - 300 * i,
                          Meta("Rival" + std::to_string(i), i % 8 + 1));
    server.SeedRecord(NakamaController::kAllTimeBoard, "rookie", 3, 100, Meta("Rookie", 1));
}

class LeaderboardScenarioTest : public ::testing::Test {
  protected:
    std::unique_ptr<scenario::ScenarioRun> run;
    std::function<void(const std::filesystem::path&)> seedServer = SeedGameServer;
    std::vector<std::pair<std::string, std::string>> moreValues;
    // Changes a test makes to the returning player before the folder is seeded.
    std::function<void(scenario::ReturningPlayer&)> adjustPlayer;
    test::LoopbackHttpServer api{[](httplib::Server& server) {
        server.Get("/", [](const httplib::Request&, httplib::Response& reply) {
            reply.set_content("ok", "text/plain");
        });
    }};
    test::SntpResponder timeServer{3981348000u, 0};

    // A fresh data folder: the returning player and the game server's boards.
    void Seed() {
        scenario::ReturningPlayer player;
        player.levelIndex = 7;
        player.lastFreeCar = 20;
        if (adjustPlayer) adjustPlayer(player);
        run->Seed(player);
        // 45 million coins earned in all, 450,000 this week and 5.5 million this month.
        run->SeedValues({{"ZeroTotalCoin", "1"},
                         {"totalCoinQuantitynew", "45000000"},
                         {"totalCoinQuantityWeekly", "450000"},
                         {"totalCoinQuantityMonthly", "5500000"}});
        if (!moreValues.empty()) run->SeedValues(moreValues);
        seedServer(run->dataDir());
    }

    // Plays the script on a freshly seeded folder, online: the API and the time server on loopback,
    // the game server the local one of the folder.
    nlohmann::json Play(double seconds, const std::string& script, std::vector<std::string> extra = {}) {
        run = std::make_unique<scenario::ScenarioRun>();
        Seed();
        const test::ProcessResult played = run->PlayOnline(
            seconds, script, "http://127.0.0.1:" + std::to_string(api.port()) + "/",
            "127.0.0.1:" + std::to_string(timeServer.port()), scenario::ScenarioRun::kStart, extra);
        EXPECT_EQ(played.exitCode, 0) << played.err;
        return run->Dump();
    }
};

std::vector<std::string> Places(const nlohmann::json& rows) {
    std::vector<std::string> places;
    for (const auto& row : rows) places.push_back(row.value("place", ""));
    return places;
}

// A returning player opens the leaderboard from the main screen's rank control and goes through
// the tabs: the rows come from the local game server, the player's own row is the teal "You"
// among them, the pinned summary row and the main screen carry the rank.
TEST_F(LeaderboardScenarioTest, EachTabListsTheServersRecordsWithThePlayersOwnRowAndRank) {
    // The main scene takes taps once its start-up blocker is gone, about 10 s in.
    const std::string script = std::string("12 tap Canvas/HudButtons/RankButton\n") + "16 tap " + kTop +
                               "TopTab\n" + "20 tap " + kTop + "WeeklyTab\n" + "24 tap " + kTop +
                               "MonthlyTab\n" + "28 tap " + kTop + "TotalTab\n";
    const std::vector<Checkpoint> walk = {
        {14, "the rank control: my rank",
         [](const nlohmann::json& dump) {
             const nlohmann::json& board = dump["state"]["LeaderBoardHudManager"];
             EXPECT_TRUE(Shown(dump, "Canvas/FullPages/LeaderboardCombine"));
             // 45 million lies between 50 and 40 million: place 10 of 13 records, the broken one left out.
             // Ranked above 100 the view numbers the list from its first record; here from 1.
             const nlohmann::json& rows = board["listRows"];
             ASSERT_EQ(rows.size(), 13u);
             EXPECT_EQ(Places(rows).front(), "1");
             EXPECT_EQ(rows[9]["name"], "You");
             EXPECT_TRUE(rows[9]["isYou"].get<bool>());
             EXPECT_EQ(rows[9]["coins"], "45,000K");
             EXPECT_EQ(board["youRank"], "10");
             EXPECT_EQ(board["hudRank"], "10");
             EXPECT_EQ(dump["state"]["NakamaController"]["nakaConnected"], true);
         }},
        {18, "the top list",
         [](const nlohmann::json& dump) {
             const nlohmann::json& rows = dump["state"]["LeaderBoardHudManager"]["listRows"];
             ASSERT_EQ(rows.size(), 13u);
             EXPECT_EQ(rows[0]["name"], "SkyQueen");
             EXPECT_EQ(rows[0]["coins"], "90,000K");
             EXPECT_EQ(rows[7]["name"], "Hangarmaster ..") << "cut at 14 characters";
             EXPECT_EQ(rows[9]["name"], "You");
             EXPECT_EQ(Places(rows).back(), "13");
         }},
        {22, "the weekly tab",
         [](const nlohmann::json& dump) {
             const nlohmann::json& rows = dump["state"]["LeaderBoardHudManager"]["periodRows"];
             ASSERT_EQ(rows.size(), 13u);
             EXPECT_EQ(rows[0]["coins"], "900,000");
             // 450,000 this week: after 850,000 ... 500,000, before 400,000.
             EXPECT_EQ(rows[10]["name"], "You");
             EXPECT_EQ(rows[10]["place"], "11");
             EXPECT_FALSE(Shown(dump, std::string(kTop) + "LeaderboardScrollView/Content"));
         }},
        {26, "the monthly tab",
         [](const nlohmann::json& dump) {
             const nlohmann::json& rows = dump["state"]["LeaderBoardHudManager"]["periodRows"];
             ASSERT_EQ(rows.size(), 7u);
             EXPECT_EQ(rows[4]["name"], "You");
             EXPECT_EQ(rows[4]["coins"], "5,500K");
         }},
        {30, "back to all time",
         [](const nlohmann::json& dump) {
             EXPECT_TRUE(Shown(dump, std::string(kTop) + "LeaderboardScrollView/Content"));
             EXPECT_EQ(dump["state"]["LeaderBoardHudManager"]["youRank"], "10");
         }},
    };
    for (const Checkpoint& at : walk) {
        SCOPED_TRACE(at.after);
        at.expect(Play(at.seconds, script));
    }
    EXPECT_EQ(run->Saved(ENUM_prefsKeys::LeaderboardMyRank), "10");
    EXPECT_EQ(run->Saved(ENUM_prefsKeys::LeaderboardWeeklyRank), "11");
    EXPECT_EQ(run->Saved(ENUM_prefsKeys::LeaderboardMonthlyRank), "5");
}

// A player below the top 100, signed in to the platform: the my-rank list holds the own row at
// 121, whose place unlocks the rank achievements it lies within (top 500 and wider, not top 100);
// the top list holds the first 100 without it, and the pinned copy of the own row shows 121.
TEST_F(LeaderboardScenarioTest, BelowTheTopHundredThePinnedRowCarriesTheRankAndTheAchievementsFollowIt) {
    seedServer = SeedCrowdedBoard;
    moreValues = {{ToString(ENUM_prefsKeys::PlayServiceSignIn), "2"}};
    const std::string script =
        std::string("12 tap Canvas/HudButtons/RankButton\n") + "16 tap " + kTop + "TopTab\n";
    {
        const nlohmann::json dump = Play(14, script);
        const nlohmann::json& rows = dump["state"]["LeaderBoardHudManager"]["listRows"];
        std::vector<std::string> yours;
        for (const auto& row : rows)
            if (row["isYou"].get<bool>()) yours.push_back(row.value("place", ""));
        EXPECT_EQ(yours, std::vector<std::string>{"121"});
        const nlohmann::json& unlocked = dump["state"]["GPGAchievementsManager"]["unlocked"];
        auto has = [&unlocked](const std::string& id) {
            return std::find(unlocked.begin(), unlocked.end(), id) != unlocked.end();
        };
        EXPECT_TRUE(has("achievement_rank_top_500"));
        EXPECT_TRUE(has("achievement_rank_top_100000"));
        EXPECT_FALSE(has("achievement_rank_top_100"));
        EXPECT_FALSE(has("achievement_rank_top_1"));
    }
    // HANGAR_KEEP_SCREENSHOTS names a folder for the frame, to be looked at.
    std::vector<std::string> shot;
    if (const char* folder = std::getenv("HANGAR_KEEP_SCREENSHOTS"))
        shot = {"--screenshot", (std::filesystem::path(folder) / "leaderboard-below-top-100.png").string()};
    const nlohmann::json dump = Play(18, script, shot);
    const nlohmann::json& board = dump["state"]["LeaderBoardHudManager"];
    ASSERT_EQ(board["listRows"].size(), 100u);
    for (const auto& row : board["listRows"]) EXPECT_FALSE(row["isYou"].get<bool>()) << row;
    EXPECT_TRUE(board.value("yourItemShown", false));
    EXPECT_TRUE(Shown(dump, std::string(kTop) + "YourItem"));
    EXPECT_FALSE(Shown(dump, std::string(kTop) + "YourItemWeekly")) << "the period list's copy stays with it";
    const nlohmann::json* place = scenario::FindNode(dump, std::string(kTop) + "YourItem/Place");
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(place->value("text", ""), "121");
    EXPECT_EQ(board.value("hudRank", ""), "121");
    EXPECT_EQ(dump["state"]["CareerHudManager"].value("rank", ""), "121")
        << "the career page hears the rank too";
    EXPECT_EQ(run->Saved(ENUM_prefsKeys::LeaderboardMyRank), "121");
}

// A racing player at level index 10 climbs past rivals between two rank checks: the second check
// (120 s after the first, which only sets the baseline) finds a clear climb and opens the rank-up
// congratulation, whose "Checkout" opens the player's rank list.
TEST_F(LeaderboardScenarioTest, AClearClimbIsCongratulatedAndItsCheckoutOpensTheRankList) {
    seedServer = SeedCloseRivals;
    adjustPlayer = [](scenario::ReturningPlayer& player) {
        player.levelIndex = 10;
        // A level-10 plane earns some hundreds of coins a second: the first check finds the
        // player among the rivals, the second well above the baseline.
        player.cars = R"({"1":10})";
        player.racing = R"({"1":true})";
    };
    const std::string page = "Canvas/CongratulationPage";
    const std::string script = "150 tap " + page + "/ConfirmButton\n";
    nlohmann::json dump = Play(149, script);
    ASSERT_TRUE(Shown(dump, page)) << "no rank-up page by 149 s; rank "
                                   << run->Saved(ENUM_prefsKeys::LeaderboardMyRank);
    EXPECT_EQ(scenario::Field(dump, page + "/Picture/BonusText", "text"), "Huge Rank Increase");
    EXPECT_EQ(scenario::Field(dump, page + "/ConfirmButton/Text", "text"), "Checkout");
    EXPECT_EQ(run->Saved(ENUM_prefsKeys::PlayerRankCheckOld), run->Saved(ENUM_prefsKeys::LeaderboardMyRank));

    dump = Play(153, script);
    EXPECT_FALSE(Shown(dump, page));
    EXPECT_TRUE(Shown(dump, "Canvas/FullPages/LeaderboardCombine"));
    // The list loaded at start is behind the climb: it is loaded again, and the player's row
    // stands at the new place.
    const nlohmann::json& board = dump["state"]["LeaderBoardHudManager"];
    std::vector<std::string> yours;
    for (const auto& row : board["listRows"])
        if (row["isYou"].get<bool>()) yours.push_back(row.value("place", ""));
    EXPECT_EQ(yours, std::vector<std::string>{run->Saved(ENUM_prefsKeys::LeaderboardMyRank)});
    EXPECT_EQ(board["youRank"], run->Saved(ENUM_prefsKeys::LeaderboardMyRank));
}

}  // namespace
