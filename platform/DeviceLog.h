#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Debug.h"

namespace platform {

// The device's own system log, which a phone keeps apart from the screen and the game's gated
// development log. Here its lines are appended to "device.log" in the data folder (moved aside
// to "device.log.1" past 1 MiB) and kept in memory for tests; warnings and errors also go to the
// engine's log. Line breaks, control and direction characters are escaped, so that one call is
// one line as written. The file is opened once, without following a link or waiting on a pipe.
class DeviceLog {
  public:
    static constexpr const char* kFileName = "device.log";
    static constexpr size_t kMaxFileBytes = 1u << 20;
    static constexpr size_t kKeptLines = 1000;

    struct Line {
        engine::LogLevel level;
        std::string text;
    };

    static void Write(engine::LogLevel level, std::string_view text);
    // The text with line breaks, control and direction characters written as escapes.
    static std::string Escaped(std::string_view text);
    // The last lines written in this process run, oldest first.
    static const std::vector<Line>& lines();
};

}  // namespace platform
