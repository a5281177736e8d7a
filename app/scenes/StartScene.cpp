#include "app/scenes/SceneCatalog.h"
#include "app/scenes/StartSceneLoader.h"
#include "engine/core/GameObject.h"

void SceneCatalog::BuildStartScene(engine::Scene&) {
    engine::GameObject::Create("StartSceneLoader")->AddComponent<StartSceneLoader>();
}
