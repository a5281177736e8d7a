/*
 * Stores amounts as whole-number text and reads them back. Write passes a double through ToText;
 * Read parses the text and takes -1 to mean that nothing is saved. ReadInt and ReadInt64 ask
 * HasKey instead, so for them -1 is an ordinary value.
 */
#include "foundations/SavedAmount.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/Debug.h"
#include "foundations/PrefsNumberText.h"
#include "foundations/UplayerPrefs.h"

namespace {

void ReportUnreadable(std::string_view key, const std::string& text) {
    constexpr size_t kShown = 40;
    engine::Debug::LogWarning("Saved value under " + std::string(key) + " is not a number (\"" +
                              text.substr(0, kShown) + "\"); using its default");
}

}  // namespace

std::string SavedAmount::ToText(double amount) {
    // NaN and infinity are replaced first, so the text is always digits that Read can parse.
    if (std::isnan(amount)) amount = 0;
    if (std::isinf(amount)) amount = std::copysign(std::numeric_limits<double>::max(), amount);
    const double whole = std::round(amount);
    // The largest double prints as 309 digits, which leaves room for a sign and the terminator.
    char buffer[400];
    // -0.3 rounds to negative zero, which would print as "-0"; the test turns it into "0".
    std::snprintf(buffer, sizeof buffer, "%.0f", whole == 0 ? 0.0 : whole);
    return buffer;
}

void SavedAmount::Write(std::string_view key, double amount) {
    UplayerPrefs::SetString(key, ToText(amount));
}

std::optional<double> SavedAmount::Read(std::string_view key) {
    const std::string text = UplayerPrefs::GetString(key, "-1");
    const std::optional<double> value = PrefsNumberText::ParseDouble(text);
    if (!value || !std::isfinite(*value)) {
        ReportUnreadable(key, text);
        return std::nullopt;
    }
    if (*value == -1) return std::nullopt;
    // Exactly -1 has already returned none, so -5 reads as 0 but -1 does not.
    if (*value < 0) {
        engine::Debug::LogWarning("Saved amount under " + std::string(key) + " (" + text.substr(0, 40) +
                                  ") is below 0; read as 0");
        return 0.0;
    }
    return value;
}

std::optional<int> SavedAmount::ReadInt(std::string_view key) {
    if (!UplayerPrefs::HasKey(key)) return std::nullopt;
    const std::string text = UplayerPrefs::GetString(key, "");
    const std::optional<int> value = PrefsNumberText::ParseInt(text);
    // Overflow counts as unreadable: "3000000000" is reported here, while ReadInt64 returns it.
    if (!value) ReportUnreadable(key, text);
    return value;
}

std::optional<int64_t> SavedAmount::ReadInt64(std::string_view key) {
    if (!UplayerPrefs::HasKey(key)) return std::nullopt;
    const std::string text = UplayerPrefs::GetString(key, "");
    const std::optional<int64_t> value = PrefsNumberText::ParseInt64(text);
    if (!value) ReportUnreadable(key, text);
    return value;
}
