#pragma once

#include <string_view>

// Legacy debug switch. Log writes nothing on purpose: its lines were never meant to ship.
class HDebug {
  public:
    static inline bool IsShowLog = true;

    static void Log(std::string_view ClassName, std::string_view text);
};
