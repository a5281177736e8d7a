#pragma once

#include <climits>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

// Numbers of the store read with the range the game can hold. A saved value is outside input:
// a number beyond its range would overflow the next increment, run a loop for billions of steps
// or pass hundreds of levels at once. Such a value is logged once and clamped into its range.
class RangedPrefs {
  public:
    // The int under `key`; `absent` when the key is absent. As the facade has it, text that does
    // not read as a number reads 0. A whole number outside [min, max], also one beyond the int
    // range, is logged and clamped.
    static int Int(std::string_view key, int absent, int min, int max);

    // `value` held to [min, max]; a value outside is logged under `what`.
    static double Clamp(double value, double min, double max, std::string_view what);
    static int Clamp(long long value, int min, int max, std::string_view what);

    // A JSON whole number (or a real one with no fraction) as a long long, clamped to the long long
    // range; none for anything else.
    static std::optional<long long> WholeNumber(const nlohmann::json& value);

    // Counters stop at the top of their range instead of wrapping.
    static int Increment(int value) { return value < INT_MAX ? value + 1 : value; }

  private:
    static void ReportClamped(std::string_view what, const std::string& value, const std::string& clamped);
};
