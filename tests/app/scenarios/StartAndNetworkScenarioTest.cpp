#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/scenarios/ScenarioRun.h"
#include "engine/core/Clock.h"
#include "engine/storage/Preferences.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/UplayerPrefs.h"
#include "support/CheckoutPaths.h"
#include "support/LoopbackHttpServer.h"
#include "support/SntpResponder.h"
#include "support/TestWorld.h"

namespace {

constexpr const char* kNow = "2026-03-01T10:00:00Z";
// 2024-01-01 00:00:00 UTC in NTP seconds.
constexpr uint32_t kNewYear2024 = 3913056000u;

nlohmann::json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, false);
}

double HoursBetween(const std::string& from, const std::string& to) {
    return (engine::ToUnixSeconds(*engine::ParseIso8601(to)) -
            engine::ToUnixSeconds(*engine::ParseIso8601(from))) /
           3600;
}

// Writes values into a data folder's store with the game's own stores.
void SeedValues(const std::filesystem::path& dataDir,
                const std::vector<std::pair<ENUM_prefsKeys, int>>& values) {
    test::TestWorld world;
    engine::Preferences::Open(dataDir);
    world.Object("Prefs")->AddComponent<UplayerPrefs>();
    for (const auto& [key, value] : values) UplayerPrefs::SetInt(ToString(key), value);
    ASSERT_TRUE(engine::Preferences::Save());
    engine::Preferences::Close();
}

// A run of the real executable with the game's API and a time server on loopback.
class NetworkedRun {
  public:
    test::TempDir dir;

    test::ProcessResult Play(double seconds, int apiPort, int timePort) const {
        std::ostringstream time;
        time << seconds;
        return test::RunHangar(
            {"--headless", "--seconds", time.str(), "--now", kNow, "--data-dir",
             (dir.path() / "data").string(), "--dump-state", (dir.path() / "s.json").string(), "--api-url",
             "http://127.0.0.1:" + std::to_string(apiPort) + "/api", "--ntp",
             "127.0.0.1:" + std::to_string(timePort)},
            dir.path(), 60);
    }
    nlohmann::json Dump() const { return ReadJson(dir.path() / "s.json"); }
    nlohmann::json Notifications() const { return ReadJson(dir.path() / "data" / "notifications.json"); }
    // A fresh install again, at the same place: the fallback player name is the installation's.
    void Wipe() const { std::filesystem::remove_all(dir.path() / "data"); }
};

class NetworkScenarioTest : public ::testing::Test {
  protected:
    std::atomic<int> probes{0};
    test::LoopbackHttpServer api{[this](httplib::Server& server) {
        server.Get("/", [this](const httplib::Request&, httplib::Response& reply) {
            ++probes;
            reply.set_content("ok", "text/plain");
        });
    }};
    test::SntpResponder timeServer{kNewYear2024, 0};
};

// The window hub's start reads the come-back configuration, keeps the visit on network time and
// the quit schedules the three come-back reminders; nothing was ever claimed, so no daily one.
TEST_F(NetworkScenarioTest, TheHubsStartKeepsTheVisitAndTheQuitSchedulesTheComeBackReminders) {
    NetworkedRun run;
    test::ProcessResult played = run.Play(10, api.port(), timeServer.port());
    ASSERT_EQ(played.exitCode, 0) << played.err;
    const nlohmann::json dump = run.Dump();
    EXPECT_EQ(dump["scene"], "mainScene");
    const nlohmann::json& state = dump["state"];
    EXPECT_EQ(state["WebRequest"]["gotTime"], true);
    EXPECT_GT(probes.load(), 0) << "the connectivity check asks the given API host";
    const std::string visit = state["TimeManager"]["LastPlayerVisit"];
    EXPECT_EQ(visit.substr(0, 15), "2024-01-01T00:0") << "network time, not the device clock";
    EXPECT_EQ(state["HudEvenetHandler"]["PeriodHours_1"], 47);

    std::map<std::string, std::string> fireTimes;
    for (const auto& reminder : run.Notifications()) fireTimes[reminder["channelId"]] = reminder["fireTime"];
    EXPECT_EQ(fireTimes.count("DailyReward_Id"), 0u) << "no claim was ever stored";
    const struct {
        const char* channel;
        double hours;
    } expected[] = {
        {"Offline_id", 2}, {"Offline_id_one", 47}, {"Offline_id_two", 168}, {"Offline_id_three", 336}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.channel);
        ASSERT_EQ(fireTimes.count(e.channel), 1u);
        EXPECT_NEAR(HoursBetween(dump["now"], fireTimes[e.channel]), e.hours, 0.01);
    }
}

// Game time waits for the wall clock while an answer is outstanding, so the answers land in the
// same frames whatever the machine's speed: the same inputs give the same dump.
TEST_F(NetworkScenarioTest, TwoRunsWithTheServersEndInTheSameState) {
    NetworkedRun run;
    ASSERT_EQ(run.Play(8, api.port(), timeServer.port()).exitCode, 0);
    const nlohmann::json a = run.Dump(), firstNotifications = run.Notifications();
    run.Wipe();
    ASSERT_EQ(run.Play(8, api.port(), timeServer.port()).exitCode, 0);
    const nlohmann::json b = run.Dump();
    ASSERT_EQ(a["state"]["WebRequest"]["gotTime"], true);
    EXPECT_EQ(a["state"], b["state"]);
    EXPECT_EQ(a["tree"], b["tree"]);
    EXPECT_EQ(firstNotifications, run.Notifications());
}

// A silent time server costs the start-up nothing: frames go on, the exchange gives up after its
// 3 s, counted on the paced clock, and two runs agree.
TEST(SilentTimeServerScenarioTest, StartUpGoesOnAndTwoRunsAgree) {
    std::atomic<int> asked{0};
    test::SntpResponder silent([&](const test::Bytes&) {
        ++asked;
        return std::vector<test::SntpResponder::Datagram>{};
    });
    test::LoopbackHttpServer api([](httplib::Server& server) {
        server.Get("/", [](const httplib::Request&, httplib::Response& reply) {
            reply.set_content("ok", "text/plain");
        });
    });
    NetworkedRun run;
    const auto began = std::chrono::steady_clock::now();
    ASSERT_EQ(run.Play(6, api.port(), silent.port()).exitCode, 0);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    const nlohmann::json a = run.Dump();
    run.Wipe();
    ASSERT_EQ(run.Play(6, api.port(), silent.port()).exitCode, 0);
    const nlohmann::json b = run.Dump();
    EXPECT_EQ(a["scene"], "mainScene") << "the scene switch did not wait for the time server";
    EXPECT_EQ(a["state"]["WebRequest"]["gotTime"], false);
    EXPECT_EQ(a["state"]["TimeManager"]["LastPlayerVisit"], "-1") << "no visit without network time";
    EXPECT_GE(wall, 2.9) << "game time was paced while the exchange was out";
    EXPECT_GE(asked.load(), 2);
    EXPECT_EQ(a["state"], b["state"]);
    EXPECT_EQ(a["tree"], b["tree"]);
}

// A configuration the server sent in an earlier run is cached; the next run's main scene runs
// on it, not on the built-in defaults.
TEST(CachedConfigurationScenarioTest, TheCachedValuesAreInForceInTheMainScene) {
    scenario::ScenarioRun run;
    run.Seed({});
    SeedValues(run.dataDir(), {{ENUM_prefsKeys::BigSaleTime, 600},
                               {ENUM_prefsKeys::VideoInShopTime, 77},
                               {ENUM_prefsKeys::NotificationFireTime, 30},
                               {ENUM_prefsKeys::RewardBoxIsActive, 1},
                               {ENUM_prefsKeys::RewardBoxInterval, 240}});
    ASSERT_EQ(run.Play(3).exitCode, 0);
    const nlohmann::json dump = run.Dump();
    EXPECT_EQ(dump["scene"], "mainScene");
    const nlohmann::json& config = dump["state"]["GameConfig"];
    EXPECT_EQ(config["bigSaleTime"], 600);
    EXPECT_EQ(config["videoInShopTime"], 77);
    EXPECT_EQ(config["notificationFireTime"], 30);
    EXPECT_EQ(config["rewardBoxIsActive"], true);
    EXPECT_EQ(config["rewardBoxInterval"], 240);
}

}  // namespace

namespace {

// The example script of the README, as it stands there.
std::string ReadmeExampleScript() {
    std::ifstream in(std::filesystem::path(test::ResourceDir()).parent_path() / "README.md");
    std::string line, script;
    bool inBlock = false, isExample = false;
    while (std::getline(in, line)) {
        if (line.rfind("```", 0) == 0) {
            if (isExample) break;
            inBlock = !inBlock;
            continue;
        }
        if (inBlock && script.empty() && line.find("merges two vehicles") != std::string::npos)
            isExample = true;
        if (isExample) script += line + "\n";
    }
    return script;
}

// Every object the README's example names exists and takes its input: the merge happens, the
// hour away opens the offline earnings and the close pays them.
TEST(ReadmeScenarioTest, TheExampleScriptPlaysAsItSays) {
    const std::string script = ReadmeExampleScript();
    ASSERT_NE(script.find("drag"), std::string::npos) << "no example script in the README";
    scenario::ScenarioRun run;
    run.Seed({.coins = "1000", .cars = R"({"1":1,"2":3,"4":1})", .racing = R"({"2":true})"});
    test::ProcessResult played = run.Play(30, script);
    ASSERT_EQ(played.exitCode, 0) << played.err;
    EXPECT_EQ(played.err.find("script:"), std::string::npos) << played.err;
    const nlohmann::json dump = run.Dump();
    // Boxes for the hour away land on the freed slots afterwards.
    const scenario::Board board = scenario::SlotModel(dump);
    EXPECT_NE(std::find(board.begin(), board.end(), std::pair{1, 2}), board.end())
        << "slot 4 merged onto slot 1";
    EXPECT_GT(dump["state"]["TimeManager"]["lastOfflineEarnings"].get<double>(), 0);
    EXPECT_GT(std::stod(run.Saved(ENUM_prefsKeys::coinQuantity)), 1000);
    const nlohmann::json* page = scenario::FindNode(dump, "Canvas/FullPages/OfflineEarningPage");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ((*page)["activeSelf"], false) << "closed by the tap";
}

// The game's diagnostic lines go through the log gate, which is shut in the scenes: a new player's
// first minutes (the tutorial's waits included) print nothing.
TEST(QuietRunScenarioTest, ANewPlayersOfflineRunPrintsNothing) {
    scenario::ScenarioRun run;
    test::ProcessResult played = run.Play(120);
    ASSERT_EQ(played.exitCode, 0);
    EXPECT_EQ(played.out, "");
    EXPECT_EQ(played.err, "");
    // Offline, the network clock never had an answer: it reads the zero date plus the uptime.
    const nlohmann::json web = run.Dump()["state"]["WebRequest"];
    EXPECT_EQ(web["gotTime"], false);
    EXPECT_EQ(web["currentDate"].get<std::string>().substr(0, 15), "0001-01-01T00:0");
}

}  // namespace
