#include "app/scenes/SceneCatalog.h"

#include "engine/core/SceneManager.h"

void SceneCatalog::RegisterAll(engine::SceneManager& scenes) {
    scenes.Register(kStartScene, "startScene", BuildStartScene);
    scenes.Register(kMainScene, "mainScene", BuildMainScene);
}
