/*
 * Settles the folder for saved data from the environment at start-up, holds process-wide settings
 * that a reset puts back to their defaults, and passes a quit request to the current runtime, if
 * there is one.
 */
#include "engine/core/Application.h"

#include <cstdlib>

#include "engine/core/Runtime.h"
#include "engine/core/Statics.h"

#ifndef HANGAR_VERSION
#error "HANGAR_VERSION comes from the project version in CMakeLists.txt"
#endif

namespace engine {
namespace {
std::filesystem::path DefaultDataPath() {
    // Set but empty counts as unset, here and for HOME. With XDG_DATA_HOME=/data the result is
    // /data/hangar.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "hangar";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local/share/hangar";
    return std::filesystem::temp_directory_path() / "hangar";
}

std::filesystem::path dataPath = DefaultDataPath();
// These values must match the definitions below. dataPath is left out, so a path given by a caller
// outlives a reset.
StaticReset reset([] {
    Application::targetFrameRate = -1;
    Application::runInBackground = false;
    Application::version = HANGAR_VERSION;
});
}  // namespace

int Application::targetFrameRate = -1;
std::string Application::version = HANGAR_VERSION;
bool Application::runInBackground = false;

const std::filesystem::path& Application::persistentDataPath() {
    return dataPath;
}
void Application::SetPersistentDataPath(std::filesystem::path path) {
    dataPath = std::move(path);
}

void Application::Quit() {
    if (Runtime* rt = Runtime::Current()) rt->RequestQuit();
}

}  // namespace engine
