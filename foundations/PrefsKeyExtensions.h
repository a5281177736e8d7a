/*
 * Lets callers read, write, test and delete preferences by catalogue member plus loose arguments.
 * The templates turn the arguments into text with ArgText, build the key with ToKeyString and pass
 * it on to UplayerPrefs. A value is found again only if the reader gives arguments that produce
 * the same key as the writer's.
 */
#pragma once

#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundations/ENUM_prefsKeys.h"
#include "foundations/UplayerPrefs.h"

// Preference operations on a catalogue member whose key may carry a format: the member's
// format filled with the arguments, or its bare name when it has none.
class PrefsKeyExtensions {
  public:
    static std::optional<UplayerPrefs::PrefKeyAttribute> GetAttr(ENUM_prefsKeys key);
    static std::string ToKeyString(ENUM_prefsKeys key, const std::vector<std::string>& args);

    template <class... Args>
    static std::string ToKeyString(ENUM_prefsKeys key, const Args&... args) {
        // The call with a ready-made vector picks the non-template overload, which wins over an
        // equally good template, so this does not call itself.
        return ToKeyString(key, std::vector<std::string>{ArgText(args)...});
    }
    template <class... Args>
    static bool HasKey(ENUM_prefsKeys key, const Args&... args) {
        return UplayerPrefs::HasKey(ToKeyString(key, args...));
    }
    // The default comes before the key arguments: GetInt(key, 0, 2, 5) has default 0 and fills the
    // format with 2 and 5.
    template <class... Args>
    static int GetInt(ENUM_prefsKeys key, int defaultValue, const Args&... args) {
        return UplayerPrefs::GetInt(ToKeyString(key, args...), defaultValue);
    }
    template <class... Args>
    static void SetInt(ENUM_prefsKeys key, int value, const Args&... args) {
        UplayerPrefs::SetInt(ToKeyString(key, args...), value);
    }
    template <class... Args>
    static std::string GetString(ENUM_prefsKeys key, std::string_view defaultValue, const Args&... args) {
        return UplayerPrefs::GetString(ToKeyString(key, args...), defaultValue);
    }
    template <class... Args>
    static void SetString(ENUM_prefsKeys key, std::string_view value, const Args&... args) {
        UplayerPrefs::SetString(ToKeyString(key, args...), value);
    }
    template <class... Args>
    static void Delete(ENUM_prefsKeys key, const Args&... args) {
        UplayerPrefs::DeleteByKey(ToKeyString(key, args...));
    }

  private:
    // Takes bool and char too, as numbers: true becomes "1". A floating-point argument matches
    // neither overload and does not compile.
    template <std::integral T>
    static std::string ArgText(T value) {
        return std::to_string(value);
    }
    static std::string ArgText(std::string_view value) { return std::string(value); }
};
