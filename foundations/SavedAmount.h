#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Saved numbers of the economy. Amounts are kept as whole-number text ("F0"); "-1" and an absent
// key both mean "never saved". A saved text that does not read as a finite number is logged and
// treated as never saved, so each loader falls back to its own default for that value only; an
// amount below 0 (none is ever saved) is logged and read as 0.
class SavedAmount {
  public:
    // Rounded half away from zero, no separators: 1234.5 -> "1235".
    static std::string ToText(double amount);
    static void Write(std::string_view key, double amount);
    static std::optional<double> Read(std::string_view key);
    static std::optional<int> ReadInt(std::string_view key);
    // A second count, which passes an int's range after 2038 (Unix) or 2078 (the game epoch).
    static std::optional<int64_t> ReadInt64(std::string_view key);
};
