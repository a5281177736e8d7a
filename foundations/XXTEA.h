#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Corrected Block TEA over byte arrays: the data is packed into little-endian words with one
// trailing word holding its byte length, so deciphering restores the exact bytes.
// Failures throw std::invalid_argument with a description.
class XXTEA {
  public:
    static constexpr size_t kKeyBytes = 16;

    // Raw block cipher on n >= 2 words, in place.
    static void EncryptWords(std::span<uint32_t> v, const uint32_t (&k)[4]);
    static void DecryptWords(std::span<uint32_t> v, const uint32_t (&k)[4]);

    // The key is the first 16 bytes of `key`; a shorter key is refused. Empty data stays empty.
    static std::vector<uint8_t> Encrypt(std::span<const uint8_t> data, std::span<const uint8_t> key);
    static std::vector<uint8_t> Decrypt(std::span<const uint8_t> data, std::span<const uint8_t> key);
};
