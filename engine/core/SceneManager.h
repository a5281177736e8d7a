#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Scene;

// Progress of an asynchronous load: rises over frames to 0.9, then completes at the end of
// a frame once activation is allowed.
struct AsyncOperation {
    float progress = 0;
    bool isDone = false;
    bool allowSceneActivation = true;
    std::function<void(AsyncOperation&)> completed;
};

class SceneManager {
  public:
    using Builder = std::function<void(Scene&)>;

    static SceneManager& Get();

    void Register(int buildIndex, std::string name, Builder builder);
    // A scene whose content comes in a content bundle: known by name from the start, but
    // LoadScene and LoadSceneAsync refuse it until the bundle carrying it has been taken in
    // (MakeLoadable). LoadSceneNow does not ask (the start of the program, tests).
    void RegisterFromBundle(int buildIndex, std::string name, Builder builder);
    // False when no scene of that name is registered.
    bool MakeLoadable(std::string_view name);
    bool IsLoadable(std::string_view name) const;
    bool IsRegistered(int buildIndex) const { return builders_.count(buildIndex) != 0; }
    std::optional<int> BuildIndexOf(std::string_view name) const;
    int sceneCountInBuildSettings() const { return static_cast<int>(builders_.size()); }

    // Loads at the end of this frame; an unknown scene is logged and ignored.
    void LoadScene(int buildIndex);
    void LoadScene(std::string_view name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    // Replaces the active scene now (start of the program, tests).
    void LoadSceneNow(int buildIndex);

    Scene& GetActiveScene();
    Scene& keptScene() { return *kept_; }
    // Frames an asynchronous load takes to reach 0.9. Building a scene takes no frames of its
    // own, so by default it is there at the end of the frame it was asked for.
    int asyncLoadFrames = 1;

    using Listener = std::function<void(Scene&)>;
    void AddSceneLoadedListener(Listener listener) { sceneLoaded_.push_back(std::move(listener)); }

    // Called by the runtime at the end of every frame.
    void EndOfFrame();
    void ForEachScene(const std::function<void(Scene&)>& visit);
    void UnloadAll();

    SceneManager();
    ~SceneManager();

  private:
    struct Entry {
        std::string name;
        Builder builder;
        bool loadable = true;
    };
    bool Refuses(int buildIndex) const;
    struct Pending {
        int buildIndex;
        std::shared_ptr<AsyncOperation> operation;
        // Frames this load needs to reach 0.9 (0: it is there already) and frames it has had.
        int framesNeeded = 0;
        int frames = 0;
    };

    std::map<int, Entry> builders_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> kept_;
    std::vector<Pending> pending_;
    std::vector<Listener> sceneLoaded_;
};

}  // namespace engine
