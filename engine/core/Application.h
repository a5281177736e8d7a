#pragma once

#include <filesystem>
#include <string>

namespace engine {

// Process-wide facts and requests of the running application.
class Application {
  public:
    static const std::filesystem::path& persistentDataPath();
    static void SetPersistentDataPath(std::filesystem::path path);
    // Leaves through the normal quit path at the end of the frame.
    static void Quit();
    // Defined in Application.cpp, next to their reset.
    static int targetFrameRate;
    // The build's version, from the project version.
    static std::string version;
    // The app's own package identifier, as its store page names it.
    static constexpr const char* identifier = "com.hangar.idletycoon";
    static bool runInBackground;
};

}  // namespace engine
