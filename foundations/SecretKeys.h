#pragma once

#include <string>
#include <string_view>

// Preference keys whose values must never reach a log: the API token, the game-server and
// sign-in tokens, e-mail addresses and store receipts.
class SecretKeys {
  public:
    static bool IsSecret(std::string_view key);
    // The value as a log may show it: "<redacted>" for a secret key.
    static std::string Shown(std::string_view key, std::string_view value);
};
