#pragma once

#include <optional>
#include <string>

// The three strings of the preferences cipher.
struct PrefsCipherStrings {
    std::string passwordOld;  // former format: PBKDF2 password
    std::string salt;         // former format: PBKDF2 salt and IV source
    std::string passwordNew;  // current format: its first 16 bytes are the XXTEA key
};

// Where the cipher strings come from. The built-in values are build settings kept in one
// source file; each start-up string can be replaced by an environment variable
// (HANGAR_PREFS_PASSWORD_OLD, HANGAR_PREFS_SALT, HANGAR_PREFS_PASSWORD_NEW) or by SetStartup.
// Replacing them makes values stored under the previous strings unreadable. Never log them.
class PrefsCipherSettings {
  public:
    static constexpr size_t kMinPasswordNewBytes = 16;
    static constexpr size_t kMinSaltBytes = 8;

    // What ZPlayerPrefs holds before it is initialised.
    static PrefsCipherStrings ClassDefaults();
    // What UplayerPrefs initialises ZPlayerPrefs with.
    static PrefsCipherStrings Startup();
    // Replaces the start-up strings for this process (none: back to built-in and environment).
    static void SetStartup(std::optional<PrefsCipherStrings> strings);
};
