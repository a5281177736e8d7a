/*
 * Holds one scene's name, build index and root objects, which it owns. GameObject, Runtime and
 * SceneManager reach the root list as friends; other code gets a copied list of raw pointers or
 * the count.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
  public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    std::vector<GameObject*> GetRootGameObjects() const;
    size_t rootCount() const { return roots_.size(); }

  private:
    friend class GameObject;
    friend class Runtime;
    friend class SceneManager;

    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace engine
