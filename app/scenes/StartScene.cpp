#include "app/scenes/AdsOverlayBuilder.h"
#include "app/scenes/DebugWindowBuilder.h"
#include "app/scenes/NetworkServices.h"
#include "app/scenes/SceneCatalog.h"
#include "app/scenes/SplashBuilder.h"
#include "app/scenes/StoreBuilder.h"
#include "app/scenes/UiKit.h"
#include "backend/DeepLinkHandler.h"
#include "backend/GooglePlayServiceManager.h"
#include "engine/core/GameObject.h"
#include "foundations/DevelopmentManager.h"
#include "foundations/GameConfig.h"
#include "foundations/GameDataJsonHandler.h"
#include "foundations/LogManager.h"
#include "foundations/UplayerPrefs.h"
#include "services/AppLovinAds.h"
#include "services/ApssFlyerInitScript.h"
#include "services/CrashlyticsInit.h"
#include "services/FacebookInit.h"
#include "services/FireBaseRemoteConfig.h"
#include "services/FirebaseCloudMessaging.h"
#include "services/ServicesSettings.h"
#include "services/SessionController.h"
#include "session/GameManager.h"
#include "ui/HudEvenetHandler.h"

namespace {

// The analytics readiness check comes first: every other service reads its flag. The session
// controller starts before the ads service, whose revenue records carry its id.
void AddOutsideServices(engine::GameObject& services) {
    engine::GameObject::Create("CrashlyticsInit", &services)->AddComponent<CrashlyticsInit>();
    engine::GameObject::Create("FacebookInit")->AddComponent<FacebookInit>();
    engine::GameObject::Create("SessionController", &services)->AddComponent<SessionController>();
    const ServicesSettings& settings = ServicesSettings::Current();
    auto* attribution =
        engine::GameObject::Create("ApssFlyerInitScript", &services)->AddComponent<ApssFlyerInitScript>();
    attribution->devKey = settings.attributionDevKey;
    attribution->appID = settings.attributionAppId;
    attribution->isDebug = false;
    attribution->getConversionData = true;
    engine::GameObject::Create("AppLovinAds", &services)->AddComponent<AppLovinAds>();
    engine::GameObject::Create("FireBaseRemoteConfig", &services)->AddComponent<FireBaseRemoteConfig>();
    engine::GameObject::Create("FirebaseCloudMessaging", &services)->AddComponent<FirebaseCloudMessaging>();
    BuildAdsOverlay();
}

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
    AddOutsideServices(*services);
    AddPurchaseServices(*services);
    BuildStoreSheet();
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
