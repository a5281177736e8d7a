/*
 * Gives the device's language as an English name, from the process locale or from a scripted
 * value. Without a scripted value, Current takes the first non-empty locale variable and
 * FromLocale cuts it to a language code and looks that up in a fixed table. The scripted value is
 * shared by the whole process and stays until it is replaced or reset.
 */
#include "platform/SystemLanguage.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <utility>

#include "engine/core/Statics.h"

namespace platform {
namespace {
std::optional<std::string> scripted;
engine::StaticReset reset([] { scripted.reset(); });

// Lookups compare against a lower-cased code, so a new entry needs a lower-case key.
constexpr std::array<std::pair<std::string_view, std::string_view>, 40> kLanguages = {{
    {"af", "Afrikaans"},  {"ar", "Arabic"},     {"eu", "Basque"},     {"be", "Belarusian"},
    {"bg", "Bulgarian"},  {"ca", "Catalan"},    {"zh", "Chinese"},    {"cs", "Czech"},
    {"da", "Danish"},     {"nl", "Dutch"},      {"en", "English"},    {"et", "Estonian"},
    {"fo", "Faroese"},    {"fi", "Finnish"},    {"fr", "French"},     {"de", "German"},
    {"el", "Greek"},      {"he", "Hebrew"},     {"hu", "Hungarian"},  {"is", "Icelandic"},
    {"id", "Indonesian"}, {"it", "Italian"},    {"ja", "Japanese"},   {"ko", "Korean"},
    {"lv", "Latvian"},    {"lt", "Lithuanian"}, {"nb", "Norwegian"},  {"pl", "Polish"},
    {"pt", "Portuguese"}, {"ro", "Romanian"},   {"ru", "Russian"},    {"sk", "Slovak"},
    {"sl", "Slovenian"},  {"es", "Spanish"},    {"sv", "Swedish"},    {"th", "Thai"},
    {"tr", "Turkish"},    {"uk", "Ukrainian"},  {"vi", "Vietnamese"}, {"hr", "SerboCroatian"},
}};

const char* LocaleVariable() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) return value;
    }
    return "";
}
}  // namespace

std::string SystemLanguage::FromLocale(std::string_view locale) {
    const size_t end = locale.find_first_of("_.@-");
    std::string code(locale.substr(0, end));
    // The unsigned char parameter matters: std::tolower is undefined for the negative values a
    // plain char can hold.
    std::ranges::transform(code, code.begin(), [](unsigned char c) { return std::tolower(c); });
    // Folds related codes onto one table row: "nn_NO.UTF-8" is cut to "nn", becomes "nb" and gives
    // "Norwegian".
    if (code == "no" || code == "nn") code = "nb";
    if (code == "sr" || code == "bs") code = "hr";
    for (const auto& [iso, name] : kLanguages)
        if (iso == code) return std::string(name);
    return "Unknown";
}

std::string SystemLanguage::Current() {
    if (scripted) return *scripted;
    return FromLocale(LocaleVariable());
}

void SystemLanguage::Script(std::optional<std::string> language) {
    scripted = std::move(language);
}

}  // namespace platform
