/*
 * Keeps a table of scene builders by index and swaps the active scene for a newly built one. Load
 * requests are checked, then queued; EndOfFrame advances the queue and hands at most one ready
 * load to LoadSceneNow, which also serves direct calls. A second, kept scene survives these swaps
 * and is emptied only by UnloadAll. Destroying and building go through the current Runtime, so one
 * must exist by then.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace engine {

SceneManager::SceneManager()
    : active_(std::make_unique<Scene>("Untitled", -1)),
      kept_(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {}

SceneManager::~SceneManager() = default;

SceneManager& SceneManager::Get() {
    return Runtime::Get().scenes();
}

void SceneManager::Register(int buildIndex, std::string name, Builder builder) {
    // Registering an index again replaces its whole entry, including whether it is loadable.
    builders_[buildIndex] = Entry{std::move(name), std::move(builder)};
}

void SceneManager::RegisterFromBundle(int buildIndex, std::string name, Builder builder) {
    builders_[buildIndex] = Entry{std::move(name), std::move(builder), false};
}

bool SceneManager::MakeLoadable(std::string_view name) {
    for (auto& [index, entry] : builders_) {
        if (entry.name != name) continue;
        entry.loadable = true;
        return true;
    }
    return false;
}

bool SceneManager::IsLoadable(std::string_view name) const {
    const std::optional<int> index = BuildIndexOf(name);
    return index && builders_.at(*index).loadable;
}

// Logs why a load of the scene cannot start.
bool SceneManager::Refuses(int buildIndex) const {
    const auto it = builders_.find(buildIndex);
    if (it == builders_.end()) {
        Debug::LogError("Scene with build index " + std::to_string(buildIndex) + " is not registered");
        return true;
    }
    if (!it->second.loadable) {
        Debug::LogError("Scene '" + it->second.name + "' comes in a content bundle that is not loaded");
        return true;
    }
    return false;
}

std::optional<int> SceneManager::BuildIndexOf(std::string_view name) const {
    // The map is walked in index order, so of two scenes with the same name the lowest index wins.
    for (auto& [index, entry] : builders_)
        if (entry.name == name) return index;
    return {};
}

void SceneManager::LoadScene(int buildIndex) {
    if (Refuses(buildIndex)) return;
    auto op = std::make_shared<AsyncOperation>();
    // EndOfFrame leaves progress alone when no frames are needed, so it is set here.
    op->progress = 0.9f;
    pending_.push_back({buildIndex, op, 0, 0});
}

void SceneManager::LoadScene(std::string_view name) {
    auto index = BuildIndexOf(name);
    if (!index) {
        Debug::LogError("Scene '" + std::string(name) + "' is not registered");
        return;
    }
    LoadScene(*index);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    // A refused load still yields an operation, but it is never queued: isDone stays false.
    if (Refuses(buildIndex)) return op;
    // At least one frame is needed, even if asyncLoadFrames is zero or negative.
    pending_.push_back({buildIndex, op, std::max(1, asyncLoadFrames), 0});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    auto index = BuildIndexOf(name);
    if (!index) {
        Debug::LogError("Scene '" + std::string(name) + "' is not registered");
        return std::make_shared<AsyncOperation>();
    }
    return LoadSceneAsync(*index);
}

Scene& SceneManager::GetActiveScene() {
    return *active_;
}

void SceneManager::ForEachScene(const std::function<void(Scene&)>& visit) {
    visit(*active_);
    visit(*kept_);
}

void SceneManager::LoadSceneNow(int buildIndex) {
    auto it = builders_.find(buildIndex);
    if (it == builders_.end()) {
        Debug::LogError("Scene with build index " + std::to_string(buildIndex) + " is not registered");
        return;
    }
    Runtime& rt = Runtime::Get();
    Runtime::Scope scope(rt);
    // The old roots go through the runtime before the assignment below frees their scene;
    // references from GetActiveScene end there too.
    rt.DestroyRoots(*active_);
    active_ = std::make_unique<Scene>(it->second.name, buildIndex);
    // Holds back lifecycle calls until the builder has finished, so callbacks do not meet a
    // half-built scene. A standard exception from the builder is logged and what it had built
    // stays.
    rt.BeginBuild();
    try {
        it->second.builder(*active_);
    } catch (const std::exception& e) {
        Debug::LogError("Building scene '" + it->second.name + "' failed: " + e.what());
    }
    rt.EndBuild();
    for (size_t i = 0; i < sceneLoaded_.size(); ++i) {
        try {
            sceneLoaded_[i](*active_);
        } catch (const std::exception& e) {
            Debug::LogError("A scene-loaded listener of '" + active_->name() + "' failed: " + e.what());
        }
    }
}

void SceneManager::EndOfFrame() {
    if (pending_.empty()) return;
    for (auto& p : pending_) {
        // With three frames needed, progress goes 0.3, 0.6, 0.9; the cap keeps it there while the
        // load waits.
        p.frames = std::min(p.frames + 1, p.framesNeeded);
        if (p.framesNeeded > 0)
            p.operation->progress = 0.9f * static_cast<float>(p.frames) / static_cast<float>(p.framesNeeded);
    }
    // Loads complete in the order they were asked for; one per frame.
    Pending& first = pending_.front();
    // A first load not yet allowed to activate holds up every later one, though their progress
    // still rises.
    if (first.frames < first.framesNeeded || !first.operation->allowSceneActivation) return;
    // Copied and removed before loading, since callbacks run by the load may queue more and move
    // the vector's elements.
    Pending done = first;
    pending_.erase(pending_.begin());
    LoadSceneNow(done.buildIndex);
    done.operation->progress = 1;
    done.operation->isDone = true;
    if (!done.operation->completed) return;
    try {
        done.operation->completed(*done.operation);
    } catch (const std::exception& e) {
        Debug::LogError(std::string("A scene load's completion call failed: ") + e.what());
    }
}

void SceneManager::UnloadAll() {
    Runtime& rt = Runtime::Get();
    Runtime::Scope scope(rt);
    rt.DestroyRoots(*active_);
    rt.DestroyRoots(*kept_);
    // Clearing last also drops loads queued while the roots were being destroyed; dropped
    // operations never become done.
    pending_.clear();
}

}  // namespace engine
