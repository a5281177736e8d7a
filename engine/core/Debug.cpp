/*
 * Sends each log line to one process-wide sink, stderr by default, which a LogCapture replaces
 * while it lives. Captures must end in the reverse order of their creation, since each restores
 * the sink it found. The minimum level is applied by the default sink alone, so a capture receives
 * all levels.
 */
#include "engine/core/Debug.h"

#include <algorithm>
#include <iostream>
#include <utility>

namespace engine {
namespace {

LogLevel minimumLevel = LogLevel::Info;

void DefaultSink(LogLevel level, std::string_view message) {
    if (level < minimumLevel) return;
    // Indexed by the level's value, so the order must follow LogLevel.
    static constexpr const char* kPrefix[] = {"", "warning: ", "error: "};
    std::cerr << kPrefix[static_cast<int>(level)] << message << '\n';
}

Debug::Sink& CurrentSink() {
    static Debug::Sink sink = DefaultSink;
    return sink;
}

}  // namespace

void Debug::Write(LogLevel level, std::string_view message) {
    CurrentSink()(level, message);
}

Debug::Sink Debug::SetSink(Sink sink) {
    // Calling an empty std::function throws, so an empty sink becomes the default one.
    return std::exchange(CurrentSink(), sink ? std::move(sink) : DefaultSink);
}

void Debug::SetMinimumLevel(LogLevel level) {
    minimumLevel = level;
}

LogCapture::LogCapture() {
    previous_ = Debug::SetSink([this](LogLevel level, std::string_view text) {
        // Copied, because the view need not outlive the call.
        lines_.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() {
    Debug::SetSink(previous_);
}

bool LogCapture::Contains(std::string_view fragment) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const Line& l) { return l.text.find(fragment) != std::string::npos; });
}

size_t LogCapture::Count(LogLevel level) const {
    return std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) { return l.level == level; });
}

}  // namespace engine
