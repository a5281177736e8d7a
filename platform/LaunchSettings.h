#pragma once

#include <string>

namespace platform {

// What the command line said about outside services. main sets it before the first scene
// loads; the game reads it without knowing about the command line.
struct LaunchSettings {
    // Empty: the game's own address.
    std::string apiUrl;
    // Empty: the game's own content-bundle host. Ends with "/".
    std::string bundleUrl;
    // Empty: the game's own network-time host.
    std::string ntpHost;
    int ntpPort = 123;
    bool offline = false;
    // The cloud document database's file; empty: in memory.
    std::string cloudFile;

    static const LaunchSettings& Current();
    static void Set(LaunchSettings settings);
};

}  // namespace platform
