#pragma once

namespace engine {
class Scene;
class SceneManager;
}  // namespace engine

// The scenes of the build, by build index: 0 "startScene", 1 "mainScene".
class SceneCatalog {
  public:
    static constexpr int kStartScene = 0;
    static constexpr int kMainScene = 1;

    static void RegisterAll(engine::SceneManager& scenes);
    static void BuildStartScene(engine::Scene& scene);
    static void BuildMainScene(engine::Scene& scene);
};
