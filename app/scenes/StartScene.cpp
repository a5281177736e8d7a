#include "app/scenes/DebugWindowBuilder.h"
#include "app/scenes/NetworkServices.h"
#include "app/scenes/SceneCatalog.h"
#include "app/scenes/StartSceneLoader.h"
#include "engine/core/GameObject.h"
#include "foundations/DevelopmentManager.h"
#include "foundations/LogManager.h"
#include "foundations/UplayerPrefs.h"

namespace {

// Services that live for the whole process. The preferences come first: their creation sets
// the cipher and migrates the former format before anything reads a value.
void BuildServices() {
    engine::GameObject* services = engine::GameObject::Create("Services");
    engine::GameObject::DontDestroyOnLoad(services);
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
    engine::GameObject::Create("StartSceneLoader")->AddComponent<StartSceneLoader>();
}
