#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "app/scenarios/ScenarioRun.h"
#include "backend/ContentBundle.h"
#include "support/BundleHost.h"
#include "support/ScriptedApiServer.h"
#include "support/SntpResponder.h"

namespace {

// scenario::ScenarioRun::kStart in NTP seconds.
constexpr uint32_t kStartNtp = 3981348000u;
constexpr long long kStartUnix = 1772359200;

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

size_t ShippedTables() {
    size_t tables = 0;
    for (const auto& entry : std::filesystem::directory_iterator(HANGAR_SOURCE_DIR "/resources/Jsons"))
        if (entry.path().extension() == ".json") ++tables;
    return tables;
}

// A player one merge away from a level-up, online against loopback: the API (which answers the
// connectivity probe), the time server and the bundle host serving what the bundle tool built.
// The level-up runs the event check; the description in the data folder's remote configuration
// names a live event, so the bundle chain starts.
class EventBundleScenarioTest : public testing::Test {
  protected:
    test::ScriptedApiServer api;
    test::BundleHost host;
    scenario::ScenarioRun run;

    void SetUp() override {
        api.Answer([](const test::ScriptedApiServer::Seen&) {
            return test::ScriptedApiServer::Reply{404, ""};
        });
        const std::filesystem::path built = run.folder() / "bundles";
        const std::string tool = "python3 '" HANGAR_SOURCE_DIR "/tools/build_event_bundles.py' --out '" +
                                 built.string() + "' > /dev/null";
        ASSERT_EQ(std::system(tool.c_str()), 0);
        for (const char* name : {"jsons", "motors", "event"})
            host.Put(name, {ReadAll(built / name), ReadAll(built / (std::string(name) + ".manifest"))});
        const nlohmann::json description = {{"event_id", 12},
                                            {"name", "Storm Cup"},
                                            {"type", "race"},
                                            {"level", 7},
                                            {"start_time", kStartUnix - 3600},
                                            {"end_time", kStartUnix + 7200},
                                            {"prize", {500, 300, 100}}};
        std::ofstream(run.dataDir() / "remote_config.json")
            << nlohmann::json{{"event_details", description}}.dump();
    }

    // Level `level` with the points that two level-3 vehicles merged into one complete.
    void SeedOneMergeFromLevelUp(int level, const std::string& xp, int lastFreeCar) {
        run.Seed({.levelIndex = level, .xp = xp, .lastFreeCar = lastFreeCar, .cars = R"({"1":3,"2":3})"});
    }
    // Each run starts `minutesLater` after the first, on the device and the time server alike.
    nlohmann::json Play(double seconds, const std::string& script, int minutesLater) {
        const std::string now = "2026-03-01T10:" + std::string(minutesLater < 10 ? "0" : "") +
                                std::to_string(minutesLater) + ":00Z";
        test::SntpResponder timeServer{kStartNtp + static_cast<uint32_t>(minutesLater) * 60, 0};
        const test::ProcessResult played =
            run.PlayOnline(seconds, script, api.BaseUrl(), "127.0.0.1:" + std::to_string(timeServer.port()),
                           now, {"--bundle-url", host.BaseUrl()});
        EXPECT_EQ(played.exitCode, 0) << played.err;
        return run.Dump();
    }
    int Downloads(const std::string& bundle) const { return host.Count(bundle); }
    int Manifests(const std::string& bundle) const { return host.Count(bundle + ".manifest"); }
};

TEST_F(EventBundleScenarioTest, ALevelUpToSevenDownloadsTheBundlesThenTheCacheServesThemAndTheIconEnters) {
    // Level 6 to 7: the new-plane page, then the level-up page.
    SeedOneMergeFromLevelUp(6, "830", 3);
    nlohmann::json dump = Play(30,
                               "7 drag ParkingLot6/Slot1 ParkingLot6/Slot2\n"
                               "10 tap Canvas/FullPages/UnlockedCarPage/Box/Great\n"
                               "12 tap Canvas/FullPages/LevelUpPage/Box/Collect\n",
                               0);
    ASSERT_EQ(dump["scene"], "mainScene");
    nlohmann::json loader = dump["state"]["AssetBundleNewLoader"];
    for (const char* bundle : {"jsons", "motors", "event"}) {
        SCOPED_TRACE(bundle);
        EXPECT_EQ(loader["bundles"][bundle]["source"], "download");
        EXPECT_EQ(Manifests(bundle), 1);
        EXPECT_EQ(Downloads(bundle), 1);
        EXPECT_TRUE(std::filesystem::is_regular_file(run.dataDir() / bundle));
    }
    EXPECT_EQ(loader["canLoadEvent"], true);
    EXPECT_EQ(loader["eventSceneLoadable"], true);
    EXPECT_EQ(loader["repositories"], ShippedTables());
    EXPECT_EQ(loader["topDown"], 20);
    const nlohmann::json events = dump["state"]["EventGameManager"];
    EXPECT_EQ(events["iconShown"], true);
    // Two hours from the start, some seconds of play later: the countdown, not the percentage.
    EXPECT_EQ(events["remainingTimeText"].get<std::string>().substr(0, 7), "01 : 59") << events;

    // A new run at level 7 to 8 with unchanged manifests: only the manifests are fetched. The
    // icon then enters the event scene.
    SeedOneMergeFromLevelUp(7, "1080", 4);
    dump = Play(32,
                "6 tap Canvas/FullPages/DailyRewardsWindow/Box/Close\n"
                "8 drag ParkingLot7/Slot1 ParkingLot7/Slot2\n"
                "10 tap Canvas/FullPages/LevelUpPage/Box/Collect\n"
                "26 tap Canvas/EventIcon\n",
                5);
    for (const char* bundle : {"jsons", "motors", "event"}) {
        SCOPED_TRACE(bundle);
        EXPECT_EQ(Manifests(bundle), 2);
        EXPECT_EQ(Downloads(bundle), 1);
    }
    ASSERT_EQ(dump["scene"], "Event");
    EXPECT_EQ(dump["state"]["EventBundleManager"]["IsInEvent"], true);
    EXPECT_EQ(dump["state"]["EventBundleManager"]["raceType"], 2);

    // The operators change one table: only "jsons" comes down again.
    std::string problem;
    nlohmann::json changed = nlohmann::json::parse(ReadAll(run.folder() / "bundles" / "jsons"));
    changed["assets"][0]["text"] = changed["assets"][0]["text"].get<std::string>() + "\n";
    const std::string bytes = changed.dump();
    host.Put("jsons", {bytes, test::ManifestFor("jsons", ContentBundle::HashOf(bytes))});
    SeedOneMergeFromLevelUp(7, "1080", 4);
    dump = Play(24,
                "6 tap Canvas/FullPages/DailyRewardsWindow/Box/Close\n"
                "8 drag ParkingLot7/Slot1 ParkingLot7/Slot2\n"
                "10 tap Canvas/FullPages/LevelUpPage/Box/Collect\n",
                10);
    loader = dump["state"]["AssetBundleNewLoader"];
    EXPECT_EQ(Downloads("jsons"), 2);
    EXPECT_EQ(Downloads("motors"), 1);
    EXPECT_EQ(Downloads("event"), 1);
    EXPECT_EQ(loader["bundles"]["jsons"]["source"], "download");
    EXPECT_EQ(loader["bundles"]["motors"]["source"], "cache");
    EXPECT_EQ(loader["canLoadEvent"], true);
    EXPECT_EQ(ReadAll(run.dataDir() / "jsons"), bytes);
}

}  // namespace
