#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace test {

// A fresh runtime with a manual device clock, a private data folder and every class-level
// state reset. Frames advance in fixed steps; nothing sleeps.
class TestWorld {
  public:
    explicit TestWorld(std::string startIso = "2026-01-15T12:00:00Z");
    ~TestWorld();

    engine::Runtime& runtime() { return *runtime_; }
    engine::ManualClock& clock() { return *clock_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }

    void Advance(double seconds) { runtime_->Advance(seconds); }
    void Frames(int n) { runtime_->RunFrames(n); }
    engine::GameObject* Object(std::string name, engine::GameObject* parent = nullptr) {
        return engine::GameObject::Create(std::move(name), parent);
    }

  private:
    std::shared_ptr<engine::ManualClock> clock_;
    std::unique_ptr<engine::Runtime> runtime_;
    std::filesystem::path dataDir_;
    std::filesystem::path previousDataDir_;
};

// A temporary folder removed with its contents at the end of the scope.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace test
