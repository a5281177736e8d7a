#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "backend/AssetBundleNewLoader.h"
#include "backend/ServerApi.h"
#include "engine/core/Clock.h"
#include "foundations/DevelopmentManager.h"
#include "foundations/ENUM_eventPrefsKeys.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/TimeManager.h"
#include "foundations/UplayerPrefs.h"
#include "foundations/WebRequest.h"
#include "platform/Reachability.h"
#include "progression/EventGameManager.h"
#include "session/GameManager.h"
#include "session/LevelManager.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestWorld.h"
#include "ui/TutorialManager.h"

namespace {

std::string Key(ENUM_prefsKeys key) {
    return ToString(key);
}

// The event manager with its icon and the bundle loader in a world without a request client, so
// that the time left is measured on the world's clock (and no bundle comes in).
class EventGameManagerTest : public ::testing::Test {
  protected:
    test::TestWorld world{"2026-03-01T10:00:00Z"};
    EventGameManager* events = nullptr;
    LevelManager* levels = nullptr;
    DevelopmentManager* dev = nullptr;
    engine::GameObject* icon = nullptr;

    void SetUp() override {
        world.Object("Prefs")->AddComponent<UplayerPrefs>();
        dev = world.Object("Dev")->AddComponent<DevelopmentManager>();
        world.Object("ServerApi")->AddComponent<ServerApi>();
        levels = world.Object("Levels")->AddComponent<LevelManager>();
        levels->currentLevel.index = 7;
    }
    void TearDown() override { GameManager::enumRaceType = ENUM_raceType::central; }

    void AddManager() {
        engine::GameObject* object = world.Object("Events");
        events = object->AddComponent<EventGameManager>();
        icon = world.Object("EventIcon");
        icon->SetActive(false);
        events->eventIcon = icon;
        events->remainingTimeText = world.Object("Time", icon)->AddComponent<engine::Text>();
        events->loadingText = world.Object("Loading", icon)->AddComponent<engine::Text>();
        if (!AssetBundleNewLoader::ins) world.Object("Loader")->AddComponent<AssetBundleNewLoader>();
        AssetBundleNewLoader::ins->eventIcon = icon;
        world.Frames(1);
    }
    // What the end of the bundle chain does, with the scene already in for this run.
    void BundlesCameIn() {
        AssetBundleNewLoader::isSceneDownloaded = true;
        events->StartCoroutine(events->ShowEventIconAndTimer());
    }
    static double Now() { return TimeManager::GetCurrentUnixTimestamp(); }
    static EventModel Accepted(const std::string& id, double secondsLeft, const std::string& level = "7") {
        EventModel m;
        m.state = "1";
        m.id = id;
        m.name = "Storm Cup";
        m.level = level;
        m.end_time = std::to_string(static_cast<long long>(Now() + secondsLeft));
        return m;
    }
    std::string Shown() const { return events->remainingTimeText->text; }
    std::string Lock() const {
        return events->loadingText->gameObject().activeSelf() ? events->loadingText->text : "<hidden>";
    }
};

TEST_F(EventGameManagerTest, CountdownFollowsTheEndTimeAndEndsTheEventInTheMainScene) {
    AddManager();
    events->HandleEventState(Accepted("12", 3610));
    EXPECT_TRUE(AssetBundleNewLoader::ins->isDownloading);
    BundlesCameIn();
    world.Frames(1);
    EXPECT_TRUE(ServerApi::ins->eventIsActive);
    EXPECT_TRUE(icon->activeSelf());
    // A frame after the answer less than 3610 s are left: whole seconds are shown.
    EXPECT_EQ(Shown(), "01 : 00 : 09");
    EXPECT_EQ(events->remainingTimeText->fontSize, 66);
    EXPECT_EQ(Lock(), "<hidden>");
    world.Advance(1.0);
    EXPECT_EQ(Shown(), "01 : 00 : 08");
    world.Advance(3600.0);
    EXPECT_EQ(Shown(), "00 : 00 : 08");
    world.Advance(10.0);
    EXPECT_FALSE(icon->activeSelf());
    EXPECT_EQ(UplayerPrefs::GetString(Key(ENUM_prefsKeys::EventExpiredTime), "?"), "-1");
    EXPECT_FALSE(events->isTimeRunning);
}

TEST_F(EventGameManagerTest, EventSceneCountdownIsTakenFromTheStoredEndNotFromAStaleTriple) {
    GameManager::enumRaceType = ENUM_raceType::thunder;
    UplayerPrefs::SetString(Key(ENUM_prefsKeys::EventExpiredTime),
                            std::to_string(static_cast<long long>(Now() + 65)));
    // What an earlier countdown left behind, many minutes ago.
    EventGameManager::remainingTime = {5, 0, 0};
    // The scene's own check at its start finds no network, so the stored end stands.
    platform::Reachability::Script(platform::NetworkReachability::NotReachable);
    AddManager();
    world.Advance(1.0);
    EXPECT_EQ(EventGameManager::CountdownText(EventGameManager::remainingTime), "00 : 01 : 03");
    // The event scene shows no countdown text.
    EXPECT_EQ(Shown(), "");
    world.Advance(65.0);
    EXPECT_EQ(UplayerPrefs::GetString(Key(ENUM_prefsKeys::EventExpiredTime), "?"), "-1");
    EXPECT_EQ(EventGameManager::CountdownText(EventGameManager::remainingTime), "00 : 00 : 00");
}

TEST_F(EventGameManagerTest, LevelGateLocksBelowSevenUnlessTheTestSwitchIsOn) {
    struct Case {
        const char* name;
        int levelIndex;
        bool eventGameTest;
        bool downloads;
    };
    const Case cases[] = {
        {"level 7", 7, false, true},
        {"level 6", 6, false, false},
        {"level 2 with the test switch", 2, true, true},
        {"level 1 with the test switch", 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        levels->currentLevel.index = c.levelIndex;
        dev->EventGameTest = c.eventGameTest;
        AddManager();
        events->HandleEventState(Accepted("12", 600));
        EXPECT_EQ(events->state, c.downloads);
        EXPECT_EQ(events->canStartDownloadEventAssets, c.downloads);
        EXPECT_TRUE(icon->activeSelf());
        if (!c.downloads) {
            EXPECT_EQ(Shown(), "Unlock");
            EXPECT_EQ(Lock(), "lvl. 7");
            EXPECT_EQ(events->remainingTimeText->fontSize, 75);
            EXPECT_EQ(events->loadingText->fontSize, 75);
        }
        engine::GameObject::Destroy(&events->gameObject());
        world.Frames(1);
    }
}

TEST_F(EventGameManagerTest, ANewEventIdWipesEveryEventKeyAndTheSameIdKeepsThem) {
    AddManager();
    UplayerPrefs::SetString(Key(ENUM_prefsKeys::EventId), "11");
    for (int k = 0; k < kEventPrefsKeysCount; ++k)
        UplayerPrefs::SetString(ToString(static_cast<ENUM_eventPrefsKeys>(k)), "kept");
    events->HandleEventState(Accepted("11", 600));
    EXPECT_FALSE(events->newEventId);
    EXPECT_EQ(UplayerPrefs::GetString(ToString(ENUM_eventPrefsKeys::coinQuantity_e), "?"), "kept");

    events->HandleEventState(Accepted("12", 600));
    EXPECT_EQ(UplayerPrefs::GetString(Key(ENUM_prefsKeys::EventId), "?"), "12");
    for (int k = 0; k < kEventPrefsKeysCount; ++k) {
        const std::string name = ToString(static_cast<ENUM_eventPrefsKeys>(k));
        EXPECT_EQ(UplayerPrefs::GetString(name, "?"), "-1") << name;
    }
    EXPECT_EQ(UplayerPrefs::GetInt(Key(ENUM_prefsKeys::EventUnlock), 0), 7);
}

// A new event resets the event tutorial and waits for the level's tutorial steps (25 and 26 at
// level 7) before it presents the event; then the icon and its countdown come.
TEST_F(EventGameManagerTest, ANewEventWaitsForTheLevelsTutorialStepsBeforeItShows) {
    auto* tutorial = world.Object("Tutorial")->AddComponent<TutorialManager>();
    AddManager();
    tutorial->currentTutorialId = 25;
    UplayerPrefs::SetInt(ToString(ENUM_eventPrefsKeys::CurrentTutorialState_e), 3);
    events->HandleEventState(Accepted("12", 600));
    BundlesCameIn();
    world.Advance(10);
    EXPECT_FALSE(events->newEventId);
    EXPECT_EQ(UplayerPrefs::GetInt(ToString(ENUM_eventPrefsKeys::CurrentTutorialState_e), 0), -1);
    // The loader showed the icon when the download began; the countdown waits for the popup.
    EXPECT_FALSE(events->isTimeRunning) << "a tutorial step of the level runs";
    tutorial->currentTutorialId = 26;
    world.Advance(3);
    EXPECT_FALSE(events->isTimeRunning);
    tutorial->currentTutorialId = 44;
    world.Advance(EventGameManager::kNewEventPollSeconds + EventGameManager::kGateStepSeconds + 0.1);
    EXPECT_TRUE(icon->activeSelf());
    EXPECT_TRUE(events->isTimeRunning);
    EXPECT_EQ(Shown().substr(0, 7), "00 : 09");
}

TEST_F(EventGameManagerTest, EventSceneKeepsOneUploadLoopPerEventEveryThirtySeconds) {
    GameManager::enumRaceType = ENUM_raceType::thunder;
    UplayerPrefs::SetString(Key(ENUM_prefsKeys::EventId), "12");
    AddManager();
    // Three accepted answers for the same event: still one loop.
    for (int i = 0; i < 3; ++i) events->HandleEventState(Accepted("12", 600));
    world.Advance(61.0);
    EXPECT_EQ(events->DumpState()["uploadsStarted"], 3);
    // Below level 7 the loop stops at its next start.
    levels->currentLevel.index = 6;
    world.Advance(60.0);
    EXPECT_EQ(events->DumpState()["uploadsStarted"], 3);
    EXPECT_EQ(events->DumpState()["uploadLoopRunning"], false);
}

TEST_F(EventGameManagerTest, ARefusalWhileOnlineEndsTheEventAndOfflineKeepsIt) {
    AddManager();
    events->HandleEventState(Accepted("12", 600));
    world.Frames(1);
    const std::string end = UplayerPrefs::GetString(Key(ENUM_prefsKeys::EventExpiredTime), "?");
    EventModel refused;
    refused.state = "0";
    platform::Reachability::Script(platform::NetworkReachability::NotReachable);
    events->HandleEventState(refused);
    EXPECT_EQ(UplayerPrefs::GetString(Key(ENUM_prefsKeys::EventExpiredTime), "?"), end);
    EXPECT_TRUE(icon->activeSelf());
    platform::Reachability::Script(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
    events->HandleEventState(refused);
    EXPECT_EQ(UplayerPrefs::GetString(Key(ENUM_prefsKeys::EventExpiredTime), "?"), "-1");
    EXPECT_FALSE(icon->activeSelf());
}

// Until network time is known its clock stands at the zero date; the device clock measures the
// time left meanwhile, and network time once it has come.
TEST_F(EventGameManagerTest, TheTimeLeftFollowsTheDeviceClockUntilNetworkTimeIsKnown) {
    auto* web = world.Object("Web")->AddComponent<WebRequest>();
    AddManager();
    web->gotTime = false;
    web->Date = WebRequest::kZeroDate;
    // No bundle host: the chain's requests stay on this machine and fail.
    WebRequest::assetBundleBaseUrl = "http://127.0.0.1:" + std::to_string(test::UnusedLoopbackPort()) + "/";
    events->HandleEventState(Accepted("12", 3610));
    BundlesCameIn();
    world.Frames(1);
    EXPECT_EQ(Shown(), "01 : 00 : 09");
    // Network time a minute ahead of the device.
    web->gotTime = true;
    web->Date = std::chrono::time_point_cast<std::chrono::microseconds>(engine::FromUnixSeconds(Now() + 60));
    web->updateTime = WebRequest::GetSystemUptime();
    world.Advance(1.0);
    EXPECT_EQ(Shown().substr(0, 7), "00 : 59");
}

}  // namespace
