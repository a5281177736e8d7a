#pragma once

#include <string>
#include <string_view>
#include <vector>

class FirebaseAnalytics {
  public:
    struct LoggedEvent {
        std::string name;
        std::string parameterName;
        std::string parameterValue;
    };

    static inline std::vector<LoggedEvent> loggedEvents;

    static void LogEvent(std::string_view name);
    static void LogEvent(std::string_view name, std::string_view parameterName,
                         std::string_view parameterValue);
    static void LogEvent(std::string_view name, std::string_view parameterName, double parameterValue);
};
