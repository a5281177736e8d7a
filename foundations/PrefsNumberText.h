#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Number texts of the preferences store, in the invariant culture: ints as decimal digits,
// floats and doubles in their shortest round-trip form ("0.1", "1.5E+09", "NaN", "Infinity").
// Parsing allows surrounding white space and a leading sign and must consume the whole text.
class PrefsNumberText {
  public:
    static std::string FormatInt(int value);
    // Second counts kept under "int" keys: the same digits as an int while they fit in one.
    static std::string FormatInt64(int64_t value);
    static std::string FormatFloat(float value);
    static std::string FormatDouble(double value);

    static std::optional<int> ParseInt(std::string_view text);
    static std::optional<int64_t> ParseInt64(std::string_view text);
    static std::optional<float> ParseFloat(std::string_view text);
    static std::optional<double> ParseDouble(std::string_view text);
};
