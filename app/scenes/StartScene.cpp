#include "app/scenes/DebugWindowBuilder.h"
#include "app/scenes/SceneCatalog.h"
#include "app/scenes/StartSceneLoader.h"
#include "engine/core/GameObject.h"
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
}

}  // namespace

void SceneCatalog::BuildStartScene(engine::Scene&) {
    BuildServices();
    engine::GameObject::Create("StartSceneLoader")->AddComponent<StartSceneLoader>();
}
