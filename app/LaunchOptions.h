#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Clock.h"

// Everything the command line asked for, checked for form (files are checked by the launcher).
struct LaunchOptions {
    bool headless = false;
    std::optional<double> seconds;
    // Empty: the application's default data folder.
    std::filesystem::path dataDir;
    std::optional<engine::SystemTime> now;
    std::filesystem::path scriptFile;
    std::filesystem::path dumpStateFile;
    std::filesystem::path screenshotFile;
    std::string apiUrl;
    // Where the event race's content bundles are fetched from; empty: the game's own host.
    std::string bundleUrl;
    // The link the app is opened with, as a launch intent carries it.
    std::string deepLink;
    std::string ntpHost;
    int ntpPort = 123;
    bool offline = false;
    std::filesystem::path resourcesDir;
    // The file standing for the remote document database; empty: an empty one in memory.
    std::filesystem::path cloudFile;
    // The device's screen in pixels; the window shows it at half size.
    int screenWidth = 1080;
    int screenHeight = 1920;
    // The draws of the game's rules; none: a new seed each launch.
    std::optional<uint32_t> seed;

    struct ParseResult;
    // args without the program name.
    static ParseResult Parse(const std::vector<std::string>& args);
};

struct LaunchOptions::ParseResult {
    // False: leave with exitCode after printing message (help on stdout, errors on stderr).
    bool run = false;
    int exitCode = 0;
    std::string message;
    LaunchOptions options;
};
