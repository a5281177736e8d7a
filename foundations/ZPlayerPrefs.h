#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The enciphered layer over the platform preferences: the key and the value of every entry are
// stored as Base64 of XXTEA under strPassword_new. Entries of the former format (DES with a
// PBKDF2 key) can still be read. Cipher failures never reach the caller: they are logged as
// warnings and the text is used as it is.
class ZPlayerPrefs {
  public:
    static bool useSecure;
    static constexpr int Iterations = 555;
    static std::string strPassword_old;
    static std::string strPassword_new;
    static std::string strSalt;

    static void Initialize(std::string_view oldPassword, std::string_view newSalt,
                           std::string_view newPassword);

    static std::string Encrypt(std::string_view strPlain, std::string_view password);
    static std::string Decrypt(std::string_view strEncript, std::string_view password);

    static bool HasKey(std::string_view key);
    static std::string GetRowString(std::string_view key);
    static std::string GetRowString(std::string_view key, std::string_view defaultValue);
    static std::string GetString(std::string_view key);
    static std::string GetString(std::string_view key, std::string_view defaultValue);
    static int GetInt(std::string_view key, int defaultValue, bool isDecrypt = true);
    static float GetFloat(std::string_view key, float defaultValue, bool isDecrypt = true);
    static void SetString(std::string_view key, std::string_view value);
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void Save();
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    static std::string Encrypt_old(std::string_view strPlain, std::string_view password);
    static std::string Decrypt_old(std::string_view strEncript, std::string_view password);
    static std::vector<uint8_t> GetIV();
    static bool HasKey_old(std::string_view key);
    static std::string GetRowString_old(std::string_view key);
    static std::string GetRowString_old(std::string_view key, std::string_view defaultValue);
    static std::string GetString_old(std::string_view key);
    static std::string GetString_old(std::string_view key, std::string_view defaultValue);
    static int GetInt_old(std::string_view key, int defaultValue, bool isDecrypt = true);
    static float GetFloat_old(std::string_view key, float defaultValue, bool isDecrypt = true);
};
