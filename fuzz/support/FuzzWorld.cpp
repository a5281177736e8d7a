#include "support/FuzzWorld.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "app/scenes/SceneCatalog.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/core/Statics.h"
#include "engine/storage/Preferences.h"
#include "platform/LaunchSettings.h"
#include "session/GameManager.h"

namespace fuzz {
namespace {

constexpr const char* kStart = "2026-03-01T10:00:00Z";

std::filesystem::path Shipped(const std::string& resourcePath) {
    return std::filesystem::path(HANGAR_RESOURCE_DIR) / (resourcePath + ".json");
}

}  // namespace

FuzzWorld& FuzzWorld::Get() {
    static FuzzWorld world;
    return world;
}

FuzzWorld::FuzzWorld() {
    // Every input logs its bad values; the fuzzer needs none of it.
    engine::Debug::SetSink([](engine::LogLevel, std::string_view) {});
    root_ = std::filesystem::temp_directory_path() / ("hangar-fuzz-" + std::to_string(getpid()));
    dataDir_ = root_ / "data";
    resources_ = root_ / "resources";
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    std::filesystem::copy(HANGAR_RESOURCE_DIR, resources_, std::filesystem::copy_options::recursive);
}

FuzzWorld::~FuzzWorld() {
    engine::Preferences::Close();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
}

void FuzzWorld::BeginInput() {
    engine::Preferences::Close();
    RestoreServed();
    std::filesystem::remove_all(dataDir_);
    std::filesystem::create_directories(dataDir_);
    Restart();
}

void FuzzWorld::Restart() {
    engine::Preferences::Close();
    engine::Statics::ResetAll();
    engine::Resources::SetRoot(resources_);
    engine::Application::SetPersistentDataPath(dataDir_);
    platform::LaunchSettings settings;
    settings.offline = true;
    platform::LaunchSettings::Set(std::move(settings));
}

void FuzzWorld::ServeResource(const std::string& resourcePath, std::string_view text) {
    RestoreServed();
    const std::filesystem::path file = resources_ / (resourcePath + ".json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
    served_ = resourcePath;
}

void FuzzWorld::RestoreServed() {
    if (served_.empty()) return;
    const std::filesystem::path file = resources_ / (served_ + ".json");
    std::filesystem::remove(file);
    if (std::filesystem::exists(Shipped(served_)))
        std::filesystem::copy_file(Shipped(served_), file, std::filesystem::copy_options::overwrite_existing);
    served_.clear();
}

void PlayGame(double seconds) {
    engine::Runtime runtime(std::make_shared<engine::ManualClock>(*engine::ParseIso8601(kStart)));
    engine::Screen::SetResolution(1080, 1920);
    SceneCatalog::RegisterAll(runtime.scenes());
    runtime.scenes().LoadSceneNow(SceneCatalog::kStartScene);
    runtime.Advance(seconds);
    if (!GameManager::ins) {
        std::fprintf(stderr, "the game did not reach the main scene in %g s\n", seconds);
        std::abort();
    }
    runtime.RequestQuit();
}

}  // namespace fuzz
