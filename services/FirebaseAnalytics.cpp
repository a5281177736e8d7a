/*
 * Funnels the LogEvent forms into one Send, which hands the event to the platform when analytics
 * is ready and then records it either way. The record is a bounded in-memory list with the newest
 * event last.
 */
#include "services/FirebaseAnalytics.h"

#include <nlohmann/json.hpp>

#include "engine/core/Statics.h"
#include "platform/Analytics.h"
#include "services/CrashlyticsInit.h"

namespace {
engine::StaticReset reset([] { FirebaseAnalytics::loggedEvents.clear(); });

constexpr size_t kKeptEvents = 256;

void Keep(FirebaseAnalytics::LoggedEvent event) {
    auto& kept = FirebaseAnalytics::loggedEvents;
    // At 256 entries the oldest goes first, so the 257th event pushes out the first.
    if (kept.size() >= kKeptEvents) kept.erase(kept.begin());
    kept.push_back(std::move(event));
}

void Send(FirebaseAnalytics::LoggedEvent event, nlohmann::json parameters) {
    // The flag is fixed before the event is moved into the list, so the record shows what happened
    // to this event.
    event.sent = CrashlyticsInit::isAvailable;
    if (event.sent) platform::Analytics::Current().Record("analytics", event.name, std::move(parameters));
    Keep(std::move(event));
}
}  // namespace

void FirebaseAnalytics::LogEvent(std::string_view log) {
    Send({std::string(log), {}, {}, std::nullopt}, nlohmann::json::object());
}

void FirebaseAnalytics::LogEvent(std::string_view log, std::string_view parameterName,
                                 std::string_view parameterValue) {
    const std::string name(parameterName), value(parameterValue);
    Send({std::string(log), name, value, std::nullopt}, {{name, value}});
}

void FirebaseAnalytics::LogEvent(std::string_view log, std::string_view parameterName,
                                 int32_t parameterValue) {
    const std::string name(parameterName);
    // The platform gets a real number while the record keeps both forms: 5 is sent as 5 and kept
    // as "5" and 5.
    Send({std::string(log), name, std::to_string(parameterValue), parameterValue}, {{name, parameterValue}});
}
