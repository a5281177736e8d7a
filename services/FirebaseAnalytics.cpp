#include "services/FirebaseAnalytics.h"

#include "engine/core/Statics.h"
#include "foundations/PrefsNumberText.h"

namespace {
engine::StaticReset reset([] { FirebaseAnalytics::loggedEvents.clear(); });

constexpr size_t kKeptEvents = 256;
}  // namespace

void FirebaseAnalytics::LogEvent(std::string_view name) {
    LogEvent(name, {}, std::string_view{});
}

void FirebaseAnalytics::LogEvent(std::string_view name, std::string_view parameterName,
                                 std::string_view parameterValue) {
    if (loggedEvents.size() >= kKeptEvents) loggedEvents.erase(loggedEvents.begin());
    loggedEvents.push_back({std::string(name), std::string(parameterName), std::string(parameterValue)});
}

void FirebaseAnalytics::LogEvent(std::string_view name, std::string_view parameterName,
                                 double parameterValue) {
    LogEvent(name, parameterName, PrefsNumberText::FormatDouble(parameterValue));
}
