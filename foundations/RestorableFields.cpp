/*
 * Decides which fields of an outside JSON copy may enter the store, and writes them. A table from
 * full store key to kind is built on first use; Check looks the name up through KindOf, then
 * converts and tests the JSON value according to that kind. The resulting Value goes to Write,
 * which picks the matching UplayerPrefs setter. Write tests nothing itself, so it relies on being
 * given a Value that Check returned for the same name.
 */
#include "foundations/RestorableFields.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>

#include "foundations/ENUM_eventPrefsKeys.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/PrefsKeyExtensions.h"
#include "foundations/UplayerPrefs.h"

namespace {

using Kind = RestorableFields::Kind;

// Members before the token that belong to this device and its session, not to the progress.
bool DeviceOwn(ENUM_prefsKeys key) {
    // A new device or session member that stands before Token and has a type attribute must be
    // added here, or a restore could overwrite it.
    switch (key) {
        case ENUM_prefsKeys::NakamaAuthToken:
        case ENUM_prefsKeys::NakamaRefreshToken:
        case ENUM_prefsKeys::uuid:
        case ENUM_prefsKeys::uuidnakama:
        case ENUM_prefsKeys::SignInChecker:
            return true;
        default:
            return false;
    }
}

// The transparent std::less<> lets KindOf search with a string_view without building a string.
std::map<std::string, Kind, std::less<>> BuildFields() {
    std::map<std::string, Kind, std::less<>> fields;
    // Relies on the members being numbered from 0 up to Token. Token and whatever follows it are
    // not reached, so a later member gets in only through the explicit entries below.
    for (int i = 0; i < static_cast<int>(ENUM_prefsKeys::Token); ++i) {
        const auto key = static_cast<ENUM_prefsKeys>(i);
        const auto type = GetTypeAttribute(key);
        if (DeviceOwn(key) || !type) continue;
        // A type name other than these three adds no entry, so Check refuses the field.
        if (type->type == "int")
            fields[ToString(key)] = Kind::Int;
        else if (type->type == "string")
            fields[ToString(key)] = Kind::Text;
        else if (type->type == "float")
            fields[ToString(key)] = Kind::Real;
    }
    using K = ENUM_prefsKeys;
    // These assignments set Int even if the loop above stored another kind for the same key.
    for (K key : {K::HasPurchasedUnlimitedSpeedBoost, K::HasPurchasedUnlimitedEarnings, K::HasSeenToturial})
        fields[ToString(key)] = Kind::Int;
    for (ENUM_eventPrefsKeys key :
         {ENUM_eventPrefsKeys::SpeedBoosterRemainingTime_e,
          ENUM_eventPrefsKeys::EarningBoosterRemainingTime_e, ENUM_eventPrefsKeys::SpeedBoosterSaveTime_e})
        fields[ToString(key)] = Kind::Int;
    for (int c = 0; c < 3; ++c)
        fields[PrefsKeyExtensions::ToKeyString(K::CharacterRewards, 1, c)] = Kind::Int;
    for (int s : {2, 3}) fields[PrefsKeyExtensions::ToKeyString(K::TotalRewards, s)] = Kind::Int;
    // The lookup compares whole keys, so each filled-in format needs its own entry: 4 values of s
    // times 15 of q make 60 Completed keys, plus one CurrentStoryLevel key for each s. Raising
    // either count in the game means raising it here too.
    for (int s = 0; s < 4; ++s) {
        for (int q = 0; q < 15; ++q) fields[PrefsKeyExtensions::ToKeyString(K::Completed, s, q)] = Kind::Int;
        fields[PrefsKeyExtensions::ToKeyString(K::CurrentStoryLevel, s)] = Kind::Int;
    }
    fields[PrefsKeyExtensions::ToKeyString(K::DemoSeen, 0)] = Kind::Int;
    return fields;
}

const std::map<std::string, Kind, std::less<>>& Fields() {
    // Built once, on the first call; the language makes this initialisation thread-safe.
    static const auto fields = BuildFields();
    return fields;
}

// Unlike RangedPrefs::WholeNumber, this refuses a number outside its range instead of clamping it,
// and it also takes booleans and numeral text.
std::optional<int> WholeNumber(const nlohmann::ordered_json& value) {
    constexpr double kMin = std::numeric_limits<int>::min();
    constexpr double kMax = std::numeric_limits<int>::max();
    if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
    // Must come before the signed test, which is true for unsigned values as well:
    // 18446744073709551615 read as int64_t would wrap to -1 and pass.
    if (value.is_number_unsigned()) {
        const auto v = value.get<uint64_t>();
        if (v > static_cast<uint64_t>(kMax)) return std::nullopt;
        return static_cast<int>(v);
    }
    if (value.is_number_integer()) {
        const auto v = value.get<int64_t>();
        if (v < kMin || v > kMax) return std::nullopt;
        return static_cast<int>(v);
    }
    if (value.is_number_float()) {
        // Rounded half to even, as the platform's converter does, once it is known to fit.
        const double v = std::nearbyint(value.get<double>());
        // In the default rounding mode 2.5 has become 2 and 3.5 has become 4. 2147483647.4 rounds
        // down to the int maximum and passes; 2147483647.5 rounds up past it and is refused.
        if (!std::isfinite(v) || v < kMin || v > kMax) return std::nullopt;
        return static_cast<int>(v);
    }
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        int v = 0;
        // from_chars skips no white space and takes no plus sign, so " 12" and "+12" are refused,
        // as is "12.0", where it stops at the point.
        auto [stop, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        if (text.empty() || ec != std::errc() || stop != text.data() + text.size()) return std::nullopt;
        return v;
    }
    return std::nullopt;
}

bool PlainText(std::string_view text) {
    // The unsigned type lets UTF-8 bytes from 0x80 up pass; as signed chars they would be negative
    // and count as control characters. Tabs and line breaks are refused.
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

}  // namespace

bool AcceptablePlayerName(std::string_view name) {
    // The 0x80 test limits names to ASCII whatever the locale says.
    auto alnum = [](unsigned char c) { return c < 0x80 && std::isalnum(c); };
    if (!name.empty() && name.size() <= 15 && std::all_of(name.begin(), name.end(), alnum)) return true;
    constexpr std::string_view kDefault = "Captain_";
    // The default name has 8 + 10 = 18 bytes and an underscore, so it can't pass the rule above.
    // "Captain_ab12cd34ef" is accepted; a capital in the last ten is not.
    if (name.size() != kDefault.size() + 10 || !name.starts_with(kDefault)) return false;
    return std::all_of(name.begin() + kDefault.size(), name.end(),
                       [](unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); });
}

std::optional<RestorableFields::Kind> RestorableFields::KindOf(std::string_view name) {
    const auto it = Fields().find(name);
    if (it == Fields().end()) return std::nullopt;
    return it->second;
}

std::optional<RestorableFields::Value> RestorableFields::Check(const std::string& name,
                                                               const nlohmann::ordered_json& value,
                                                               std::string& why) {
    // `why` is set on each refusal below and left untouched on success.
    const std::optional<Kind> kind = KindOf(name);
    if (!kind) {
        why = "no upload writes it";
        return std::nullopt;
    }
    Value checked;
    checked.kind = *kind;
    switch (*kind) {
        case Kind::Int: {
            const std::optional<int> whole = WholeNumber(value);
            if (!whole) {
                why = "not a whole number of the int range";
                return std::nullopt;
            }
            checked.whole = *whole;
            return checked;
        }
        case Kind::Real: {
            constexpr double kMax = std::numeric_limits<float>::max();
            // NAN marks whatever is not a number, so the one finite test below also refuses
            // booleans, null, arrays and objects.
            double v = value.is_number() ? value.get<double>() : NAN;
            if (value.is_string()) {
                const std::string& text = value.get_ref<const std::string&>();
                const auto [stop, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
                // The reset is needed because "1.5x" leaves 1.5 in v although the text was not
                // used up.
                if (ec != std::errc() || stop != text.data() + text.size()) v = NAN;
            }
            // Checked before the cast to float: 1e39 is finite as a double but beyond the float
            // range.
            if (!std::isfinite(v) || v < -kMax || v > kMax) {
                why = "not a finite number of the float range";
                return std::nullopt;
            }
            checked.real = static_cast<float>(v);
            return checked;
        }
        case Kind::Text: {
            // A number is accepted for a text field and stored as its JSON text, so 12 becomes
            // "12".
            if (value.is_string())
                checked.text = value.get<std::string>();
            else if (value.is_number())
                checked.text = value.dump();
            else {
                why = std::string("a ") + value.type_name() + ", not text";
                return std::nullopt;
            }
            // The limit counts bytes, not characters; exactly kMaxTextBytes still passes.
            if (checked.text.size() > kMaxTextBytes || !PlainText(checked.text)) {
                why = "text too long or holding control characters";
                return std::nullopt;
            }
            if (name == ToString(ENUM_prefsKeys::userName) && !AcceptablePlayerName(checked.text)) {
                why = "not a name the rename window accepts";
                return std::nullopt;
            }
            return checked;
        }
    }
    return std::nullopt;
}

void RestorableFields::Write(const std::string& name, const Value& value) {
    // Reads just the member that belongs to `kind`; Check leaves the others at their defaults.
    switch (value.kind) {
        case Kind::Int:
            UplayerPrefs::SetInt(name, value.whole);
            break;
        case Kind::Text:
            UplayerPrefs::SetString(name, value.text);
            break;
        case Kind::Real:
            UplayerPrefs::SetFloat(name, value.real);
            break;
    }
}
