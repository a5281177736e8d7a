/*
 * Drives the event's content download against a local bundle host and checks it through the host's
 * request counts, the loader's state dump and the saved files. The chain takes jsons, motors and
 * event in that order: each bundle's manifest is asked for first, and its hash decides between the
 * saved copy and a new download. A bundle that fails holds the chain there until a retry succeeds.
 * The scene flag is static, so tests that imitate a new process run clear it and rebuild the
 * loader and event manager.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "backend/AssetBundleNewLoader.h"
#include "backend/ContentBundleCache.h"
#include "backend/ServerApiFixture.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Text.h"
#include "foundations/TimeManager.h"
#include "progression/EventGameManager.h"
#include "session/GameManager.h"
#include "session/LevelManager.h"
#include "support/BundleHost.h"
#include "ui/GameHudController.h"

namespace {

// The loader of the main scene with the event manager it works with, against a bundle host on
// loopback (the API and the time server too, so nothing leaves the machine).
class AssetBundleNewLoaderTest : public apitest::ServerApiTest {
  protected:
    test::BundleHost host;
    // These point at components and objects living in `world`. AddLoader replaces `events`,
    // `loader` and `icon`; between RemoveLoader and AddLoader those three dangle.
    EventGameManager* events = nullptr;
    AssetBundleNewLoader* loader = nullptr;
    LevelManager* levels = nullptr;
    GameHudController* hud = nullptr;
    engine::GameObject* icon = nullptr;

    void SetUp() override {
        // The base fixture comes first, since `world` and `api` are used below. The host address
        // and its bundles are in place before AddLoader creates the loader.
        ServerApiTest::SetUp();
        WebRequest::assetBundleBaseUrl = host.BaseUrl();
        host.PutAll(test::SmallEvent());
        api->eventIsActive = true;
        levels = world->Object("Levels")->AddComponent<LevelManager>();
        // Index 7 is the first level at which the event opens; tests set 6 to stand just below it.
        levels->currentLevel.index = 7;
        hud = world->Object("Hud")->AddComponent<GameHudController>();
        engine::GameObject* strip = world->Object("Message");
        strip->SetActive(false);
        hud->warningMsg = strip;
        hud->messageText = strip->AddComponent<engine::Text>();
        // The scene is registered as coming from a bundle, with an empty builder, so it is known
        // by name but not loadable until the chain has brought in its bundle.
        engine::SceneManager::Get().RegisterFromBundle(2, "Event", [](engine::Scene&) {});
        AddLoader();
    }
    // The race type is static, so a value set while one test runs would otherwise carry over into
    // the next.
    void TearDown() override { GameManager::enumRaceType = ENUM_raceType::central; }

    // A new main scene's pair, as after a return from the event scene or a restart.
    void AddLoader() {
        icon = world->Object("EventIcon");
        icon->SetActive(false);
        events = world->Object("Events")->AddComponent<EventGameManager>();
        events->eventIcon = icon;
        events->remainingTimeText = world->Object("Time", icon)->AddComponent<engine::Text>();
        events->loadingText = world->Object("Loading", icon)->AddComponent<engine::Text>();
        loader = world->Object("Loader")->AddComponent<AssetBundleNewLoader>();
        loader->eventIcon = icon;
        world->Frames(1);
    }
    // Destruction is immediate, so the old pair is gone before AddLoader creates objects of the
    // same names. Call AddLoader before touching `events`, `loader` or `icon` again.
    void RemoveLoader() {
        engine::GameObject::DestroyImmediate(&events->gameObject());
        engine::GameObject::DestroyImmediate(&loader->gameObject());
        engine::GameObject::DestroyImmediate(icon);
    }
    // Starts the chain as the level gate does and runs it until it has finished.
    bool RunChain() {
        events->canStartDownloadEventAssets = true;
        loader->StartLoading();
        return RunPacedUntil([&] { return loader->canLoadEvent; });
    }
    // Bundle files and manifests are counted apart, and the counts run on for the whole test. A
    // load from the saved copy therefore adds one manifest request and no download.
    int Downloads(const char* bundle) const { return host.Count(bundle); }
    int Manifests(const char* bundle) const { return host.Count(std::string(bundle) + ".manifest"); }
    // Reads as empty while the strip is hidden, so text left over from an earlier message does not
    // count as shown.
    std::string Message() const { return hud->warningMsg->activeSelf() ? hud->messageText->text : ""; }
    nlohmann::json Dump() const { return loader->DumpState(); }
};

TEST_F(AssetBundleNewLoaderTest, FirstRunDownloadsTheThreeBundlesAndMakesTheSceneLoadable) {
    EXPECT_FALSE(engine::SceneManager::Get().IsLoadable("Event"));
    // An accepted description at level 7: the level gate starts the chain.
    api->eventIsActive = false;
    // With the API's event turned off, this description is what makes the event live: its level
    // equals the current index 7 and its end lies 3600 seconds ahead.
    EventModel model;
    model.state = "1";
    model.id = "12";
    model.level = "7";
    model.end_time = std::to_string(static_cast<long long>(TimeManager::GetCurrentUnixTimestamp() + 3600));
    events->HandleEventState(model);
    EXPECT_TRUE(loader->isDownloading);
    ASSERT_TRUE(RunPacedUntil([&] { return loader->canLoadEvent; }));
    for (const char* bundle : {"jsons", "motors", "event"}) {
        SCOPED_TRACE(bundle);
        EXPECT_EQ(Manifests(bundle), 1);
        EXPECT_EQ(Downloads(bundle), 1);
        EXPECT_EQ(Dump()["bundles"][bundle]["source"], "download");
        EXPECT_TRUE(std::filesystem::is_regular_file(world->dataDir() / bundle));
    }
    // Each request carries its own cache-defeating number.
    for (const std::string& seen : host.Seen()) EXPECT_NE(seen.find("?r="), std::string::npos) << seen;
    EXPECT_TRUE(AssetBundleNewLoader::isSceneDownloaded);
    EXPECT_TRUE(engine::SceneManager::Get().IsLoadable("Event"));
    // Lookups ignore letter case, and a path that is in no bundle gives nullopt rather than an
    // empty text.
    EXPECT_EQ(AssetBundleNewLoader::TextAsset("Jsons/REPO_eventCars"), "[1]");
    EXPECT_EQ(AssetBundleNewLoader::TextAsset("jsons/repo_levels"), "[2]");
    EXPECT_EQ(AssetBundleNewLoader::TextAsset("Jsons/REPO_cars"), std::nullopt);
    EXPECT_EQ(AssetBundleNewLoader::TopDown,
              (std::vector<std::string>{"bundle/top1", "bundle/top2", "bundle/top3"}));
    EXPECT_EQ(AssetBundleNewLoader::Isometric,
              (std::vector<std::string>{"bundle/iso1", "bundle/iso2", "bundle/iso3"}));
    // The chain's end starts the icon routine: the countdown replaces the percentage.
    world->Frames(2);
    EXPECT_TRUE(icon->activeSelf());
    EXPECT_TRUE(events->isTimeRunning);
}

TEST_F(AssetBundleNewLoaderTest, UnchangedManifestsLoadFromTheCacheAndAChangedHashDownloadsOnlyThatBundle) {
    ASSERT_TRUE(RunChain());
    // A new process run: the bundles are unloaded, the files stay in the data folder.
    AssetBundleNewLoader::isSceneDownloaded = false;
    RemoveLoader();
    AddLoader();
    EXPECT_TRUE(AssetBundleNewLoader::Repositories.empty());
    EXPECT_EQ(ContentBundleCache::loadedCount(), 0);
    ASSERT_TRUE(RunChain());
    for (const char* bundle : {"jsons", "motors", "event"}) {
        SCOPED_TRACE(bundle);
        EXPECT_EQ(Manifests(bundle), 2);
        EXPECT_EQ(Downloads(bundle), 1);
        EXPECT_EQ(Dump()["bundles"][bundle]["source"], "cache");
    }
    EXPECT_EQ(AssetBundleNewLoader::TextAsset("Jsons/REPO_eventCars"), "[1]");

    // The added space changes the jsons text and with it the hash in the manifest, while motors
    // and event keep theirs. After the third run jsons therefore stands at two downloads and the
    // others at one.
    host.Put("jsons", test::SmallEvent(3, " ")["jsons"]);
    AssetBundleNewLoader::isSceneDownloaded = false;
    RemoveLoader();
    AddLoader();
    ASSERT_TRUE(RunChain());
    EXPECT_EQ(Downloads("jsons"), 2);
    EXPECT_EQ(Downloads("motors"), 1);
    EXPECT_EQ(Downloads("event"), 1);
    EXPECT_EQ(AssetBundleNewLoader::TextAsset("Jsons/REPO_eventCars"), "[1] ");
}

TEST_F(AssetBundleNewLoaderTest, WithTheSceneInForThisRunALaterChainEndsAfterMotors) {
    ASSERT_TRUE(RunChain());
    RemoveLoader();
    AddLoader();
    ASSERT_TRUE(RunChain());
    // Across both chains the event manifest was asked for once and the motors manifest twice: the
    // second chain stopped before the event bundle.
    EXPECT_EQ(Manifests("event"), 1);
    EXPECT_EQ(Manifests("motors"), 2);
    // The scene taken in earlier in the run stays loadable although the bundles were unloaded.
    EXPECT_TRUE(engine::SceneManager::Get().IsLoadable("Event"));
}

TEST_F(AssetBundleNewLoaderTest, AnUnreachableHostIsAskedAgainEverySixtySecondsOfRealTime) {
    host.Fail(true);
    events->canStartDownloadEventAssets = true;
    loader->StartLoading();
    ASSERT_TRUE(RunPacedUntil([&] { return Dump()["bundles"]["jsons"]["failures"] == 1; }));
    EXPECT_EQ(Manifests("jsons"), 1);
    // The wait is in real time: a stopped game clock does not hold it back.
    engine::Time::timeScale = 0;
    // At 59 seconds the retry is not yet due; the further 1.5 bring the wait to 60.5, just past
    // the sixty.
    world->Advance(59);
    EXPECT_EQ(Manifests("jsons"), 1);
    world->Advance(1.5);
    ASSERT_TRUE(RunPacedUntil([&] { return Dump()["bundles"]["jsons"]["failures"] == 2; }));
    EXPECT_EQ(Manifests("jsons"), 2);
    engine::Time::timeScale = 1;
    host.Fail(false);
    world->Advance(60.5);
    ASSERT_TRUE(RunPacedUntil([&] { return loader->canLoadEvent; }));
    // Two failed requests and the one that succeeded make three, of which two are retries. Motors
    // was asked for once, as the chain reaches it only after jsons is in.
    EXPECT_EQ(Manifests("jsons"), 3);
    EXPECT_EQ(Dump()["retries"], 2);
    EXPECT_EQ(Manifests("motors"), 1);
}

TEST_F(AssetBundleNewLoaderTest, BytesThatDoNotMatchTheManifestAreRefusedAndNothingIsSaved) {
    // A good copy from an earlier run, then a host whose bundle bytes no longer match.
    ASSERT_TRUE(RunChain());
    const std::string good = test::SmallEvent()["jsons"].bytes;
    // The new manifest differs from the saved copy's hash, which forces a download. The bytes sent
    // then have one extra space at their end, so they match neither the new manifest nor the old
    // file.
    host.Put("jsons", test::SmallEvent(3, "  ")["jsons"]);
    host.ReplaceBytes("jsons", good + " ");
    AssetBundleNewLoader::isSceneDownloaded = false;
    RemoveLoader();
    AddLoader();
    events->canStartDownloadEventAssets = true;
    loader->StartLoading();
    ASSERT_TRUE(RunPacedUntil([&] { return Dump()["bundles"]["jsons"]["failures"] == 1; }));
    EXPECT_EQ(Dump()["bundles"]["jsons"]["lastProblem"],
              "the downloaded bytes do not match the manifest's hash");
    std::ifstream saved(world->dataDir() / "jsons", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(saved), {}), good);
    EXPECT_TRUE(AssetBundleNewLoader::Repositories.empty());
    EXPECT_FALSE(loader->canLoadEvent);
}

TEST_F(AssetBundleNewLoaderTest, BrokenManifestsAndBundlesGiveNoBundle) {
    // Skips the six characters of "Hash: " and takes the 32 hexadecimal digits after it, for the
    // case that keeps a valid hash but drops the colon.
    const std::string hash = test::SmallEvent()["jsons"].manifest.substr(
        test::SmallEvent()["jsons"].manifest.find("Hash: ") + 6, 32);
    struct Case {
        const char* name;
        test::BundleFiles jsons;
        const char* problem;
    };
    auto withManifest = [](std::string manifest) {
        test::BundleFiles files = test::SmallEvent()["jsons"];
        files.manifest = std::move(manifest);
        return files;
    };
    // This and the next bundle get manifests made from their own bytes, so the hash check passes
    // and the refusal has to come from reading the contents.
    const std::string notAContainer =
        R"({"bundle":"jsons","format":1,"assets":[{"path":"../prefs.sqlite3","text":""}]})";
    const std::string otherName = test::MakeBundle("motors", {{"a/b.json", "[]"}}).bytes;
    const Case cases[] = {
        {"five lines", withManifest("a\nb\nc\nd\ne"), "the manifest has fewer than six lines"},
        {"no colon", withManifest("a\nb\nc\nd\ne\nHash " + hash + "\n"),
         "the manifest's sixth line has no ':'"},
        {"short hash", withManifest("a\nb\nc\nd\ne\nHash: 12ab\n"),
         "the manifest's sixth line holds no hash of 32 hexadecimal digits"},
        {"a path out of the folder",
         {notAContainer, test::ManifestFor("jsons", ContentBundle::HashOf(notAContainer))},
         "the download is not the bundle 'jsons': the asset path '../prefs.sqlite3' is not allowed"},
        {"another bundle's bytes",
         {otherName, test::ManifestFor("jsons", ContentBundle::HashOf(otherName))},
         "the download is not the bundle 'jsons': "},
    };
    int failures = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.Put("jsons", c.jsons);
        // The first case starts the chain. Later ones put their files on the host and then let the
        // retry wait run out, so each case adds exactly one failure to the same loader's count.
        if (failures == 0) {
            events->canStartDownloadEventAssets = true;
            loader->StartLoading();
        } else {
            world->Advance(60.5);
        }
        ++failures;
        ASSERT_TRUE(RunPacedUntil([&] { return Dump()["bundles"]["jsons"]["failures"] == failures; }));
        EXPECT_EQ(Dump()["bundles"]["jsons"]["lastProblem"], c.problem);
        EXPECT_FALSE(std::filesystem::exists(world->dataDir() / "jsons"));
    }
    EXPECT_EQ(Manifests("motors"), 0);
}

TEST_F(AssetBundleNewLoaderTest, MotorsOutsideTheirLayoutRefuseTheBundle) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> assets;
    };
    // Each motor folder is to hold one top-down and one isometric view, each naming a sprite. An
    // even number of assets is not enough: the first case has two, yet motor1 and motor3 each lack
    // a view and motor2 is absent.
    const std::string top = R"({"sprite":"t"})", iso = R"({"sprite":"i"})";
    const Case cases[] = {
        {"a level missing", {{"m/motor1/topdown.json", top}, {"m/motor3/isometric.json", iso}}},
        {"an odd count",
         {{"m/motor1/topdown.json", top}, {"m/motor1/isometric.json", iso}, {"m/motor2/topdown.json", top}}},
        {"two top-down views", {{"m/motor1/topdown.json", top}, {"m/motor1/topdown2.json", top}}},
        {"not a motor folder", {{"m/car1/topdown.json", top}, {"m/car1/isometric.json", iso}}},
        {"no picture", {{"m/motor1/topdown.json", "{}"}, {"m/motor1/isometric.json", iso}}},
    };
    int failures = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.Put("motors", test::MakeBundle("motors", c.assets));
        if (failures == 0) {
            events->canStartDownloadEventAssets = true;
            loader->StartLoading();
        } else {
            world->Advance(60.5);
        }
        ++failures;
        ASSERT_TRUE(RunPacedUntil([&] { return Dump()["bundles"]["motors"]["failures"] == failures; }));
        EXPECT_TRUE(AssetBundleNewLoader::TopDown.empty());
    }
    // A refused motors bundle stops the chain, so the event manifest is not requested even after
    // five tries.
    EXPECT_EQ(Manifests("event"), 0);
}

// The key is the last folder and the file name, with spaces trimmed and every ".json" ending
// dropped: "a/b/c.json.json" gives "b/c". A path without a folder gives an empty key.
TEST_F(AssetBundleNewLoaderTest, TableKeysAreFolderAndFileInLowerCaseAndTheFirstOfTwoKeepsTheKey) {
    const struct {
        const char* path;
        const char* key;
    } keys[] = {
        {"assets/event/jsons/repo_eventcars.json", "jsons/repo_eventcars"},
        {"jsons/ repo_levels.json ", "jsons/repo_levels"},
        {"a/b/c.json.json", "b/c"},
        {"toplevel.json", ""},
    };
    for (const auto& k : keys) EXPECT_EQ(AssetBundleNewLoader::RepositoryKey(k.path), k.key) << k.path;

    // The first two paths both reduce to "jsons/repo_x" and the loose file has no key, so three
    // assets leave one entry in the table.
    host.Put("jsons", test::MakeBundle("jsons", {{"a/jsons/repo_x.json", "first"},
                                                 {"b/jsons/repo_x.json", "second"},
                                                 {"loose.json", "none"}}));
    ASSERT_TRUE(RunChain());
    EXPECT_EQ(AssetBundleNewLoader::Repositories.size(), 1u);
    EXPECT_EQ(AssetBundleNewLoader::TextAsset("Jsons/REPO_x"), "first");
}

TEST_F(AssetBundleNewLoaderTest, TheIconShowsTheMeanProgressUntilTheSceneIsIn) {
    events->canStartDownloadEventAssets = true;
    loader->StartLoading();
    EXPECT_TRUE(icon->activeSelf());
    EXPECT_TRUE(events->loadingText->gameObject().activeSelf());
    EXPECT_EQ(events->loadingText->fontSize, 66);
    world->Frames(1);
    EXPECT_EQ(events->remainingTimeText->text, "0%");
    ASSERT_TRUE(RunPacedUntil([&] { return Dump()["bundles"]["motors"]["progress"] == 1.0; }));
    // One more frame without any time passing lets the icon's text catch up. With jsons and motors
    // at 1 and event at 0 the mean is 2/3, shown as 67%.
    world->runtime().Step(0);
    EXPECT_EQ(events->remainingTimeText->text, "67%");
    ASSERT_TRUE(RunPacedUntil([&] { return loader->canLoadEvent; }));

    // Below level index 7 the icon keeps its own text.
    RemoveLoader();
    AssetBundleNewLoader::isSceneDownloaded = false;
    AddLoader();
    levels->currentLevel.index = 6;
    events->remainingTimeText->text = "Unlock";
    world->Frames(1);
    EXPECT_EQ(events->remainingTimeText->text, "Unlock");
}

TEST_F(AssetBundleNewLoaderTest, EnteringTheEventAsksForLevelAndBundlesAndLoadsTheSceneOnce) {
    levels->currentLevel.index = 6;
    loader->LoadEventScene();
    EXPECT_EQ(Message(), "Event will be unlocked at level 7");
    // Clears the first warning by hand, so the next Message() can only report what the second call
    // shows.
    hud->StopAllCoroutines();
    hud->warningMsg->SetActive(false);

    levels->currentLevel.index = 7;
    loader->LoadEventScene();
    EXPECT_EQ(Message(), "Please wait until Event is being downloaded!");
    EXPECT_FALSE(loader->eventClicked);

    ASSERT_TRUE(RunChain());
    // The second call comes before a frame has run, while the first load is still under way; the
    // count of one shows that it does not start another.
    loader->LoadEventScene();
    loader->LoadEventScene();
    EXPECT_EQ(Dump()["sceneLoads"], 1);
    world->Frames(2);
    EXPECT_EQ(engine::SceneManager::Get().GetActiveScene().name(), "Event");
}

TEST_F(AssetBundleNewLoaderTest, WithoutALiveEventNothingIsAskedFor) {
    api->eventIsActive = false;
    // The gate is opened here too, so the missing live event is the only thing that keeps the
    // loader from asking the host.
    events->canStartDownloadEventAssets = true;
    loader->StartLoading();
    world->Frames(5);
    EXPECT_FALSE(loader->isDownloading);
    EXPECT_FALSE(icon->activeSelf());
    EXPECT_TRUE(host.Seen().empty());
}

}  // namespace
