/*
 * Decides from a key's name alone whether its value may be logged: the key is lowercased and
 * searched for four fragments, and Shown masks the value on a match.
 */
#include "foundations/SecretKeys.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {
constexpr std::array<std::string_view, 4> kSecretParts{"token", "email", "receipt", "recipt"};
// Holds a day number, not a token.
constexpr std::string_view kTokenDay = "tokenexptime";

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}
}  // namespace

bool SecretKeys::IsSecret(std::string_view key) {
    std::string lower = Lower(key);
    // The exemption needs the whole name: "TokenExpTime" passes, while "TokenExpTime2" still
    // contains "token" and stays secret.
    if (lower == kTokenDay) return false;
    return std::any_of(kSecretParts.begin(), kSecretParts.end(),
                       [&](std::string_view part) { return lower.find(part) != std::string::npos; });
}

std::string SecretKeys::Shown(std::string_view key, std::string_view value) {
    return IsSecret(key) ? "<redacted>" : std::string(value);
}
