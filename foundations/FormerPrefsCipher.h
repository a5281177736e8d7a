#pragma once

#include <cstdint>
#include <span>
#include <vector>

// The cipher of the former preferences format: DES in CBC mode with PKCS7 padding, the key
// derived by PBKDF2-HMAC-SHA1. The salt travels in clear in front of the enciphered bytes.
// Failures throw std::invalid_argument with a description.
class FormerPrefsCipher {
  public:
    static constexpr int kIterations = 555;
    static constexpr size_t kBlockBytes = 8;

    // salt || DES(plain); the initialisation vector is the first 8 salt bytes.
    static std::vector<uint8_t> Encrypt(std::span<const uint8_t> plain, std::span<const uint8_t> password,
                                        std::span<const uint8_t> salt);
    // Reads `saltBytes` leading bytes as the salt and deciphers the rest.
    static std::vector<uint8_t> Decrypt(std::span<const uint8_t> data, std::span<const uint8_t> password,
                                        size_t saltBytes);
};
