#include "app/scenes/DebugWindowBuilder.h"
#include "app/scenes/NetworkServices.h"
#include "app/scenes/SceneCatalog.h"
#include "app/scenes/SplashBuilder.h"
#include "app/scenes/UiKit.h"
#include "engine/core/GameObject.h"
#include "foundations/DevelopmentManager.h"
#include "foundations/GameConfig.h"
#include "foundations/LogManager.h"
#include "foundations/UplayerPrefs.h"

namespace {

// Services that live for the whole process. The preferences come first: their creation sets
// the cipher and migrates the former format before anything reads a value.
void BuildServices() {
    // Created first so it wakes first; the log manager keeps the object across scene loads.
    engine::GameObject* services = engine::GameObject::Create("Services");
    services->AddComponent<UplayerPrefs>();
    services->AddComponent<LogManager>();
    BuildDebugLogWindow(*services);
    // The request component reads the developer switches when it is created.
    engine::GameObject::Create("DevelopmentManager")->AddComponent<DevelopmentManager>();
    AddNetworkServices(*services);
}

}  // namespace

void SceneCatalog::BuildStartScene(engine::Scene&) {
    BuildServices();
    // The scene switch reads the cached server configuration.
    engine::GameObject::Create("GameConfig")->AddComponent<GameConfig>();
    BuildSplash(uikit::Canvas("SplashCanvas", 100)->gameObject(), false);
}
