/*
 * Holds numbers from the store, from JSON or from memory to a permitted range. Int and both Clamp
 * overloads move an outside value to the nearer end and log it through ReportClamped, whereas
 * WholeNumber clamps without logging. Ranges must have min no greater than max.
 */
#include "foundations/RangedPrefs.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "foundations/PrefsNumberText.h"
#include "foundations/UplayerPrefs.h"

namespace {

// Keeps a long stored text from filling the log: after 40 bytes it is cut and "..." is added.
std::string Shown(std::string text) {
    constexpr size_t kShown = 40;
    if (text.size() > kShown) text = text.substr(0, kShown) + "...";
    return text;
}

std::string NumberText(double value) {
    return PrefsNumberText::FormatDouble(value);
}

}  // namespace

void RangedPrefs::ReportClamped(std::string_view what, const std::string& value, const std::string& clamped) {
    engine::Debug::LogWarning(std::string(what) + " " + Shown(value) + " is out of range; clamped to " +
                              clamped);
}

int RangedPrefs::Int(std::string_view key, int absent, int min, int max) {
    if (!UplayerPrefs::HasKey(key)) return absent;
    const std::string text = UplayerPrefs::GetString(key, "");
    const std::string what = "Saved value under " + std::string(key);
    // Parsing as a double keeps numbers beyond int readable: in a range of 0 to 100, "3000000000"
    // becomes 100 instead of failing as text. Each int is exact in a double, so values in range
    // lose nothing.
    const std::optional<double> number = PrefsNumberText::ParseDouble(text);
    if (!number || !std::isfinite(*number) || std::trunc(*number) != *number) {
        // Unreadable text counts as 0 held to the range, not as `absent`: a range of 1 to 50 gives
        // 1.
        const int read = std::clamp(0, min, max);
        engine::Debug::LogWarning(what + " \"" + Shown(text) + "\" is not a whole number; read as " +
                                  std::to_string(read));
        return read;
    }
    if (*number >= min && *number <= max) return static_cast<int>(*number);
    const int clamped = *number < min ? min : max;
    ReportClamped(what, text, std::to_string(clamped));
    return clamped;
}

double RangedPrefs::Clamp(double value, double min, double max, std::string_view what) {
    if (value >= min && value <= max) return value;
    // NaN fails both comparisons above and is sent to min; positive infinity goes to max.
    const double clamped = std::isnan(value) || value < min ? min : max;
    ReportClamped(what, NumberText(value), NumberText(clamped));
    return clamped;
}

int RangedPrefs::Clamp(long long value, int min, int max, std::string_view what) {
    if (value >= min && value <= max) return static_cast<int>(value);
    const int clamped = value < min ? min : max;
    ReportClamped(what, std::to_string(value), std::to_string(clamped));
    return clamped;
}

std::optional<long long> RangedPrefs::WholeNumber(const nlohmann::json& value) {
    // Slightly below the long long maximum, which as a double would round up to 2^63 and no longer
    // fit when cast back.
    constexpr double kLongMax = 9.2e18;
    // Tested first because is_number_integer is also true for unsigned values, and a huge one
    // would wrap when read as signed.
    if (value.is_number_unsigned()) {
        const auto number = value.get<unsigned long long>();
        return number > static_cast<unsigned long long>(std::numeric_limits<long long>::max())
                   ? std::numeric_limits<long long>::max()
                   : static_cast<long long>(number);
    }
    if (value.is_number_integer()) return value.get<long long>();
    if (!value.is_number_float()) return std::nullopt;
    const double number = value.get<double>();
    if (!std::isfinite(number) || std::trunc(number) != number) return std::nullopt;
    return static_cast<long long>(std::clamp(number, -kLongMax, kLongMax));
}
