#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The device's language by its English name ("English", "German", ...), as a phone reports it.
// A desktop takes it from the process locale: LC_ALL, then LC_MESSAGES, then LANG, the first
// one set and not empty; "Unknown" for a locale without a language ("C", "POSIX") or one not
// in the table. Tests script it.
class SystemLanguage {
  public:
    static std::string Current();
    static void Script(std::optional<std::string> language);
    // The language name of a locale text such as "de_DE.UTF-8" or "fr".
    static std::string FromLocale(std::string_view locale);
};

}  // namespace platform
