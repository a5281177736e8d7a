#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The one way the game logs analytics events: each is handed unchanged to the analytics
// platform once CrashlyticsInit::isAvailable is set, and dropped before.
class FirebaseAnalytics {
  public:
    struct LoggedEvent {
        std::string name;
        std::string parameterName;
        // The integer form's value as decimal text.
        std::string parameterValue;
        std::optional<int32_t> intValue;
        // Handed to the platform; false: dropped before readiness.
        bool sent = false;
    };

    // The latest events the game asked to log, sent or dropped, for the features' tests.
    static inline std::vector<LoggedEvent> loggedEvents;

    static void LogEvent(std::string_view log);
    static void LogEvent(std::string_view log, std::string_view parameterName,
                         std::string_view parameterValue);
    static void LogEvent(std::string_view log, std::string_view parameterName, int32_t parameterValue);
    // Disambiguates a text literal from the integer form.
    static void LogEvent(std::string_view log, std::string_view parameterName, const char* parameterValue) {
        LogEvent(log, parameterName, std::string_view(parameterValue));
    }
};
