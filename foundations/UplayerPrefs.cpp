/*
 * Puts typed access in front of two stores: ints, floats and strings go to ZPlayerPrefs, and
 * doubles go straight to engine::Preferences. Awake must run before the enciphered calls, because
 * it hands over the strings the cipher works with. It then looks for a marker key and, if that is
 * absent, copies old values across by their declared type.
 */
#include "foundations/UplayerPrefs.h"

#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "engine/storage/Preferences.h"
#include "foundations/ENUM_eventPrefsKeys.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/PrefsCipherSettings.h"
#include "foundations/PrefsNumberText.h"
#include "foundations/ZPlayerPrefs.h"

UplayerPrefs* UplayerPrefs::ins = nullptr;

namespace {
engine::StaticReset reset([] { UplayerPrefs::ins = nullptr; });
}  // namespace

void UplayerPrefs::Awake() {
    // A duplicate leaves before it can initialise the cipher or start a migration a second time.
    if (ins && ins != this) {
        engine::GameObject::Destroy(&gameObject());
        return;
    }
    const PrefsCipherStrings strings = PrefsCipherSettings::Startup();
    // Has to come before the marker test, which already looks up a key in the enciphered store.
    ZPlayerPrefs::Initialize(strings.passwordOld, strings.salt, strings.passwordNew);
    if (!ZPlayerPrefs::HasKey(ToString(ENUM_prefsKeys::IsUsingNewEncryption))) MigrateFormerFormat();
    ins = this;
}

void UplayerPrefs::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

// Rewrites every catalogue value found in the former format; the former entries stay, and
// nothing is saved here: the marker and the values reach the file with the next save.
void UplayerPrefs::MigrateFormerFormat() {
    // The cast from the index requires the catalogue enums to run from 0 without gaps up to their
    // counts.
    for (int i = 0; i < kPrefsKeysCount; ++i) {
        const auto key = static_cast<ENUM_prefsKeys>(i);
        MigrateKey(ToString(key), GetTypeAttribute(key)->type);
    }
    for (int i = 0; i < kEventPrefsKeysCount; ++i) {
        const auto key = static_cast<ENUM_eventPrefsKeys>(i);
        MigrateKey(ToString(key), GetTypeAttribute(key)->type);
    }
    // Set after both loops, so the marker stands only once every catalogue key has been visited.
    ZPlayerPrefs::SetInt(ToString(ENUM_prefsKeys::IsUsingNewEncryption), 1);
}

// The declared type selects the matching pair of old reader and new writer. A "double" key matches
// no branch and is left alone, as doubles are not held in the enciphered store.
void UplayerPrefs::MigrateKey(const std::string& name, std::string_view type) {
    if (!ZPlayerPrefs::HasKey_old(name)) return;
    if (type == "int") {
        ZPlayerPrefs::SetInt(name, ZPlayerPrefs::GetInt_old(name, 0));
    } else if (type == "string") {
        ZPlayerPrefs::SetString(name, ZPlayerPrefs::GetString_old(name));
    } else if (type == "float") {
        ZPlayerPrefs::SetFloat(name, ZPlayerPrefs::GetFloat_old(name, 0));
    }
}

int UplayerPrefs::GetInt(std::string_view key, int defaultNumber) {
    // Testing for the key first keeps an absent value apart from an unreadable one; the 0 below
    // serves only the second case.
    if (!HasKey(key)) return defaultNumber;
    return ZPlayerPrefs::GetInt(key, 0);
}

void UplayerPrefs::SetInt(std::string_view key, int value) {
    ZPlayerPrefs::SetInt(key, value);
    ZPlayerPrefs::Save();
}

float UplayerPrefs::GetFloat(std::string_view key, float defaultFloat) {
    if (!HasKey(key)) return defaultFloat;
    return ZPlayerPrefs::GetFloat(key, 0);
}

void UplayerPrefs::SetFloat(std::string_view key, float value) {
    ZPlayerPrefs::SetFloat(key, value);
    ZPlayerPrefs::Save();
}

std::string UplayerPrefs::GetString(std::string_view key, std::string_view defaultString) {
    if (!HasKey(key)) return std::string(defaultString);
    return ZPlayerPrefs::GetString(key);
}

void UplayerPrefs::SetString(std::string_view key, std::string_view value) {
    ZPlayerPrefs::SetString(key, value);
    ZPlayerPrefs::Save();
}

bool UplayerPrefs::HasKey(std::string_view key) {
    return ZPlayerPrefs::HasKey(key);
}

// Unlike the other getters, this returns the caller's default for unparsable text as well as for
// an absent key.
double UplayerPrefs::GetDouble(std::string_view key, double defaultValue) {
    const std::string text = engine::Preferences::GetString(key, PrefsNumberText::FormatDouble(defaultValue));
    return PrefsNumberText::ParseDouble(text).value_or(defaultValue);
}

void UplayerPrefs::SetDouble(std::string_view key, double value) {
    engine::Preferences::SetString(key, PrefsNumberText::FormatDouble(value));
}

// No Save follows here, unlike in the int, float and string setters.
void UplayerPrefs::DeleteByKey(std::string_view key) {
    ZPlayerPrefs::DeleteKey(key);
}

void UplayerPrefs::DeleteAll() {
    ZPlayerPrefs::DeleteAll();
}
