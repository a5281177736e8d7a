#include "app/scenes/DebugWindowBuilder.h"
#include "app/scenes/NetworkServices.h"
#include "app/scenes/SceneCatalog.h"
#include "app/scenes/SplashBuilder.h"
#include "app/scenes/UiKit.h"
#include "backend/DeepLinkHandler.h"
#include "backend/GooglePlayServiceManager.h"
#include "engine/core/GameObject.h"
#include "foundations/DevelopmentManager.h"
#include "foundations/GameConfig.h"
#include "foundations/GameDataJsonHandler.h"
#include "foundations/LogManager.h"
#include "foundations/UplayerPrefs.h"
#include "session/GameManager.h"
#include "ui/HudEvenetHandler.h"

namespace {

// Services that live for the whole process. The developer switches wake first: the request
// component picks its server addresses from them when it is created. The preferences come next:
// their creation sets the cipher and migrates the former format before anything reads a value.
void BuildServices() {
    engine::GameObject::Create("DevelopmentManager")->AddComponent<DevelopmentManager>();
    // The log manager keeps this object, and everything under it, across scene loads.
    engine::GameObject* services = engine::GameObject::Create("Services");
    services->AddComponent<UplayerPrefs>();
    services->AddComponent<LogManager>();
    BuildDebugLogWindow(*services);
    AddNetworkServices(*services);
    // Kept with the services: the cache the splash loads here stays in force in the main scene,
    // whose own copy then gives way.
    engine::GameObject::Create("GameConfig", services)->AddComponent<GameConfig>();
    // Reads the launch link once the API client above exists; keeps itself across scene loads.
    engine::GameObject::Create("DeepLinkHandler")->AddComponent<DeepLinkHandler>();
}

// An account switch's snapshot calls into managers of the main scene, whichever is loaded then.
void ConnectGameDataSnapshot() {
    GameDataJsonHandler::restartGame = [] {
        if (GameManager::ins) GameManager::ins->RestartGame();
    };
    GameDataJsonHandler::signOutForLoadFailed = [](bool silence) {
        if (GooglePlayServiceManager::ins) GooglePlayServiceManager::ins->SignOutForLoadFailed(silence);
    };
    GameDataJsonHandler::closeLoadingPage = [] {
        if (HudEvenetHandler::ins) HudEvenetHandler::ins->CloseLoadingPage();
    };
}

}  // namespace

void SceneCatalog::BuildStartScene(engine::Scene&) {
    BuildServices();
    ConnectGameDataSnapshot();
    BuildSplash(uikit::Canvas("SplashCanvas", 100)->gameObject(), false);
}
