/*
 * Enciphers and deciphers byte buffers in the former preferences format. Both directions build a
 * DesKey from password and salt, run it once over a body of whole blocks and handle the padding
 * around that: Encrypt adds it before, Decrypt checks and strips it after. The derived key is
 * remembered between calls, since the derivation is the slow step.
 */
#include "foundations/FormerPrefsCipher.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

// Single DES lives only in OpenSSL 3's legacy provider through EVP; the low-level calls need
// no provider and are enough for reading the former format.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <openssl/des.h>

namespace {

// The migration derives the same key for every catalogue member; one derivation is kept.
void DeriveKey(std::span<const uint8_t> password, std::span<const uint8_t> salt, DES_cblock& key) {
    static std::vector<uint8_t> lastInput;
    static DES_cblock lastKey;
    std::vector<uint8_t> input(password.begin(), password.end());
    // The zero byte and the closing length byte mark where the password ends, so "ab" with salt
    // "c" and "a" with salt "bc" don't count as the same input. It also makes the input at least
    // two bytes long, so it can't equal the empty initial lastInput and the first call always
    // derives.
    input.push_back(0);
    input.insert(input.end(), salt.begin(), salt.end());
    input.push_back(uint8_t(password.size()));
    if (input != lastInput) {
        if (PKCS5_PBKDF2_HMAC_SHA1(reinterpret_cast<const char*>(password.data()), int(password.size()),
                                   salt.data(), int(salt.size()), FormerPrefsCipher::kIterations,
                                   sizeof lastKey, lastKey) != 1)
            throw std::invalid_argument("PBKDF2 key derivation failed");
        lastInput = std::move(input);
    }
    std::memcpy(key, lastKey, sizeof key);
}

struct DesKey {
    DES_key_schedule schedule;
    DES_cblock iv;

    DesKey(std::span<const uint8_t> password, std::span<const uint8_t> salt) {
        if (salt.size() < FormerPrefsCipher::kBlockBytes)
            throw std::invalid_argument("the salt is shorter than one DES block");
        DES_cblock key;
        DeriveKey(password, salt, key);
        // Derived bytes don't carry DES parity bits, so the checking variant would refuse most
        // keys.
        DES_set_key_unchecked(&key, &schedule);
        OPENSSL_cleanse(key, sizeof key);
        std::memcpy(iv, salt.data(), sizeof iv);
    }
    ~DesKey() { OPENSSL_cleanse(&schedule, sizeof schedule); }

    void Run(std::vector<uint8_t>& bytes, int direction) {
        // Works in place and leaves the last cipher block in iv, so one DesKey serves a single
        // message. Both callers pass a length that is a multiple of 8.
        DES_ncbc_encrypt(bytes.data(), bytes.data(), long(bytes.size()), &schedule, &iv, direction);
    }
};

void RemovePadding(std::vector<uint8_t>& bytes) {
    const uint8_t pad = bytes.empty() ? 0 : bytes.back();
    // A final 3 means the last three bytes must all be 3. Zero, more than 8 or an empty buffer is
    // refused before the subtraction below, which could otherwise wrap.
    if (pad == 0 || pad > FormerPrefsCipher::kBlockBytes) throw std::invalid_argument("bad DES padding");
    for (size_t i = bytes.size() - pad; i < bytes.size(); ++i) {
        if (bytes[i] != pad) throw std::invalid_argument("bad DES padding");
    }
    bytes.resize(bytes.size() - pad);
}

}  // namespace

std::vector<uint8_t> FormerPrefsCipher::Encrypt(std::span<const uint8_t> plain,
                                                std::span<const uint8_t> password,
                                                std::span<const uint8_t> salt) {
    DesKey key(password, salt);
    // Padding is never zero: 5 bytes get three 3s, while 8 bytes get a whole extra block of eight
    // 8s. That lets RemovePadding always trust the last byte to be a count.
    const size_t pad = kBlockBytes - plain.size() % kBlockBytes;
    std::vector<uint8_t> body(plain.size() + pad, uint8_t(pad));
    std::copy(plain.begin(), plain.end(), body.begin());
    key.Run(body, DES_ENCRYPT);
    std::vector<uint8_t> out(salt.begin(), salt.end());
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

std::vector<uint8_t> FormerPrefsCipher::Decrypt(std::span<const uint8_t> data,
                                                std::span<const uint8_t> password, size_t saltBytes) {
    // Must come before first(), which is undefined for a count beyond the span.
    if (data.size() < saltBytes) throw std::invalid_argument("the data is shorter than the salt");
    const std::span<const uint8_t> salt = data.first(saltBytes);
    std::vector<uint8_t> body(data.begin() + std::ptrdiff_t(saltBytes), data.end());
    if (body.empty() || body.size() % kBlockBytes != 0)
        throw std::invalid_argument("the DES data is not a whole number of blocks");
    DesKey key(password, salt);
    key.Run(body, DES_DECRYPT);
    RemovePadding(body);
    return body;
}

#pragma GCC diagnostic pop
