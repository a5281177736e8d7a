/*
 * Turns byte arrays into Corrected Block TEA ciphertext and back. Encrypt checks the key, packs
 * the bytes into words, appends the byte count and runs the rounds in place. Decrypt unpacks the
 * same layout, runs the rounds backwards and uses the recovered count to cut off the padding. The
 * packing helpers give the same byte order on little-endian and other hosts, and no state survives
 * a call.
 */
#include "foundations/XXTEA.h"

#include <bit>
#include <cstring>
#include <stdexcept>

namespace {

constexpr uint32_t kDelta = 0x9E3779B9u;

// Mixes a word's neighbours, y after it and z before it, with the round sum and one key word. The
// index stays within 0 to 3 because e has two bits: p = 5 and e = 2 give 1 ^ 2 = 3.
uint32_t Mx(uint32_t sum, uint32_t y, uint32_t z, size_t p, uint32_t e, const uint32_t (&k)[4]) {
    return (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (k[(p & 3) ^ e] ^ z));
}

void RequireBlock(std::span<const uint32_t> v) {
    if (v.size() < 2) throw std::invalid_argument("XXTEA needs at least two words");
}

void ReadKey(std::span<const uint8_t> key, uint32_t (&k)[4]) {
    if (key.size() < XXTEA::kKeyBytes) throw std::invalid_argument("XXTEA key must be at least 16 bytes");
    for (size_t i = 0; i < 4; ++i) {
        k[i] = uint32_t(key[4 * i]) | uint32_t(key[4 * i + 1]) << 8 | uint32_t(key[4 * i + 2]) << 16 |
               uint32_t(key[4 * i + 3]) << 24;
    }
}

// Room for one more word, so that Encrypt appends the length word without a second allocation.
std::vector<uint32_t> ToWords(std::span<const uint8_t> bytes) {
    std::vector<uint32_t> words;
    words.reserve((bytes.size() + 3) / 4 + 1);
    words.resize((bytes.size() + 3) / 4, 0);
    if constexpr (std::endian::native == std::endian::little) {
        if (!bytes.empty()) std::memcpy(words.data(), bytes.data(), bytes.size());
    } else {
        for (size_t i = 0; i < bytes.size(); ++i) words[i / 4] |= uint32_t(bytes[i]) << (8 * (i % 4));
    }
    return words;
}

// `count` may stop inside the last word, which is how Decrypt drops the padding, but it must not
// exceed four times the number of words.
std::vector<uint8_t> ToBytes(std::span<const uint32_t> words, size_t count) {
    std::vector<uint8_t> bytes(count);
    if constexpr (std::endian::native == std::endian::little) {
        if (count > 0) std::memcpy(bytes.data(), words.data(), count);
    } else {
        for (size_t i = 0; i < count; ++i) bytes[i] = uint8_t(words[i / 4] >> (8 * (i % 4)));
    }
    return bytes;
}

}  // namespace

void XXTEA::EncryptWords(std::span<uint32_t> v, const uint32_t (&k)[4]) {
    RequireBlock(v);
    const size_t n = v.size();
    uint32_t z = v[n - 1];
    uint32_t sum = 0;
    // Short blocks get more rounds: two words take 6 + 26 = 32, and from 53 words up it stays at
    // 6.
    for (size_t rounds = 6 + 52 / n; rounds > 0; --rounds) {
        sum += kDelta;
        const uint32_t e = (sum >> 2) & 3;
        // The last word takes the first as its neighbour; the loop stops short of it to spare
        // a division per word.
        for (size_t p = 0; p + 1 < n; ++p) z = v[p] += Mx(sum, v[p + 1], z, p, e, k);
        z = v[n - 1] += Mx(sum, v[0], z, n - 1, e, k);
    }
}

void XXTEA::DecryptWords(std::span<uint32_t> v, const uint32_t (&k)[4]) {
    RequireBlock(v);
    const size_t n = v.size();
    const size_t rounds = 6 + 52 / n;
    // Starts from the sum the last enciphering round used, wrapped to 32 bits. Rounds and words
    // are then undone last to first, so Mx sees the same neighbours as it did when enciphering.
    uint32_t sum = uint32_t(rounds * kDelta);
    uint32_t y = v[0];
    for (size_t r = rounds; r > 0; --r) {
        const uint32_t e = (sum >> 2) & 3;
        for (size_t p = n - 1; p > 0; --p) y = v[p] -= Mx(sum, y, v[p - 1], p, e, k);
        y = v[0] -= Mx(sum, y, v[n - 1], 0, e, k);
        sum -= kDelta;
    }
}

std::vector<uint8_t> XXTEA::Encrypt(std::span<const uint8_t> data, std::span<const uint8_t> key) {
    uint32_t k[4];
    ReadKey(key, k);
    if (data.empty()) return {};
    // The byte count has to fit the single trailing word.
    if (data.size() > UINT32_MAX) throw std::invalid_argument("XXTEA data is too long");
    std::vector<uint32_t> v = ToWords(data);
    v.push_back(uint32_t(data.size()));
    EncryptWords(v, k);
    return ToBytes(v, v.size() * 4);
}

std::vector<uint8_t> XXTEA::Decrypt(std::span<const uint8_t> data, std::span<const uint8_t> key) {
    uint32_t k[4];
    ReadKey(key, k);
    if (data.empty()) return {};
    if (data.size() % 4 != 0 || data.size() < 8)
        throw std::invalid_argument("XXTEA data is not a whole number of words");
    std::vector<uint32_t> v = ToWords(data);
    DecryptWords(v, k);
    const size_t dataBytes = (v.size() - 1) * 4;
    const size_t length = v.back();
    // Padding is at most three bytes. Five bytes fill two data words, so dataBytes is 8 and only
    // lengths 5 to 8 pass.
    if (length > dataBytes || length + 3 < dataBytes)
        throw std::invalid_argument("XXTEA length word is out of range");
    return ToBytes(v, length);
}
