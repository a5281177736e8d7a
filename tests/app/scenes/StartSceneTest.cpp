/*
 * Loads the start scene and then the main scene in one process with the offline setting on, and
 * checks what carries over between them. The fixture registers the scene catalog before each test;
 * tests that need the main scene reach it through the start scene, since the configuration created
 * there is expected to stay in force. The last test pushes account snapshots through the JSON
 * handler and follows their effects into the prefs, the loading page and a restart of the main
 * scene.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/scenes/SceneCatalog.h"
#include "backend/GooglePlayServiceManager.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "foundations/DevelopmentManager.h"
#include "foundations/GameConfig.h"
#include "foundations/GameDataJsonHandler.h"
#include "foundations/UplayerPrefs.h"
#include "platform/LaunchSettings.h"
#include "session/GameManager.h"
#include "support/FrameLoop.h"
#include "support/TestWorld.h"
#include "ui/HudEvenetHandler.h"

namespace {

// The real scenes, built in this process the way the executable builds them, offline.
class RealScenesTest : public ::testing::Test {
  protected:
    test::TestWorld world;

    void SetUp() override {
        platform::LaunchSettings settings;
        settings.offline = true;
        platform::LaunchSettings::Set(settings);
        SceneCatalog::RegisterAll(engine::SceneManager::Get());
    }

    // The start scene gets a frame of its own before the main scene is loaded. A failed ASSERT
    // here returns from this helper alone, so the tests check again the singletons they
    // dereference.
    void EnterMainScene() {
        engine::SceneManager::Get().LoadSceneNow(SceneCatalog::kStartScene);
        world.Frames(1);
        engine::SceneManager::Get().LoadSceneNow(SceneCatalog::kMainScene);
        world.Frames(2);
        ASSERT_NE(GameManager::ins, nullptr);
    }
};

TEST_F(RealScenesTest, TheDeveloperSwitchesAreUpWhenTheRequestClientWakes) {
    engine::LogCapture log;
    engine::SceneManager::Get().LoadSceneNow(SceneCatalog::kStartScene);
    world.Frames(1);
    ASSERT_NE(DevelopmentManager::ins, nullptr);
    EXPECT_FALSE(log.Contains("no DevelopmentManager")) << "the server switch would be ignored";
}

TEST_F(RealScenesTest, TheStartScenesConfigurationStaysInForceInTheMainScene) {
    EnterMainScene();
    ASSERT_NE(GameConfig::Ins, nullptr);
    EXPECT_EQ(GameConfig::Ins->gameObject().Path(), "Services/GameConfig");
    int copies = 0;
    engine::ForEachLoadedObject([&](engine::GameObject& o) {
        if (o.GetComponent<GameConfig>()) ++copies;
    });
    EXPECT_EQ(copies, 1) << "the main scene's copy gives way";
}

TEST_F(RealScenesTest, AnAccountSnapshotReachesTheMainScenesManagers) {
    EnterMainScene();
    HudEvenetHandler* hub = HudEvenetHandler::ins;
    ASSERT_NE(hub, nullptr);
    ASSERT_NE(GooglePlayServiceManager::ins, nullptr);

    hub->OpenLoadingPage(false);
    // The start's uploads have signed out silently already: no platform player is signed in.
    const std::vector<bool> signOutsBefore = GooglePlayServiceManager::ins->signOutsForLoadFailed;
    GameDataJsonHandler::SaveDataToPrefs(nlohmann::ordered_json::object());
    std::vector<bool> expected = signOutsBefore;
    expected.push_back(false);
    EXPECT_EQ(GooglePlayServiceManager::ins->signOutsForLoadFailed, expected);
    EXPECT_FALSE(hub->LoadingWindow->activeSelf()) << "an empty snapshot closes the loading page";

    const GameManager* before = GameManager::ins;
    // The JSON number 1500 is kept in the prefs as text; "-1" would come back if the key had not
    // been written.
    GameDataJsonHandler::SaveDataToPrefs(nlohmann::ordered_json{{"coinQuantity", 1500}});
    EXPECT_EQ(UplayerPrefs::GetString("coinQuantity", "-1"), "1500");
    // `before` is only compared, not dereferenced, since the restart replaces the manager it
    // points to.
    ASSERT_TRUE(test::RunTimedFramesUntil(world, [&] {
        return GameManager::ins && GameManager::ins != before;
    })) << "the main scene restarts on the new values";
}

}  // namespace
