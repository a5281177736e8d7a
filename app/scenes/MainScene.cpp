#include "app/scenes/DemoCounter.h"
#include "app/scenes/SceneCatalog.h"
#include "engine/core/GameObject.h"

void SceneCatalog::BuildMainScene(engine::Scene&) {
    engine::GameObject::Create("DemoCounter")->AddComponent<DemoCounter>();
}
