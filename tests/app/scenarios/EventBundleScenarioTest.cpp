#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/HangarProcess.h"
#include "app/scenarios/ScenarioRun.h"
#include "backend/ContentBundle.h"
#include "support/BundleHost.h"
#include "support/CheckoutPaths.h"
#include "support/ScriptedApiServer.h"
#include "support/SntpResponder.h"

namespace {

// scenario::ScenarioRun::kStart in Unix and NTP seconds.
constexpr long long kStartUnix = 1772359200;
constexpr uint32_t kStartNtp = 3981348000u;

constexpr const char* kBundles[] = {"jsons", "motors", "event"};

// A level-6 player one merge away from level 7, online against loopback: the API (which answers
// the connectivity probe), the time server and the bundle host serving what the bundle tool
// built. The merge opens the new-plane page and the level-up page, which run the event check; the
// description in the data folder's remote configuration names a live event, so the bundle chain
// starts, and the new event's popup offers the entry.
class EventBundleScenarioTest : public testing::Test {
  protected:
    test::ScriptedApiServer api;
    test::BundleHost host;
    std::unique_ptr<scenario::ScenarioRun> run;

    void SetUp() override {
        api.Answer([](const test::ScriptedApiServer::Seen&) {
            return test::ScriptedApiServer::Reply{404, ""};
        });
        test::ServeToolBundles(host);
    }

    // A new player's data folder holding the content cache of `cache` (none: empty).
    void NewPlayer(const scenario::ScenarioRun* cache) {
        auto next = std::make_unique<scenario::ScenarioRun>();
        if (cache)
            for (const char* bundle : kBundles)
                std::filesystem::copy_file(cache->dataDir() / bundle, next->dataDir() / bundle);
        const nlohmann::json levels =
            nlohmann::json::parse(test::ReadFile(test::SourceDir() + "/resources/Jsons/REPO_levels.json"));
        const int needed = levels.at(5).at("xpNeededToNewLevel").get<int>();
        next->Seed({.levelIndex = 6,
                    .xp = std::to_string(needed - 5),
                    .lastFreeCar = 3,
                    .cars = R"({"1":3,"2":3})"});
        const nlohmann::json description = {{"event_id", 12},
                                            {"name", "Storm Cup"},
                                            {"type", "race"},
                                            {"level", 7},
                                            {"start_time", kStartUnix - 3600},
                                            {"end_time", kStartUnix + 7200},
                                            {"prize", {500, 300, 100}}};
        std::ofstream(next->dataDir() / "remote_config.json")
            << nlohmann::json{{"event_details", description}}.dump();
        run = std::move(next);
    }
    nlohmann::json Play(double seconds, const std::string& script) {
        test::SntpResponder timeServer{kStartNtp, 0};
        const test::ProcessResult played =
            run->PlayOnline(seconds, script, api.BaseUrl(), "127.0.0.1:" + std::to_string(timeServer.port()),
                            scenario::ScenarioRun::kStart, {"--bundle-url", host.BaseUrl()});
        EXPECT_EQ(played.exitCode, 0) << played.err;
        return run->Dump();
    }
    int Downloads(const std::string& bundle) const { return host.Count(bundle); }
    int Manifests(const std::string& bundle) const { return host.Count(bundle + ".manifest"); }
};

const char* const kLevelUp =
    "7 drag ParkingLot6/Slot1 ParkingLot6/Slot2\n"
    "10 tap Canvas/FullPages/UnlockedCarPage/Box/Great\n";

TEST_F(EventBundleScenarioTest, ALevelUpDownloadsTheBundlesThenTheCacheServesThemAndTheEntryLoadsTheEvent) {
    NewPlayer(nullptr);
    nlohmann::json dump = Play(24, kLevelUp);
    ASSERT_EQ(dump["scene"], "mainScene");
    nlohmann::json loader = dump["state"]["AssetBundleNewLoader"];
    for (const char* bundle : kBundles) {
        SCOPED_TRACE(bundle);
        EXPECT_EQ(loader["bundles"][bundle]["source"], "download");
        EXPECT_EQ(Manifests(bundle), 1);
        EXPECT_EQ(Downloads(bundle), 1);
        EXPECT_EQ(test::ReadFile(run->dataDir() / bundle), host.Bytes(bundle));
    }
    EXPECT_EQ(loader["canLoadEvent"], true);
    EXPECT_EQ(loader["eventSceneLoadable"], true);
    EXPECT_EQ(loader["repositories"], test::ShippedTables());
    EXPECT_EQ(loader["topDown"], 20);
    const nlohmann::json events = dump["state"]["EventGameManager"];
    EXPECT_EQ(events["iconShown"], true);
    // Two hours from the start, some seconds of play later: the countdown, not the percentage.
    EXPECT_EQ(events["remainingTimeText"].get<std::string>().substr(0, 7), "01 : 59") << events;

    // Unchanged manifests: only the manifests are fetched. The new event's popup enters the
    // event scene.
    const std::unique_ptr<scenario::ScenarioRun> first = std::move(run);
    NewPlayer(first.get());
    dump = Play(20, std::string(kLevelUp) + "14 tap Canvas/HalfPages/UnlockTourItemWindow/Box/EventButton\n");
    for (const char* bundle : kBundles) {
        SCOPED_TRACE(bundle);
        EXPECT_EQ(Manifests(bundle), 2);
        EXPECT_EQ(Downloads(bundle), 1);
    }
    ASSERT_EQ(dump["scene"], "Event");
    EXPECT_EQ(dump["state"]["EventBundleManager"]["IsInEvent"], true);
    EXPECT_EQ(dump["state"]["EventBundleManager"]["raceType"], 2);
    EXPECT_EQ(dump["state"]["GameManager"]["enumRaceType"], 2);

    // The operators change one table: only "jsons" comes down again.
    nlohmann::json changed = nlohmann::json::parse(host.Bytes("jsons"));
    changed["assets"][0]["text"] = changed["assets"][0]["text"].get<std::string>() + "\n";
    const std::string bytes = changed.dump();
    host.Put("jsons", {bytes, test::ManifestFor("jsons", ContentBundle::HashOf(bytes))});
    NewPlayer(first.get());
    dump = Play(24, kLevelUp);
    loader = dump["state"]["AssetBundleNewLoader"];
    EXPECT_EQ(Downloads("jsons"), 2);
    EXPECT_EQ(Downloads("motors"), 1);
    EXPECT_EQ(Downloads("event"), 1);
    EXPECT_EQ(loader["bundles"]["jsons"]["source"], "download");
    EXPECT_EQ(loader["bundles"]["motors"]["source"], "cache");
    EXPECT_EQ(loader["bundles"]["event"]["source"], "cache");
    EXPECT_EQ(loader["canLoadEvent"], true);
    EXPECT_EQ(test::ReadFile(run->dataDir() / "jsons"), bytes);
}

}  // namespace
