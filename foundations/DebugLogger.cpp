/*
 * Stamps debug messages with the device's local time and hands each line to the handlers
 * registered on one of two static callback lists. LogFull picks the list by report type, while Log
 * and Log2 address one directly. Nothing is stored here, so a line raised while a list has no
 * handlers is lost.
 */
#include "foundations/DebugLogger.h"

#include <algorithm>
#include <ctime>

#include "engine/core/Clock.h"
#include "engine/core/Statics.h"

DebugLogger::LogEvent DebugLogger::OnLogAdded;
DebugLogger::LogEvent DebugLogger::OnLogAdded2;

namespace {
engine::StaticReset reset([] {
    DebugLogger::OnLogAdded.Clear();
    DebugLogger::OnLogAdded2.Clear();
});
}  // namespace

uint64_t DebugLogger::LogEvent::Add(Handler handler) {
    handlers_.emplace_back(nextId_, std::move(handler));
    return nextId_++;
}

void DebugLogger::LogEvent::Remove(uint64_t id) {
    std::erase_if(handlers_, [id](const auto& entry) { return entry.first == id; });
}

void DebugLogger::LogEvent::Raise(const std::string& line) const {
    // Handlers run from a copy, so one that removes itself doesn't invalidate this loop. A handler
    // removed by an earlier one still gets the current line.
    auto snapshot = handlers_;
    for (auto& [id, handler] : snapshot) handler(line);
}

void DebugLogger::LogFull(std::string_view type, std::string_view message) {
    if (type == "REWARDED") {
        Log(message);
    } else {
        Log2(message);
    }
}

void DebugLogger::Log(std::string_view message) {
    OnLogAdded.Raise(Stamped(message));
}

void DebugLogger::Log2(std::string_view message) {
    OnLogAdded2.Raise(Stamped(message));
}

std::string DebugLogger::Stamped(std::string_view message) {
    std::tm local = engine::DeviceClock::LocalNow();
    char stamp[16];
    std::strftime(stamp, sizeof stamp, "[%H:%M:%S] ", &local);
    return stamp + std::string(message);
}
