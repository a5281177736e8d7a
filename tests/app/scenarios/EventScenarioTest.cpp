#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/HangarProcess.h"
#include "app/scenarios/ScenarioRun.h"
#include "backend/NakamaController.h"
#include "engine/core/Clock.h"
#include "platform/GameServer.h"
#include "support/BundleHost.h"
#include "support/LoopbackHttpServer.h"
#include "support/SntpResponder.h"
#include "support/TestWorld.h"

namespace {

using scenario::Checkpoint;
using scenario::Shown;

using NakamaOnline::NakamaController;

// 2026-03-01T10:00:00Z, the runs' start, in Unix and in NTP seconds.
constexpr long long kStartUnix = 1772359200;
constexpr uint32_t kStartNtp = 3981348000u;

std::string Meta(const std::string& name) {
    return R"({"n":")" + name + R"(","p":"1","f":"1"})";
}

class EventScenarioTest : public ::testing::Test {
  protected:
    std::unique_ptr<scenario::ScenarioRun> run = std::make_unique<scenario::ScenarioRun>();
    std::mutex mutex;
    std::vector<std::string> posts;
    test::LoopbackHttpServer api{[this](httplib::Server& server) {
        server.Get("/", [](const httplib::Request&, httplib::Response& reply) {
            reply.set_content("ok", "text/plain");
        });
        server.Post(R"(/.*)", [this](const httplib::Request& request, httplib::Response& reply) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                posts.push_back(request.path);
            }
            reply.set_content(R"({"status":"success","result":{}})", "application/json");
        });
    }};
    // Network time is the run's start, as the device clock is.
    std::unique_ptr<test::SntpResponder> timeServer;
    // The event's content bundles, as the bundle tool builds them from the shipped resources.
    test::BundleHost bundles;
    // The game's error output of the last Play.
    std::string lastErr;

    void SetUp() override { test::ServeToolBundles(bundles); }

    // A level-7 player whose two best planes merge into a new level (the new-plane page runs the
    // event check), an event that ends `endsAfter` seconds after the start, and two rivals far
    // ahead on the event board.
    // A new data folder, seeded.
    void Fresh(long long endsAfter) {
        run = std::make_unique<scenario::ScenarioRun>();
        Seed(endsAfter);
    }

    // A player already in event 12 at event level `level` with its tutorial done, and more values.
    void SeedInEvent(const std::string& level,
                     const std::vector<std::pair<std::string, std::string>>& more = {}) {
        std::vector<std::pair<std::string, std::string>> values = {
            {"EventId", "12"},
            {"currentLevelIndex_e", level},
            {"lastXpBar_e", "0"},
            {"coinQuantity_e", "50000"},
            {"LastFreeCar_e", "6"},
            {"CarsInTheParkingLot_e", R"({"1":6,"2":6})"},
            {"CurrentTutorialState_e", "44"}};
        values.insert(values.end(), more.begin(), more.end());
        run->SeedValues(values);
    }

    void Seed(long long endsAfter) {
        scenario::ReturningPlayer player;
        player.levelIndex = 7;
        player.lastFreeCar = 7;
        player.coins = "100000";
        player.diamonds = "40";
        player.cars = R"({"1":7,"2":7,"3":5})";
        run->Seed(player);
        run->SeedValues({{"userName", "Pilot"}});
        std::ofstream(run->dataDir() / "remote_config.json")
            << R"({"event_details":{"event_id":12,"name":"Storm Cup","type":"thunder","level":7,"start_time":)"
            << kStartUnix - 3600 << R"(,"end_time":)" << kStartUnix + endsAfter
            << R"(,"prize":[500,300,100],"version_from_android":0}})";
        test::TestWorld clock(scenario::ScenarioRun::kStart);
        platform::LocalGameServer server(run->dataDir() / platform::LocalGameServer::kFileName);
        server.SeedRecord(NakamaController::kEventBoard, "rival-1", 9, 90000, Meta("SkyQueen"));
        server.SeedRecord(NakamaController::kEventBoard, "rival-2", 9, 50000, Meta("Jetstream"));
    }

    nlohmann::json Play(double seconds, const std::string& script, const std::string& now) {
        const std::optional<engine::SystemTime> start = engine::ParseIso8601(now);
        EXPECT_TRUE(start) << now;
        const auto unix = std::chrono::duration_cast<std::chrono::seconds>(
                              start.value_or(engine::SystemTime{}).time_since_epoch())
                              .count();
        timeServer =
            std::make_unique<test::SntpResponder>(kStartNtp + static_cast<uint32_t>(unix - kStartUnix), 0);
        const test::ProcessResult played = run->PlayOnline(
            seconds, script, "http://127.0.0.1:" + std::to_string(api.port()) + "/",
            "127.0.0.1:" + std::to_string(timeServer->port()), now, {"--bundle-url", bundles.BaseUrl()});
        EXPECT_EQ(played.exitCode, 0) << played.err;
        lastErr = played.err;
        // A copy of the folder, to look at a run by hand.
        if (const char* keep = std::getenv("HANGAR_KEEP_EVENT_RUN"))
            std::filesystem::copy(
                run->folder(), keep,
                std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        return run->Dump();
    }
};

std::string Text(const nlohmann::json& dump, const std::string& path) {
    const nlohmann::json* node = scenario::FindNode(dump, path);
    return node ? node->value("text", "") : "<missing>";
}

// The main game's merge opens the new-plane page, whose check announces the new event; its popup
// enters the event. There the event tutorial takes the first purchase and the player races it.
const char* kEnterAndRace =
    "7 drag ParkingLot7/Slot1 ParkingLot7/Slot2\n"
    "12 tap Canvas/FullPages/UnlockedCarPage/Box/Great\n"
    "14 tap Canvas/HalfPages/UnlockTourItemWindow/Box/EventButton\n"
    "21 tap Canvas/Tutorial/DriverPack\n"
    "23 tap Canvas/Tutorial/DriverPack\n"
    "25 tap Canvas/Tutorial/ButtonHandler\n"
    "28 drag Playfield/ParentsRepository/InstantiatedCarsInParking/Car1 "
    "Playfield/StartPoint/StartPointProbe\n"
    "100 tap Canvas/EventExit\n";

TEST_F(EventScenarioTest, ANewEventIsAnnouncedPlayedOnItsOwnKeysAndLeftForAnUntouchedMainGame) {
    const std::vector<Checkpoint> walk = {
        {13.5, "the announcement",
         [this](const nlohmann::json& dump) {
             EXPECT_EQ(dump["scene"], "mainScene");
             EXPECT_TRUE(Shown(dump, "Canvas/EventIcon"));
             EXPECT_EQ(Text(dump, "Canvas/EventIcon/RemainingTimeText").substr(0, 7), "00 : 59");
             EXPECT_TRUE(Shown(dump, "Canvas/HalfPages/UnlockTourItemWindow/Box/EventButton"));
             EXPECT_EQ(Text(dump, "Canvas/HalfPages/UnlockTourItemWindow/Box/Title"), "NEW EVENT");
             // The new id wiped every event key; the event economy starts from its defaults.
             EXPECT_EQ(run->Saved("EventId"), "12");
             EXPECT_EQ(run->Saved("currentLevelIndex_e"), "-1");
             EXPECT_EQ(run->Saved("CurrentTutorialState_e"), "-1");
         }},
        {90, "racing in the event",
         [](const nlohmann::json& dump) {
             EXPECT_EQ(dump["scene"], "Event");
             const nlohmann::json& state = dump["state"];
             EXPECT_EQ(state["GameManager"]["enumRaceType"], 2);
             EXPECT_EQ(state["CarRepository"]["carsLength"], 20) << "the event's vehicle table";
             EXPECT_EQ(state["LevelManager"]["currentLevel"], 1);
             EXPECT_EQ(state["ParkingLotManager"]["undraggableCarsByLotIndex"].size(), 1u);
             // 2000 to start, 500 for the scooter, then its laps.
             EXPECT_GT(state["CoinManager"]["quantity"].get<double>(), 1500);
             EXPECT_DOUBLE_EQ(state["DiamondManager"]["quantity"].get<double>(), 40) << "one diamond balance";
             EXPECT_FALSE(state["QuestRepository"]["Quests"].empty()) << "the shipped quest table stands in";
             EXPECT_TRUE(Shown(dump, "Canvas/EventExit"));
             EXPECT_FALSE(state["EventGameManager"]["iconShown"].get<bool>());
             EXPECT_TRUE(state["EventGameManager"]["eventInfoReceived"].get<bool>());
         }},
        {92, "the event's board records written",
         [this](const nlohmann::json& dump) {
             EXPECT_EQ(dump["scene"], "Event");
             EXPECT_EQ(lastErr.find("total subscore2"), std::string::npos)
                 << "diagnostics go through the log gate";
         }},
        {110, "back in the main game",
         [this](const nlohmann::json& dump) {
             EXPECT_EQ(dump["scene"], "mainScene");
             const nlohmann::json& state = dump["state"];
             EXPECT_EQ(state["GameManager"]["enumRaceType"], 0);
             EXPECT_EQ(state["LevelManager"]["currentLevel"], 7);
             EXPECT_EQ(state["CarRepository"]["lastFreeCar"], 8);
             EXPECT_EQ(scenario::SlotModel(dump), (scenario::Board{{2, 8}, {3, 5}}));
             EXPECT_DOUBLE_EQ(state["CoinManager"]["quantity"].get<double>(), 100000);
             // The check 2 s after the return found the live event: the icon and its countdown.
             EXPECT_TRUE(state["EventGameManager"]["eventInfoReceived"].get<bool>());
             EXPECT_TRUE(Shown(dump, "Canvas/EventIcon"));
             EXPECT_FALSE(Shown(dump, "Canvas/HalfPages/UnlockTourItemWindow")) << "the same event: no popup";
             // The event's own keys hold the event's progress, the main keys the main game's.
             EXPECT_EQ(run->Saved("currentLevelIndex_e"), "1");
             EXPECT_GT(std::stod(run->Saved("coinQuantity_e")), 1500);
             EXPECT_EQ(run->Saved(ENUM_prefsKeys::currentLevelIndex), "7");
             EXPECT_EQ(run->Saved(ENUM_prefsKeys::coinQuantity), "100000");
         }},
    };
    for (const Checkpoint& at : walk) {
        SCOPED_TRACE(at.after);
        Fresh(3600);
        at.expect(Play(at.seconds, kEnterAndRace, scenario::ScenarioRun::kStart));
    }
}

// A description whose numbers are not finite or do not fit their target is refused as a
// malformed one: no event is announced and nothing of it is stored.
TEST_F(EventScenarioTest, ADescriptionWithNumbersOutOfRangeAnnouncesNoEvent) {
    struct Case {
        const char* member;
        const char* value;
    };
    for (const Case c :
         {Case{"end_time", "1e308"}, Case{"level", "\"nan\""}, Case{"prize", "[500,-300,100]"}}) {
        SCOPED_TRACE(c.member);
        Fresh(3600);
        nlohmann::json description = {{"event_id", 12},
                                      {"name", "Storm Cup"},
                                      {"type", "thunder"},
                                      {"level", 7},
                                      {"start_time", kStartUnix - 3600},
                                      {"end_time", kStartUnix + 3600},
                                      {"prize", {500, 300, 100}},
                                      {"version_from_android", 0}};
        description[c.member] = nlohmann::json::parse(c.value);
        std::ofstream(run->dataDir() / "remote_config.json")
            << nlohmann::json{{"event_details", description}}.dump();
        const nlohmann::json dump = Play(13.5, kEnterAndRace, scenario::ScenarioRun::kStart);
        EXPECT_FALSE(Shown(dump, "Canvas/HalfPages/UnlockTourItemWindow"));
        EXPECT_FALSE(dump["state"]["EventGameManager"]["eventInfoReceived"].get<bool>());
        EXPECT_FALSE(dump["state"]["ServerApi"]["eventIsActive"].get<bool>());
        EXPECT_EQ(run->Saved("CurrentEventId"), "<absent>");
    }
}

// A player already in event 12 at its level 7: the icon enters at once, the event data goes up
// every 30 s, the end of the time returns to the main game, whose result step pays the third
// place's prize on the reward window's button, once.
TEST_F(EventScenarioTest, TheEndReturnsToTheMainGameWhoseResultPaysThePrizeOnce) {
    auto seed = [this] {
        Fresh(130);
        SeedInEvent("7");
    };
    seed();
    const std::string script =
        "7 drag ParkingLot7/Slot1 ParkingLot7/Slot2\n"
        "12 tap Canvas/FullPages/UnlockedCarPage/Box/Great\n"
        "14 tap Canvas/EventIcon\n"
        "156 tap Canvas/FullPages/EventRewardWindow/Box/Collect\n";
    nlohmann::json dump = Play(155, script, scenario::ScenarioRun::kStart);
    ASSERT_EQ(dump["scene"], "mainScene");
    {
        std::lock_guard<std::mutex> lock(mutex);
        EXPECT_EQ(std::count(posts.begin(), posts.end(), "/event/12/update_data"), 4)
            << "one upload 3 s after the event scene's check, then every 30 s until the end at 130 s";
    }
    const nlohmann::json& events = dump["state"]["EventGameManager"];
    EXPECT_EQ(run->Saved("currentLevelIndex_e"), "7") << "the event kept its own level";
    EXPECT_EQ(events["result"], "place 3");
    EXPECT_TRUE(Shown(dump, "Canvas/FullPages/EventRewardWindow"));
    EXPECT_EQ(Text(dump, "Canvas/FullPages/EventRewardWindow/Box/Rank"), "Your Rank : 3");
    EXPECT_EQ(Text(dump, "Canvas/FullPages/EventRewardWindow/Box/Diamond"), "Your Reward : 100");
    EXPECT_DOUBLE_EQ(dump["state"]["DiamondManager"]["quantity"].get<double>(), 40);
    EXPECT_NE(run->Saved("LastEventId"), "12") << "not paid before the tap";

    seed();
    dump = Play(160, script, scenario::ScenarioRun::kStart);
    EXPECT_FALSE(Shown(dump, "Canvas/FullPages/EventRewardWindow"));
    EXPECT_DOUBLE_EQ(dump["state"]["DiamondManager"]["quantity"].get<double>(), 140);
    EXPECT_EQ(run->Saved("LastEventId"), "12");
    EXPECT_EQ(run->Saved(ENUM_prefsKeys::currentLevelIndex), "7");

    // A later start whose new plane runs the check again: the event is settled, nothing is shown
    // or paid.
    run->SeedValues({{"CarsInTheParkingLot", R"({"2":8,"3":5,"4":8})"}});
    // The daily rewards open first on this start.
    dump = Play(40,
                "6 tap Canvas/FullPages/DailyRewardsWindow/Box/Close\n"
                "8 drag ParkingLot7/Slot4 ParkingLot7/Slot2\n"
                "13 tap Canvas/FullPages/UnlockedCarPage/Box/Great\n",
                dump.value("now", ""));
    EXPECT_TRUE(dump["state"]["EventGameManager"]["eventInfoReceived"].get<bool>());
    EXPECT_FALSE(Shown(dump, "Canvas/FullPages/EventRewardWindow"));
    EXPECT_FALSE(Shown(dump, "Canvas/EventIcon"));
    EXPECT_DOUBLE_EQ(dump["state"]["DiamondManager"]["quantity"].get<double>(), 140);
}

// The career page opened in the event race: the event's level and its own board's rank; the
// name hidden while the picture and the flag stay. The sign-in button is not the page's to set
// there: it carries the name that the event scene's own sign-in of the linked device wrote.
TEST_F(EventScenarioTest, TheCareerPageInTheEventRaceShowsTheEventsLevelAndRank) {
    Fresh(3600);
    SeedInEvent("5", {{"LeaderboardMyRank", "42"}, {"PlayServiceSignIn", "2"}});
    const std::string script =
        "7 drag ParkingLot7/Slot1 ParkingLot7/Slot2\n"
        "12 tap Canvas/FullPages/UnlockedCarPage/Box/Great\n"
        "14 tap Canvas/EventIcon\n"
        "24 tap Canvas/HudButtons/ProfileButton\n";
    const nlohmann::json dump = Play(26, script, scenario::ScenarioRun::kStart);
    ASSERT_EQ(dump["scene"], "Event");
    ASSERT_TRUE(Shown(dump, "Canvas/FullPages/UserInfoWindow"));
    const nlohmann::json& page = dump["state"]["CareerHudManager"];
    EXPECT_EQ(page.value("tab", ""), "stats");
    EXPECT_EQ(page.value("level", ""), "5");
    EXPECT_EQ(page.value("rank", ""), "3") << "third behind the two rivals on the event board, not 42";
    EXPECT_FALSE(page.value("nameBlockShown", true));
    EXPECT_FALSE(Shown(dump, "Canvas/FullPages/UserInfoWindow/Box/ProfileBlock/NameBlock/UserId"));
    EXPECT_TRUE(Shown(dump, "Canvas/FullPages/UserInfoWindow/Box/ProfileBlock/Profile"))
        << "the picture and the flag stay";
    EXPECT_TRUE(Shown(dump, "Canvas/FullPages/UserInfoWindow/Box/ProfileBlock/CountryName"));
    EXPECT_EQ(page.value("googleButtonText", ""), "Local Pilot");
    EXPECT_FALSE(page.value("gameCenterSignInShown", true));
}

// The event race's leaderboard is its own window: the rank button opens it on the player's place,
// its top list shows it over a hidden top bar with the event board's rows, it has no period tabs,
// and its close leaves it with the top bar back.
TEST_F(EventScenarioTest, TheEventLeaderboardIsAWindowOfItsOwnOpenedFromTheRankButton) {
    const std::string window = "Canvas/FullPages/TournamentWindow";
    const std::string script =
        "7 drag ParkingLot7/Slot1 ParkingLot7/Slot2\n"
        "12 tap Canvas/FullPages/UnlockedCarPage/Box/Great\n"
        "14 tap Canvas/EventIcon\n"
        "24 tap Canvas/HudButtons/RankButton\n"
        "26 tap " +
        window +
        "/Box/TopTab\n"
        "29 tap " +
        window + "/Box/Close\n";
    struct Moment {
        double seconds;
        bool shown;
    };
    for (const Moment at : {Moment{28, true}, Moment{30, false}}) {
        SCOPED_TRACE(at.seconds);
        Fresh(3600);
        SeedInEvent("5");
        const nlohmann::json dump = Play(at.seconds, script, scenario::ScenarioRun::kStart);
        ASSERT_EQ(dump["scene"], "Event");
        EXPECT_TRUE(scenario::ScriptWarnings(lastErr).empty()) << lastErr;
        EXPECT_EQ(Shown(dump, window), at.shown);
        EXPECT_FALSE(scenario::FindNode(dump, "Canvas/FullPages/LeaderboardCombine"))
            << "one leaderboard page";
        EXPECT_EQ(Shown(dump, "Canvas/TopBar/TopStatistic"), !at.shown);
        EXPECT_EQ(Text(dump, window + "/Box/Title"), "Event Leaderboard");
        // Every list here is the event board's: no period tab offers it again under another name.
        for (const char* part : {"TotalTab", "WeeklyTab", "MonthlyTab", "PeriodHint"})
            EXPECT_FALSE(scenario::FindNode(dump, window + "/Box/" + part)) << part;
        if (!at.shown) continue;
        std::vector<std::string> names;
        for (const auto& row : dump["state"]["LeaderBoardHudManager"]["listRows"])
            names.push_back(row["isYou"].get<bool>() ? "You" : row.value("name", ""));
        EXPECT_EQ(names, (std::vector<std::string>{"SkyQueen", "Jetstream", "You"}));
    }
}

// The event's own tutorial: its two texts, then its pointer on the quick-buy button; the skip
// control does nothing in the event. The first purchase ends it for good, and leaves nothing on
// the screen or in the way. From then on the quick-buy button, like the main game's, waits for a
// third level to be unlocked, here the event's: a press before that buys nothing even with coins
// enough, a press after it pays the price the button shows from the event's coins.
TEST_F(EventScenarioTest, TheEventTutorialEndsAtItsFirstPurchaseAndTheQuickBuyWaitsForTheEventsThirdLevel) {
    const std::string walkScript =
        "7 drag ParkingLot7/Slot1 ParkingLot7/Slot2\n"
        "14 tap Canvas/HalfPages/UnlockTourItemWindow/Box/EventButton\n"
        "21 tap Canvas/Tutorial/DriverPack\n"
        "23 tap Canvas/Tutorial/DriverPack\n"
        "25 tap Canvas/Tutorial/SkipButton\n"
        "26 tap Canvas/Tutorial/ButtonHandler\n"
        "29 tap Canvas/CurrentCarButton\n";
    const std::vector<Checkpoint> walk = {
        {25.5, "the skip control",
         [](const nlohmann::json& dump) {
             const nlohmann::json& tutorial = dump["state"]["TutorialManager"];
             EXPECT_EQ(tutorial["currentTutorialId"], 3);
             EXPECT_EQ(tutorial["tutorialMode"], 3) << "the pointer step is still up";
             EXPECT_TRUE(Shown(dump, "Canvas/Tutorial/ButtonHandler"));
             EXPECT_TRUE(Shown(dump, "Canvas/Tutorial/SkipButton"));
             EXPECT_DOUBLE_EQ(dump["state"]["CoinManager"]["quantity"].get<double>(), 2000);
         }},
        {31, "the first purchase and a press of the quick-buy button",
         [](const nlohmann::json& dump) {
             ASSERT_EQ(dump["scene"], "Event");
             const nlohmann::json& state = dump["state"];
             EXPECT_EQ(state["TutorialManager"]["currentTutorialId"], 4);
             EXPECT_EQ(state["TutorialManager"]["tutorialMode"], -1) << "no step on the screen";
             EXPECT_FALSE(state["TutorialManager"]["lockObject"].get<bool>());
             for (const char* part :
                  {"Canvas/Tutorial/Blocker", "Canvas/Tutorial/ButtonHandler", "Canvas/Tutorial/SkipButton",
                   "Canvas/Tutorial/StepHint", "Canvas/Tutorial/DriverPack"})
                 EXPECT_FALSE(Shown(dump, part)) << part;
             EXPECT_EQ(state["CarRepository"]["lastFreeCar"], 1);
             EXPECT_EQ(Text(dump, "Canvas/CurrentCarButton/Price"), "535");
             EXPECT_DOUBLE_EQ(state["CoinManager"]["quantity"].get<double>(), 1500)
                 << "500 for the tutorial's purchase, nothing for the press";
             EXPECT_EQ(Text(dump, "Canvas/WarningMsg/Message"), "Merge up to level 3 to start buying here")
                 << "the press says why it buys nothing";
             EXPECT_EQ(state["CarRepository"]["beingBoughtQuantity"][0], 1);
         }},
    };
    for (const Checkpoint& at : walk) {
        SCOPED_TRACE(at.after);
        Fresh(3600);
        at.expect(Play(at.seconds, walkScript, scenario::ScenarioRun::kStart));
        EXPECT_EQ(scenario::ScriptWarnings(lastErr), std::vector<std::string>{});
    }

    // Later in the same event: two level-2 vehicles, the event tutorial long over.
    const std::string laterScript =
        "7 drag ParkingLot7/Slot1 ParkingLot7/Slot2\n"
        "12 tap Canvas/FullPages/UnlockedCarPage/Box/Great\n"
        "14 tap Canvas/EventIcon\n"
        "20 tap Canvas/CurrentCarButton\n"
        "22 drag ParkingLot1/Slot1 ParkingLot1/Slot2\n"
        "26 tap Canvas/FullPages/UnlockedCarPage/Box/Great\n"
        "28 tap Canvas/CurrentCarButton\n";
    auto later = [this, &laterScript](double seconds) {
        Fresh(3600);
        SeedInEvent("1", {{"LastFreeCar_e", "2"},
                          {"CarsInTheParkingLot_e", R"({"1":2,"2":2})"},
                          {"CurrentTutorialState_e", "4"},
                          {"coinQuantity_e", "1500"}});
        const nlohmann::json dump = Play(seconds, laterScript, scenario::ScenarioRun::kStart);
        EXPECT_EQ(scenario::ScriptWarnings(lastErr), std::vector<std::string>{});
        return dump;
    };
    const nlohmann::json merged = later(27);
    ASSERT_EQ(merged["scene"], "Event");
    EXPECT_EQ(merged["state"]["CarRepository"]["lastFreeCar"], 3);
    EXPECT_DOUBLE_EQ(merged["state"]["CoinManager"]["quantity"].get<double>(), 1500)
        << "the press before the third level bought nothing";
    const std::string price = Text(merged, "Canvas/CurrentCarButton/Price");
    const nlohmann::json bought = later(30);
    EXPECT_DOUBLE_EQ(bought["state"]["CoinManager"]["quantity"].get<double>(), 1500 - std::stod(price))
        << "the price shown, " << price;
    EXPECT_EQ(run->Saved(ENUM_prefsKeys::coinQuantity), "100000") << "the main game's coins untouched";
}

}  // namespace
