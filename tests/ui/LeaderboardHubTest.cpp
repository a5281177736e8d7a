/*
 * Runs the hub's leaderboard features against a local game server: the repeated rank check with
 * its rank-up reward, the lists with their caches and cool-downs, the limits on what is sent, and
 * the tab buttons. RankAt seeds rivals around the player's fixed score, a hub call then signs in,
 * writes the player's record and reads the answer, and the test compares the server's call counts
 * with the hub's lists, the stored preferences and the rows drawn. Requests need time to finish,
 * so nearly every hub call is followed by an advance of the clock. Static values such as the coin
 * total and the race type carry over between steps and are reset where that matters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "backend/NakamaController.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/UplayerPrefs.h"
#include "minigames/rescue/MiniGameManager.h"
#include "platform/GameServer.h"
#include "playfield/CarRepository.h"
#include "progression/LeaderBoardHudManager.h"
#include "progression/RankManager.h"
#include "progression/SingleRankController.h"
#include "progression/UserManager.h"
#include "session/CoinManager.h"
#include "session/DiamondManager.h"
#include "session/GameManager.h"
#include "support/HubWorld.h"
#include "ui/CongratulatonManeger.h"
#include "ui/HudEvenetHandler.h"
#include "ui/VideoVariablesContainer.h"

namespace {

using NakamaOnline::NakamaController;
using platform::GameServerError;
using platform::GameServerOp;

std::string Key(ENUM_prefsKeys key) {
    return ToString(key);
}

constexpr const char* kMeta = R"({"n":"Rival","p":"1","f":"1"})";

// The hub with the game-server client over a local server, the leaderboard window with its list
// areas and the rank-up page.
class LeaderboardHubTest : public ::testing::Test {
  protected:
    test::HubWorld w;
    // Shared with the platform layer, which uses it as the game server; the test keeps its own
    // reference to seed records, script failures and count calls.
    std::shared_ptr<platform::LocalGameServer> server;
    NakamaController* controller = nullptr;
    LeaderBoardHudManager* board = nullptr;
    CongratulatonManeger* congratulation = nullptr;

    void SetUp() override {
        server = std::make_shared<platform::LocalGameServer>(w.world.dataDir() / "server.sqlite3");
        platform::GameServer::Install(server);
        engine::GameObject* holder = w.world.Object("Server");
        // Inactive before the client is added, and left that way. The hub reaches the client
        // through nakamaServer, with the connection data set by hand.
        holder->SetActive(false);
        controller = holder->AddComponent<NakamaController>();
        controller->_serverInfo = {"http", "127.0.0.1", platform::LocalGameServer::kServerKey, 7350, 5};
        w.hub->nakamaServer = controller;
        w.world.Object("User")->AddComponent<UserManager>();
        UserManager::userName = "Pilot";
        w.world.Object("Ranks")->AddComponent<RankManager>();
        BuildBoard();
        engine::GameObject* page = w.world.Object("CongratulationPage");
        page->SetActive(false);
        congratulation = w.world.Object("Congratulation")->AddComponent<CongratulatonManeger>();
        congratulation->congratulatonPage = page;
        w.world.Object("SharedTimers")->AddComponent<VideoVariablesContainer>();
        w.hub->upRankIcon = w.world.Object("UpRankIcon");
        w.hub->upRankIcon->SetActive(false);
        // The earning cap depends on the vehicle level. At level 5 a total of 1000 is accepted,
        // while the 1e12 used further down is refused.
        CarRepository::lastFreeCar = 5;
        CoinManager::totalCoinEarnednew = 1000;
        w.world.Frames(1);
    }

    void BuildBoard() {
        engine::GameObject* window = w.world.Object("Board");
        board = window->AddComponent<LeaderBoardHudManager>();
        // Stands in for the row design: each row needs a controller with its place and name texts.
        // The tests later read the place back from the id text.
        board->rowTemplate = [](engine::GameObject& row) {
            auto* controller = row.AddComponent<SingleRankController>();
            controller->id = engine::GameObject::Create("Id", &row)->AddComponent<engine::Text>();
            controller->txtUserName = engine::GameObject::Create("Name", &row)->AddComponent<engine::Text>();
        };
        board->content = w.world.Object("Content", window);
        board->WeeklyRewardContent = w.world.Object("Weekly", window);
        board->problemNetPage = w.world.Object("Problem", window);
        board->problemNetPage->SetActive(false);
        board->errorMessageText = w.world.Object("Message", window)->AddComponent<engine::Text>();
        board->HudRank = w.world.Object("HudRank", window)->AddComponent<engine::Text>();
        board->youRank = w.world.Object("YouRank", window)->AddComponent<engine::Text>();
        board->medal = w.world.Object("Medal", window)->AddComponent<engine::Image>();
        board->medals = {"medal_1", "medal_2", "medal_3"};
    }

    // Other players so that the player, with 1,000 coins, stands at `rank` on the all-time board.
    void RankAt(int rank) {
        // The first rank - 1 rivals get 5000 and the rest 10, around the player's 1000. For rank 3
        // that puts rival0 and rival1 ahead. Seeding the same names again changes their scores, so
        // a later call moves the player. It works for ranks 1 to 201 and only while the player's
        // total lies between 10 and 5000.
        for (int i = 0; i < 200; ++i)
            server->SeedRecord(NakamaController::kAllTimeBoard, "rival" + std::to_string(i), 0,
                               i < rank - 1 ? 5000 : 10, kMeta);
    }

    // Starts a check directly, without waiting for the countdown, and gives the requests a second
    // to finish.
    void Check() {
        w.hub->CheckRanksForGivenTime();
        w.world.Advance(1);
    }

    // The rank that later checks are measured against, stored as text; "-1" means that none has
    // been stored yet.
    std::string Baseline() const {
        return UplayerPrefs::GetString(Key(ENUM_prefsKeys::PlayerRankCheckOld), "-1");
    }
    bool IconShown() const { return w.hub->upRankIcon->activeSelf(); }
    // Reads the state and not the page. The state stays set after a congratulation, so a test that
    // checks repeatedly has to reset it.
    bool Congratulated() const {
        return congratulation->_enumCongratulatonState == ENUM_congratulatonState::rankUp;
    }
};

// The first check sets the baseline; every 120 s the next check follows. A climb shows the icon,
// and only one of at least 5 % opens the congratulation and moves the baseline; a fall hides the
// icon and keeps the baseline.
TEST_F(LeaderboardHubTest, TheRankCheckRewardsAClearClimbOverItsBaseline) {
    // The hub runs myAction when its countdown ends. Pointing it back at the check keeps the chain
    // going without further calls from the test.
    w.hub->myAction = [this] { w.hub->CheckRanksForGivenTime(); };
    int writes = 0;
    struct Step {
        const char* name;
        int rank;
        bool icon, congratulation;
        const char* baseline;
    };
    // Percentages are taken from the stored baseline, not from the last rank. From 100, rank 96 is
    // 4 % better and leaves the baseline alone, so rank 95 is still measured against 100 and
    // reaches 5 %. From 95, rank 120 is a fall.
    const Step steps[] = {
        {"first check of the scene", 100, false, false, "100"},
        {"96: 4 % better", 96, true, false, "100"},
        {"95: 5 % better", 95, true, true, "95"},
        {"worse again", 120, false, false, "95"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        congratulation->_enumCongratulatonState = ENUM_congratulatonState::none;
        RankAt(step.rank);
        // Only the first step starts a check itself; the later ones must come from the countdown.
        if (writes == 0) {
            Check();
        } else {
            double waited = 0;
            // A new write on the server shows that the next check has begun. The limit of 200 s
            // ends the loop if none ever comes.
            while (server->Calls(GameServerOp::WriteRecord) == writes && waited < 200) {
                w.world.Advance(0.25);
                waited += 0.25;
            }
            EXPECT_NEAR(waited, 120, 1.5) << "the next check comes 120 s after the last";
            // The write is only the start of a check; the rank still has to come back and be
            // handled.
            w.world.Advance(0.5);
        }
        EXPECT_EQ(server->Calls(GameServerOp::WriteRecord), ++writes);
        EXPECT_EQ(IconShown(), step.icon);
        EXPECT_EQ(Congratulated(), step.congratulation);
        EXPECT_EQ(Baseline(), step.baseline);
        EXPECT_EQ(UplayerPrefs::GetString(Key(ENUM_prefsKeys::LeaderboardMyRank), "-1"),
                  std::to_string(step.rank));
        EXPECT_EQ(board->HudRank->text, std::to_string(step.rank));
    }
    EXPECT_NE(UplayerPrefs::GetString("ownerid", "-1"), "-1");
}

// The rank-up congratulation's "Checkout" opens the player's rank list and loads it.
TEST_F(LeaderboardHubTest, TheRankUpConfirmOpensTheRankList) {
    w.hub->LeaderboardCombine = w.Window("leaderboard page", w.full);
    RankAt(40);
    // Called directly, so no rank check has run before and the single write counted below belongs
    // to opening the list.
    congratulation->RankCongratulation();
    ASSERT_TRUE(congratulation->congratulatonPage->activeSelf());
    congratulation->ConfrimButton();
    w.world.Advance(1);
    EXPECT_FALSE(congratulation->congratulatonPage->activeSelf());
    EXPECT_TRUE(w.hub->LeaderboardCombine->activeSelf());
    EXPECT_EQ(server->Calls(GameServerOp::WriteRecord), 1);
    EXPECT_FALSE(w.hub->TotalItems.empty()) << "the list around the player";
    EXPECT_EQ(board->content->childCount(), w.hub->TotalItems.size());
}

// The player's row is the one with the player's id: a rename marks it "You" at once, in the
// list redrawn from memory too, and the next write gives the record the new name although the
// score has not risen.
TEST_F(LeaderboardHubTest, TheOwnRowFollowsARenameAtOnce) {
    RankAt(3);
    // Returns the places of all marked rows rather than the first one, so a list with no marked
    // row or with two fails the comparison as well.
    const auto ownRows = [this] {
        std::vector<int> places;
        for (size_t i = 0; i < board->content->childCount(); ++i)
            if (auto* row = board->content->GetChild(i)->GetComponent<SingleRankController>();
                row && row->isYou)
                places.push_back(std::stoi(row->id->text));
        return places;
    };
    // Finds the player's record by the stored owner id and returns the name that the record
    // carries, which may differ from the current user name.
    const auto recordName = [](const std::vector<UserInfo>& rows) {
        for (const UserInfo& row : rows)
            if (row.uuid == UplayerPrefs::GetString("ownerid", "-1")) return row.user_name;
        return std::string("<no own record>");
    };
    w.hub->ShowMyRank(false);
    w.world.Advance(1);
    ASSERT_EQ(ownRows(), std::vector<int>{3});
    EXPECT_EQ(recordName(w.hub->TotalItems), "Pilot");

    UserManager::userName = "Ace42";
    // This call comes soon after the first and fetches nothing, so the record keeps its old name.
    // The row is still recognised because it is matched by id.
    w.hub->ShowMyRank(false);
    w.world.Advance(1);
    EXPECT_EQ(ownRows(), std::vector<int>{3}) << "redrawn from memory, the record still says Pilot";
    EXPECT_EQ(recordName(w.hub->TotalItems), "Pilot");

    // The top list writes the own record first: the same score, the new name.
    w.hub->OpenTournamentWindow(false);
    w.world.Advance(1);
    EXPECT_EQ(recordName(w.hub->TopItems), "Ace42");
    EXPECT_EQ(ownRows(), std::vector<int>{3});
}

TEST_F(LeaderboardHubTest, AClimbWhileTheThunderWindowShowsMovesTheBaselineWithoutTheCongratulation) {
    w.hub->tournamentWindow = w.world.Object("Tournament");
    RankAt(100);
    Check();
    // From 100 to 50 is a climb of 50 %, far over the 5 % needed. Only the open tournament window
    // keeps the congratulation away, and the baseline moves all the same.
    RankAt(50);
    Check();
    EXPECT_TRUE(IconShown());
    EXPECT_FALSE(Congratulated());
    EXPECT_EQ(Baseline(), "50");
}

// A check that cannot run comes back: after a mini-game, a failed connect or a refused write with
// the next countdown, after a failed write 10 s later. Nothing is stored meanwhile.
TEST_F(LeaderboardHubTest, TheRankCheckComesBackAfterEveryKindOfFailure) {
    // Each row brings about one failure through arrange and names the seconds after which the next
    // check must be due.
    struct Case {
        const char* name;
        std::function<void(platform::LocalGameServer&)> arrange;
        float countdown;
    };
    const Case cases[] = {
        {"rescue mini-game open",
         [](platform::LocalGameServer&) { MiniGameManager::InMiniMergeGameForRank = true; }, 120},
        {"no connection", [](platform::LocalGameServer& s) { s.script().unreachable = true; }, 120},
        {"write refused by the earning cap",
         [](platform::LocalGameServer&) { CoinManager::totalCoinEarnednew = 1e12; }, 120},
        {"write failed",
         [](platform::LocalGameServer& s) {
             s.script().failNext[GameServerOp::WriteRecord] = {GameServerError::Internal};
         },
         10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes whatever the row before arranged and removes the stored rank, so each row sees
        // only its own failure.
        MiniGameManager::InMiniMergeGameForRank = false;
        server->script() = {};
        CoinManager::totalCoinEarnednew = 1000;
        UplayerPrefs::DeleteByKey(Key(ENUM_prefsKeys::LeaderboardMyRank));
        int checks = 0;
        // Counts the due check instead of running it, so the chain stops after one and the count
        // must be exactly 1.
        w.hub->myAction = [&checks] { ++checks; };
        c.arrange(*server);
        w.hub->CheckRanksForGivenTime();
        // A failed connect first spends its sign-in retry (0.5 s).
        double waited = 0;
        while (checks == 0 && waited < 200) {
            w.world.Advance(0.5);
            waited += 0.5;
        }
        EXPECT_EQ(UplayerPrefs::GetString(Key(ENUM_prefsKeys::LeaderboardMyRank), "-1"), "-1");
        EXPECT_EQ(checks, 1) << "the next check is due";
        // The upper bound leaves 2 s for the sign-in retry and the half-second steps of the loop.
        EXPECT_GE(waited, c.countdown);
        EXPECT_LE(waited, c.countdown + 2);
    }
}

// A period list is fetched at most once per 120 s and redrawn from memory meanwhile; a failed
// connect lets the next opening of either period tab load at once.
TEST_F(LeaderboardHubTest, PeriodListsKeepTheirCoolDownAndAFailedConnectClearsIt) {
    // One rival and the player's own record make the two rows expected below.
    server->SeedRecord(NakamaController::kWeeklyBoard, "rival", 0, 5000, kMeta);
    auto writes = [this] { return server->Calls(GameServerOp::WriteRecord); };
    w.hub->LeaderBoardSeason("week");
    w.world.Advance(1);
    ASSERT_EQ(writes(), 1);
    ASSERT_EQ(w.hub->weeklyItems.size(), 2u);
    EXPECT_EQ(board->WeeklyRewardContent->childCount(), 2u);
    // The second opening comes about 101 s after the first and is drawn from memory; the third,
    // after another 21 s, is past the 120 s and fetches again.
    w.world.Advance(100);
    w.hub->LeaderBoardSeason("week");
    w.world.Advance(1);
    EXPECT_EQ(writes(), 1) << "within 120 s: drawn from memory";
    EXPECT_EQ(board->WeeklyRewardContent->childCount(), 2u);
    w.world.Advance(20);
    w.hub->LeaderBoardSeason("week");
    w.world.Advance(1);
    EXPECT_EQ(writes(), 2) << "past 120 s: fetched again";

    server->script().unreachable = true;
    // Puts the last monthly load far into the past, so that opening the tab really tries to
    // connect and no cool-down stands in the way.
    w.hub->lastLoadMyRankTourMonthly = -1e9f;
    w.hub->LeaderBoardSeason("month");
    w.world.Advance(1);
    // Only the monthly tab was opened, but the failed connect clears the cool-down of both tabs.
    EXPECT_EQ(w.hub->coolDownMyRankTourWeekly, 0);
    EXPECT_EQ(w.hub->coolDownMyRankTourMonthly, 0);
    EXPECT_EQ(board->errorMessageText->text, HudEvenetHandler::kConnectMessage);
    server->script().unreachable = false;
    w.hub->LeaderBoardSeason("week");
    w.world.Advance(1);
    // The last weekly fetch was only seconds ago, so without the cleared cool-down this opening
    // would be drawn from memory and the count would stay at 2.
    EXPECT_EQ(writes(), 3) << "the weekly tab loads at once";
}

// A refused write of the player's own record is no network failure: the list still loads and
// no error page shows.
TEST_F(LeaderboardHubTest, ARefusedOwnRecordStillShowsTheTopList) {
    server->SeedRecord(NakamaController::kAllTimeBoard, "rival", 0, 5000, kMeta);
    CoinManager::totalCoinEarnednew = 1e12;  // over the cap of level 5
    w.hub->OpenTournamentWindow(false);
    w.world.Advance(1);
    EXPECT_EQ(server->Calls(GameServerOp::WriteRecord), 0);
    EXPECT_FALSE(board->problemNetPage->activeSelf());
    // Only the rival is listed, because the player's own record never reached the server.
    EXPECT_EQ(w.hub->TopItems.size(), 1u);
    EXPECT_EQ(board->content->childCount(), 1u);

    EXPECT_EQ(server->Calls(GameServerOp::ListRecords), 1);

    // A failed write is: the list falls back to the cache of the last top list, and without a
    // cache to the error page.
    CoinManager::totalCoinEarnednew = 1000;
    // The cached round has to come first, since the other one marks the saved list as absent. The
    // top list loaded above is what fills the cache.
    for (const bool cached : {true, false}) {
        SCOPED_TRACE(cached ? "with the cache" : "without a cache");
        if (!cached) UplayerPrefs::SetInt(Key(ENUM_prefsKeys::firstTimeSaved), -1);
        server->script().failNext[GameServerOp::WriteRecord] = {GameServerError::Internal};
        // Set back to 0 so that the opening loads again instead of waiting for the period to run
        // out. After the fallback to the cache the full period is set; after the error page it
        // stays 0, so the next opening may try at once.
        board->leaderboardGetTimePeriod = 0;
        w.hub->OpenTournamentWindow(false);
        w.world.Advance(1);
        EXPECT_EQ(server->Calls(GameServerOp::ListRecords), 1) << "no list after a failed write";
        EXPECT_EQ(board->problemNetPage->activeSelf(), !cached);
        EXPECT_EQ(board->errorMessageText->text, cached ? "" : HudEvenetHandler::kConnectMessage);
        EXPECT_EQ(board->leaderboardGetTimePeriod, cached ? LeaderBoardHudManager::kGetPeriodSeconds : 0);
    }
}

TEST_F(LeaderboardHubTest, TheMyRankViewIsRefusedAboveTwoHundredThousandDiamonds) {
    w.topBar->warningMsg = w.world.Object("WarningMsg");
    w.topBar->warningMsg->SetActive(false);
    DiamondManager::quantity = 200001;
    w.hub->ShowMyRank(false);
    w.world.Advance(1);
    // The refusal comes before the sign-in, so the server is not contacted at all. Exactly 200000
    // is still accepted, as the second half shows.
    EXPECT_EQ(server->Calls(GameServerOp::AuthenticateDevice), 0);
    EXPECT_EQ(w.topBar->messageText->text, HudEvenetHandler::kSuspiciousMessage);
    DiamondManager::quantity = 200000;
    w.hub->ShowMyRank(false);
    w.world.Advance(1);
    EXPECT_EQ(server->Calls(GameServerOp::WriteRecord), 1);
}

TEST(LeaderboardScrollTest, TheStoredListPositionFollowsTheOwnRank) {
    struct Case {
        int rank, firstRank;
        bool tall;
        float place;
    };
    // For a list from rank 1 the place is 1 - rank / 100, so rank 14 gives 0.86. In a tall list
    // ranks 9, 10 and 14 move half as far, 1 - 14 / 200 = 0.93, while rank 20 gives 0.8 in both.
    // The first ranks stay at 1, up to 8 when tall and at least up to 10 otherwise. In a list from
    // rank 30, rank 80 lies 50 places down and gives 0.5.
    const Case cases[] = {
        {10, 1, true, 0.95f}, {10, 1, false, 1},    {50, 1, true, 0.5f},  {80, 30, false, 0.5f},
        {20, 1, false, 0.8f}, {20, 1, true, 0.8f},  {14, 1, true, 0.93f}, {14, 1, false, 0.86f},
        {9, 1, false, 1},     {9, 1, true, 0.955f}, {8, 1, true, 1},      {1, 1, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.rank << " of a list from " << c.firstRank << (c.tall ? ", tall" : ""));
        EXPECT_NEAR(HudEvenetHandler::ScrollPlace(c.rank, c.firstRank, c.tall), c.place, 1e-6);
    }
}

// The tab buttons by race: the central race swaps the two tabs' pictures and text colours, the
// space race dims and brightens its one tab, the thunder race leaves them as they are.
TEST_F(LeaderboardHubTest, TabButtonsFollowTheRaceInForce) {
    // The first picture is for the selected tab, the second for the other one.
    w.hub->topButtonTour = {"tab_selected", "tab_plain"};
    auto tab = [this](const char* name) {
        engine::GameObject* object = w.world.Object(name);
        object->AddComponent<engine::Image>();
        // Takes the first child place, so that the text becomes child 1, where textColour below
        // looks for it.
        w.world.Object("Shadow", object);
        w.world.Object("Text", object)->AddComponent<engine::Text>();
        return object->AddComponent<engine::Button>();
    };
    w.hub->nakamaButton = tab("TopTab");
    w.hub->MyRankButtonChild = tab("MyRankTab");
    auto picture = [](engine::Button* button) {
        return button->gameObject().GetComponent<engine::Image>()->sprite->name;
    };
    auto alpha = [](engine::Button* button) {
        return button->gameObject().GetComponent<engine::Image>()->alpha();
    };
    auto textColour = [](engine::Button* button) {
        return button->gameObject().GetChild(1)->GetComponent<engine::Text>()->color;
    };
    const engine::Color brown{156 / 255.f, 77 / 255.f, 8 / 255.f, 1};
    engine::Button* top = w.hub->nakamaButton.get();
    engine::Button* mine = w.hub->MyRankButtonChild.get();

    w.hub->ActivateButtons("nakama");
    EXPECT_EQ(picture(top), "tab_selected");
    EXPECT_EQ(textColour(top), brown);
    EXPECT_EQ(picture(mine), "tab_plain");
    EXPECT_EQ(textColour(mine), engine::Color::White());
    w.hub->ActivateButtons("myrank");
    EXPECT_EQ(picture(top), "tab_plain");
    EXPECT_EQ(picture(mine), "tab_selected");
    EXPECT_EQ(textColour(mine), brown);

    // Pictures carry over from the calls before: the my-rank tab was left selected by the central
    // race, and the space race does not touch it in either call.
    GameManager::enumRaceType = ENUM_raceType::space;
    w.hub->ActivateButtons("nakama");
    EXPECT_EQ(picture(top), "tab_selected");
    EXPECT_FLOAT_EQ(alpha(top), 1);
    EXPECT_EQ(picture(mine), "tab_selected") << "the space race has no my-rank tab to unselect";
    w.hub->ActivateButtons("myrank");
    EXPECT_EQ(picture(top), "tab_plain");
    EXPECT_EQ(picture(mine), "tab_selected");

    // The top tab was left plain by the last call, so it would change to selected here if the
    // thunder race handled the tabs.
    GameManager::enumRaceType = ENUM_raceType::thunder;
    w.hub->ActivateButtons("nakama");
    EXPECT_EQ(picture(top), "tab_plain") << "the thunder race leaves the tabs";
    // The race type is static and would otherwise stay on thunder for the tests that follow.
    GameManager::enumRaceType = ENUM_raceType::central;
}

}  // namespace
