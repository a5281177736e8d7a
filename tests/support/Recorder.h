#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace test {

using CallLog = std::vector<std::string>;

// Writes "id.Callback" into a shared log for every lifecycle call; a hook may act inside any of
// them, to test what a callback is allowed to do.
class Recorder : public engine::Component {
  public:
    Recorder(CallLog& log, std::string id, bool logUpdates = true)
        : log_(log), id_(std::move(id)), logUpdates_(logUpdates) {}

    std::function<void(const std::string& callback)> hook;

    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Unpause"); }
    void OnApplicationQuit() override { Note("Quit"); }

  protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update", logUpdates_); }
    void LateUpdate() override { Note("LateUpdate", logUpdates_); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

  private:
    void Note(const std::string& callback, bool logged = true) {
        if (logged) log_.push_back(id_ + "." + callback);
        if (hook) hook(callback);
    }

    CallLog& log_;
    std::string id_;
    bool logUpdates_;
};

}  // namespace test
