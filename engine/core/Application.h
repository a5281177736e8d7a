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
    static inline int targetFrameRate = -1;
    static inline std::string version = "1.0.0";
    static inline bool runInBackground = false;
};

}  // namespace engine
