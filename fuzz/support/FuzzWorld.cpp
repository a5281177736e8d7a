/*
 * Gives fuzz targets a private, repeatable environment and plays the game in it. The single
 * FuzzWorld copies the shipped resources once into a folder of its own process. BeginInput then
 * undoes the previous input's changes, and a target may seed preferences, call Restart and serve a
 * replacement resource before PlayGame runs the scenes. Restart keeps the data folder, which is
 * how seeded preferences reach the game.
 */
#include "support/FuzzWorld.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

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

// A fixed start time keeps time-dependent behaviour the same each time an input is replayed.
constexpr const char* kStart = "2026-03-01T10:00:00Z";

std::filesystem::path Shipped(const std::string& resourcePath) {
    return std::filesystem::path(HANGAR_RESOURCE_DIR) / (resourcePath + ".json");
}

// The fuzzer's timeout alarm interrupts system calls. std::filesystem's copies give up on an
// interrupted one; the file streams retry it.
void CopyFile(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::ifstream in(from, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing flushes the buffer, so a write that fails only at that point still shows in the test
    // of `out` below.
    out.close();
    if (in.bad() || !out)
        throw std::runtime_error("cannot copy " + from.string() + " to " + to.string());
}

void CopyTree(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::filesystem::create_directories(to);
    // The iterator gives a directory before its contents, so a file's target folder exists by the
    // time it is copied.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(from)) {
        const std::filesystem::path target = to / std::filesystem::relative(entry.path(), from);
        if (entry.is_directory())
            std::filesystem::create_directories(target);
        else if (entry.is_regular_file())
            CopyFile(entry.path(), target);
    }
}

}  // namespace

FuzzWorld& FuzzWorld::Get() {
    static FuzzWorld world;
    return world;
}

FuzzWorld::FuzzWorld() {
    // Every input logs its bad values; the fuzzer needs none of it.
    engine::Debug::SetSink([](engine::LogLevel, std::string_view) {});
    // The process id keeps parallel fuzzers apart; the removal below clears what an earlier
    // process with the same id may have left.
    root_ = std::filesystem::temp_directory_path() / ("hangar-fuzz-" + std::to_string(getpid()));
    dataDir_ = root_ / "data";
    resources_ = root_ / "resources";
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    CopyTree(HANGAR_RESOURCE_DIR, resources_);
}

FuzzWorld::~FuzzWorld() {
    engine::Preferences::Close();
    // The error_code overload is used because an exception must not leave a destructor.
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
}

void FuzzWorld::BeginInput() {
    // The preferences are closed before their folder is deleted, so no open store outlives its
    // files.
    engine::Preferences::Close();
    RestoreServed();
    std::filesystem::remove_all(dataDir_);
    std::filesystem::create_directories(dataDir_);
    Restart();
}

void FuzzWorld::Restart() {
    engine::Preferences::Close();
    // The reset comes before the settings below, so that it cannot undo them.
    engine::Statics::ResetAll();
    engine::Resources::SetRoot(resources_);
    engine::Application::SetPersistentDataPath(dataDir_);
    platform::LaunchSettings settings;
    settings.offline = true;
    platform::LaunchSettings::Set(std::move(settings));
}

void FuzzWorld::ServeResource(const std::string& resourcePath, std::string_view text) {
    // Only one resource is replaced at a time: serving a second one first brings back the shipped
    // form of the first.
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
    // A served path with no shipped counterpart is simply removed.
    if (std::filesystem::exists(Shipped(served_)))
        CopyFile(Shipped(served_), file);
    served_.clear();
}

void PlayGame(double seconds) {
    engine::Runtime runtime(std::make_shared<engine::ManualClock>(*engine::ParseIso8601(kStart)));
    engine::Screen::SetResolution(1080, 1920);
    SceneCatalog::RegisterAll(runtime.scenes());
    runtime.scenes().LoadSceneNow(SceneCatalog::kStartScene);
    runtime.Advance(seconds);
    // `seconds` must cover the splash and the main scene's start. The message goes straight to
    // stderr because the log sink discards everything, and abort makes the fuzzer record the
    // input.
    if (!GameManager::ins) {
        std::fprintf(stderr, "the game did not reach the main scene in %g s\n", seconds);
        std::abort();
    }
    runtime.RequestQuit();
}

}  // namespace fuzz
