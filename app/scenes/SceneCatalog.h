#pragma once

namespace engine {
class Scene;
class SceneManager;
}  // namespace engine

// The scenes of the build, by build index: 0 "startScene", 1 "mainScene", 2 "Event".
//
// "Event" is registered with SceneManager::RegisterFromBundle: it comes in the "event" content
// bundle, so it becomes loadable by name only once AssetBundleNewLoader has taken that bundle in
// and checked it against its manifest's hash. The event race's tables come from the "jsons"
// bundle: AssetBundleNewLoader::TextAsset(resource path).
class SceneCatalog {
  public:
    static constexpr int kStartScene = 0;
    static constexpr int kMainScene = 1;
    // The event race: the main scene's managers in the thunder race, on the event keys and tables.
    static constexpr int kEventScene = 2;
    static constexpr const char* kEventSceneName = "Event";

    static void RegisterAll(engine::SceneManager& scenes);
    static void BuildStartScene(engine::Scene& scene);
    static void BuildMainScene(engine::Scene& scene);
    static void BuildEventScene(engine::Scene& scene);
};
