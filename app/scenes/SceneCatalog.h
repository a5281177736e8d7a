#pragma once

namespace engine {
class Scene;
class SceneManager;
}  // namespace engine

// The scenes of the build, by build index: 0 "startScene", 1 "mainScene", 2 "Event".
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
