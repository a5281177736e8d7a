/*
 * Turns a catalogue member into the text key used in the store. GetAttr looks up the member's
 * format, ToKeyString falls back to the bare name when there is none, and Format fills the
 * numbered placeholders in one pass from left to right.
 */
#include "foundations/PrefsKeyExtensions.h"

#include "engine/core/Debug.h"

namespace {

// Composite formatting of "{n}" placeholders; "{{" and "}}" stand for single braces.
std::string Format(std::string_view format, const std::vector<std::string>& args, std::string_view name) {
    std::string out;
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        // Doubled braces are tested before placeholders, so "{{0}}" becomes "{0}" and takes no
        // argument.
        if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
            out += c;
            ++i;
            continue;
        }
        const size_t close = c == '{' ? format.find('}', i) : std::string_view::npos;
        if (close == std::string_view::npos) {
            out += c;
            continue;
        }
        const std::string_view field = format.substr(i, close - i + 1);
        // The text between the braces must begin with a number; std::stoul throws on "{}" or
        // "{x}".
        const size_t index = std::stoul(std::string(field.substr(1, field.size() - 2)));
        if (index < args.size()) {
            out += args[index];
        } else {
            engine::Debug::LogError("Preference key " + std::string(name) +
                                    " needs more arguments for its format");
            // The unfilled placeholder stays in the key, so "a_{1}" with one argument remains
            // "a_{1}".
            out += field;
        }
        i = close;
    }
    return out;
}

}  // namespace

std::optional<UplayerPrefs::PrefKeyAttribute> PrefsKeyExtensions::GetAttr(ENUM_prefsKeys key) {
    const PrefsKeyEntry* entry = FindPrefsKeyEntry(key);
    if (!entry || entry->format.empty()) return std::nullopt;
    return UplayerPrefs::PrefKeyAttribute(entry->format);
}

std::string PrefsKeyExtensions::ToKeyString(ENUM_prefsKeys key, const std::vector<std::string>& args) {
    const auto attribute = GetAttr(key);
    if (!attribute) return ToString(key);
    return Format(attribute->Format(), args, ToString(key));
}
