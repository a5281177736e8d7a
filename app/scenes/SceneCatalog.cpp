/*
 * Registers the game's sprites first, then ties each scene's builder to its build index, with the
 * event scene registered as bundle content.
 */
#include "app/scenes/SceneCatalog.h"

#include "app/scenes/GameSprites.h"

#include "engine/core/SceneManager.h"

void SceneCatalog::RegisterAll(engine::SceneManager& scenes) {
    GameSprites::RegisterAll();
    scenes.Register(kStartScene, "startScene", BuildStartScene);
    scenes.Register(kMainScene, "mainScene", BuildMainScene);
    scenes.RegisterFromBundle(kEventScene, kEventSceneName, BuildEventScene);
}
