/*
 * Start launches a coroutine that yields once per counted frame; a zero count requests the scene
 * without waiting.
 */
#include "app/scenes/StartSceneLoader.h"

#include "engine/core/SceneManager.h"

void StartSceneLoader::Start() {
    StartCoroutine(LoadAfterFrames());
}

engine::Routine StartSceneLoader::LoadAfterFrames() {
    for (int i = 0; i < framesBeforeLoad; ++i) co_await engine::NextFrame();
    engine::SceneManager::Get().LoadSceneAsync(nextScene);
}
