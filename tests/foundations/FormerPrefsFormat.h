#pragma once

#include <openssl/evp.h>
#include <openssl/provider.h>

#include <string>
#include <string_view>
#include <vector>

#include "foundations/Base64.h"

namespace test {

// Writes entries the way the former store did, with OpenSSL's own EVP DES-CBC (PKCS7 padding)
// and PBKDF2-HMAC-SHA1 key: Base64 of the salt followed by the enciphered text.
inline std::string FormerEncrypt(std::string_view plain, std::string_view password, std::string_view salt) {
    static OSSL_PROVIDER* legacy = OSSL_PROVIDER_load(nullptr, "legacy");
    static OSSL_PROVIDER* base = OSSL_PROVIDER_load(nullptr, "default");
    if (!legacy || !base) return "<no legacy provider>";
    unsigned char key[8];
    PKCS5_PBKDF2_HMAC(password.data(), int(password.size()),
                      reinterpret_cast<const unsigned char*>(salt.data()), int(salt.size()), 555, EVP_sha1(),
                      sizeof key, key);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_CIPHER* des = EVP_CIPHER_fetch(nullptr, "DES-CBC", nullptr);
    std::vector<unsigned char> out(plain.size() + 16);
    int n = 0, tail = 0;
    EVP_EncryptInit_ex(ctx, des, nullptr, key, reinterpret_cast<const unsigned char*>(salt.data()));
    EVP_EncryptUpdate(ctx, out.data(), &n, reinterpret_cast<const unsigned char*>(plain.data()),
                      int(plain.size()));
    EVP_EncryptFinal_ex(ctx, out.data() + n, &tail);
    EVP_CIPHER_free(des);
    EVP_CIPHER_CTX_free(ctx);
    std::vector<uint8_t> all(salt.begin(), salt.end());
    all.insert(all.end(), out.begin(), out.begin() + n + tail);
    return Base64::Encode(all);
}

}  // namespace test
