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
    static std::string version;
    static bool runInBackground;
};

}  // namespace engine
