#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// The engine's own log, the equivalent of a platform log. Game code logs through its
// gated log manager; this is what that manager writes to.
class Debug {
  public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Log(std::string_view message) { Write(LogLevel::Info, message); }
    static void LogWarning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void LogError(std::string_view message) { Write(LogLevel::Error, message); }
    static void Write(LogLevel level, std::string_view message);

    // Replaces the sink (default: stderr); returns the previous one.
    static Sink SetSink(Sink sink);
    // Lowest level the default sink prints.
    static void SetMinimumLevel(LogLevel level);
};

// Collects every line logged while it lives; for tests.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        LogLevel level;
        std::string text;
    };
    const std::vector<Line>& lines() const { return lines_; }
    bool Contains(std::string_view fragment) const;
    size_t Count(LogLevel level) const;

  private:
    std::vector<Line> lines_;
    Debug::Sink previous_;
};

}  // namespace engine
