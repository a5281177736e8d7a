/*
 * Stores and reads preference entries whose names and values are both enciphered. A lookup
 * enciphers the key, asks the platform preferences for that name and deciphers the text it gets;
 * numbers travel the same path as text. The methods ending in _old follow a parallel path with the
 * former cipher, its own password and the salt, and they only read. All of them share the static
 * passwords, salt and useSecure switch, so these must match the values in force when an entry was
 * written, or its name is not found.
 */
#include "foundations/ZPlayerPrefs.h"

#include <exception>
#include <map>

#include "engine/core/Debug.h"
#include "engine/core/Statics.h"
#include "engine/storage/Preferences.h"
#include "foundations/Base64.h"
#include "foundations/FormerPrefsCipher.h"
#include "foundations/PrefsCipherSettings.h"
#include "foundations/PrefsNumberText.h"
#include "foundations/XXTEA.h"

bool ZPlayerPrefs::useSecure = true;
std::string ZPlayerPrefs::strPassword_old = PrefsCipherSettings::ClassDefaults().passwordOld;
std::string ZPlayerPrefs::strPassword_new = PrefsCipherSettings::ClassDefaults().passwordNew;
std::string ZPlayerPrefs::strSalt = PrefsCipherSettings::ClassDefaults().salt;

namespace {

// Puts back the same values as the initialisers above. The cache in StoredKey is left out because
// it compares its password with the current one on each use.
engine::StaticReset reset([] {
    const PrefsCipherStrings defaults = PrefsCipherSettings::ClassDefaults();
    ZPlayerPrefs::useSecure = true;
    ZPlayerPrefs::strPassword_old = defaults.passwordOld;
    ZPlayerPrefs::strPassword_new = defaults.passwordNew;
    ZPlayerPrefs::strSalt = defaults.salt;
});

// A view without a copy: the text must outlive the cipher call that reads it.
std::span<const uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

std::string Text(const std::vector<uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

// Runs a cipher step; on failure logs the warning and hands back the input unchanged.
template <class Step>
std::string Guarded(std::string_view input, std::string_view warning, Step step) {
    // With the switch off the step is not run at all, so keys and values pass through as plain
    // text in both the current and the former format.
    if (!ZPlayerPrefs::useSecure) return std::string(input);
    try {
        return step();
    } catch (const std::exception& e) {
        engine::Debug::LogWarning(std::string(warning) + e.what());
        return std::string(input);
    }
}

// Entry keys are few and enciphered on every read and write, so their stored forms are kept
// under the password they were made with. Only successful encipherings are kept: a failure warns
// each time, as it does uncached. The reference holds until the next call.
const std::string& StoredKey(std::string_view key) {
    static std::string password;
    static std::map<std::string, std::string, std::less<>> stored;
    static std::string uncached;
    const std::string& current = ZPlayerPrefs::strPassword_new;
    // These two cases bypass the cache because Encrypt would hand back the plain key. Kept in the
    // map, that plain form would still be returned after useSecure is switched on again, since the
    // password would not have changed.
    if (!ZPlayerPrefs::useSecure || current.size() < XXTEA::kKeyBytes) {
        uncached = ZPlayerPrefs::Encrypt(key, current);
        return uncached;
    }
    constexpr size_t kMostKept = 4096;
    // A new password makes each stored form wrong, so the whole map goes. The same clearing bounds
    // its size: a call that finds 4096 entries empties the map before looking up its key.
    if (password != current || stored.size() >= kMostKept) {
        stored.clear();
        password = current;
    }
    // The transparent comparator lets the lookup take the view directly; a string is built and the
    // key enciphered only on a miss.
    auto it = stored.find(key);
    if (it == stored.end()) it = stored.emplace(std::string(key), ZPlayerPrefs::Encrypt(key, current)).first;
    return it->second;
}

}  // namespace

// Takes effect from the next call. Entries written under another new password stay in the store
// but are looked up under different names. The salt matters only to the _old methods.
void ZPlayerPrefs::Initialize(std::string_view oldPassword, std::string_view newSalt,
                              std::string_view newPassword) {
    strPassword_old = oldPassword;
    strSalt = newSalt;
    strPassword_new = newPassword;
}

std::string ZPlayerPrefs::Encrypt(std::string_view strPlain, std::string_view password) {
    return Guarded(strPlain, "Encrypt Exception: ", [&] {
        return Base64::Encode(XXTEA::Encrypt(Bytes(strPlain), Bytes(password)));
    });
}

std::string ZPlayerPrefs::Decrypt(std::string_view strEncript, std::string_view password) {
    // Malformed Base64 that throws, a short password and a bad length word all end in the same
    // way: a warning, and the stored text returned as it was.
    return Guarded(strEncript, "Decrypt Exception: ", [&] {
        return Text(XXTEA::Decrypt(Base64::Decode(strEncript), Bytes(password)));
    });
}

bool ZPlayerPrefs::HasKey(std::string_view key) {
    return engine::Preferences::HasKey(StoredKey(key));
}

std::string ZPlayerPrefs::GetRowString(std::string_view key) {
    return engine::Preferences::GetString(StoredKey(key));
}

std::string ZPlayerPrefs::GetRowString(std::string_view key, std::string_view defaultValue) {
    // The default is enciphered too, so GetString can decipher the result without knowing whether
    // it came from the store or from the default.
    return engine::Preferences::GetString(StoredKey(key), Encrypt(defaultValue, strPassword_new));
}

std::string ZPlayerPrefs::GetString(std::string_view key) {
    return Decrypt(GetRowString(key), strPassword_new);
}

std::string ZPlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Decrypt(GetRowString(key, defaultValue), strPassword_new);
}

int ZPlayerPrefs::GetInt(std::string_view key, int defaultValue, bool /*isDecrypt*/) {
    // Text that does not parse as a number gives defaultValue, which also covers most text that
    // Decrypt had to hand back undeciphered.
    return PrefsNumberText::ParseInt(GetString(key)).value_or(defaultValue);
}

float ZPlayerPrefs::GetFloat(std::string_view key, float defaultValue, bool /*isDecrypt*/) {
    return PrefsNumberText::ParseFloat(GetString(key)).value_or(defaultValue);
}

void ZPlayerPrefs::SetString(std::string_view key, std::string_view value) {
    // Encrypt does not touch StoredKey's cache, so the returned reference stays valid whichever
    // argument is evaluated first.
    engine::Preferences::SetString(StoredKey(key), Encrypt(value, strPassword_new));
}

void ZPlayerPrefs::SetInt(std::string_view key, int value) {
    SetString(key, PrefsNumberText::FormatInt(value));
}

void ZPlayerPrefs::SetFloat(std::string_view key, float value) {
    SetString(key, PrefsNumberText::FormatFloat(value));
}

void ZPlayerPrefs::Save() {
    engine::Preferences::Save();
}

void ZPlayerPrefs::DeleteKey(std::string_view key) {
    engine::Preferences::DeleteKey(StoredKey(key));
}

void ZPlayerPrefs::DeleteAll() {
    engine::Preferences::DeleteAll();
}

std::string ZPlayerPrefs::Encrypt_old(std::string_view strPlain, std::string_view password) {
    return Guarded(strPlain, "Encrypt Exception: ", [&] {
        return Base64::Encode(FormerPrefsCipher::Encrypt(Bytes(strPlain), Bytes(password), GetIV()));
    });
}

std::string ZPlayerPrefs::Decrypt_old(std::string_view strEncript, std::string_view password) {
    // An empty text returns before the cipher is tried, so it causes no warning.
    if (strEncript.empty()) return {};
    return Guarded(strEncript, "Decrypt Exception: ", [&] {
        return Text(FormerPrefsCipher::Decrypt(Base64::Decode(strEncript), Bytes(password), strSalt.size()));
    });
}

std::vector<uint8_t> ZPlayerPrefs::GetIV() {
    return {strSalt.begin(), strSalt.end()};
}

bool ZPlayerPrefs::HasKey_old(std::string_view key) {
    // The name is enciphered afresh on each lookup, without a cache. It matches a stored entry
    // only when strPassword_old and strSalt are those it was written with.
    return engine::Preferences::HasKey(Encrypt_old(key, strPassword_old));
}

std::string ZPlayerPrefs::GetRowString_old(std::string_view key) {
    return engine::Preferences::GetString(Encrypt_old(key, strPassword_old));
}

std::string ZPlayerPrefs::GetRowString_old(std::string_view key, std::string_view defaultValue) {
    return engine::Preferences::GetString(Encrypt_old(key, strPassword_old),
                                          Encrypt_old(defaultValue, strPassword_old));
}

std::string ZPlayerPrefs::GetString_old(std::string_view key) {
    return Decrypt_old(GetRowString_old(key), strPassword_old);
}

std::string ZPlayerPrefs::GetString_old(std::string_view key, std::string_view defaultValue) {
    return Decrypt_old(GetRowString_old(key, defaultValue), strPassword_old);
}

int ZPlayerPrefs::GetInt_old(std::string_view key, int defaultValue, bool /*isDecrypt*/) {
    return PrefsNumberText::ParseInt(GetString_old(key)).value_or(defaultValue);
}

float ZPlayerPrefs::GetFloat_old(std::string_view key, float defaultValue, bool /*isDecrypt*/) {
    return PrefsNumberText::ParseFloat(GetString_old(key)).value_or(defaultValue);
}
