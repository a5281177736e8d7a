/*
 * Converts bytes to Base64 text and back, three bytes for four symbols of six bits. Both
 * directions use the same alphabet: Encode indexes it, and Decode uses a reverse table built from
 * it at compile time. Decode also refuses set bits that no byte would use, so a byte sequence has
 * just one accepted text.
 */
#include "foundations/Base64.h"

#include <array>
#include <stdexcept>

namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int8_t kInvalid = -1;

constexpr std::array<int8_t, 256> MakeDecodeTable() {
    std::array<int8_t, 256> table{};
    table.fill(kInvalid);
    for (size_t i = 0; i < kAlphabet.size(); ++i) table[static_cast<uint8_t>(kAlphabet[i])] = int8_t(i);
    return table;
}
constexpr std::array<int8_t, 256> kDecode = MakeDecodeTable();

// Counts two at most; a third '=' is left among the symbols, where Decode refuses it as outside
// the alphabet.
size_t PaddingOf(std::string_view text) {
    size_t padding = 0;
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
    return padding;
}

}  // namespace

std::string Base64::Encode(std::span<const uint8_t> bytes) {
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters. The '=' fill is the
    // padding, so a short last group just leaves its final places alone.
    std::string text((bytes.size() + 2) / 3 * 4, '=');
    char* out = text.data();
    for (size_t i = 0; i < bytes.size(); i += 3, out += 4) {
        const size_t left = bytes.size() - i;
        uint32_t group = uint32_t(bytes[i]) << 16;
        if (left > 1) group |= uint32_t(bytes[i + 1]) << 8;
        if (left > 2) group |= bytes[i + 2];
        out[0] = kAlphabet[(group >> 18) & 63];
        out[1] = kAlphabet[(group >> 12) & 63];
        if (left > 1) out[2] = kAlphabet[(group >> 6) & 63];
        if (left > 2) out[3] = kAlphabet[group & 63];
    }
    return text;
}

std::vector<uint8_t> Base64::Decode(std::string_view text) {
    if (text.size() % 4 != 0) throw std::invalid_argument("Base64 text length is not a multiple of 4");
    const size_t padding = PaddingOf(text);
    const size_t symbols = text.size() - padding;
    std::vector<uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3);
    uint32_t group = 0;
    for (size_t i = 0; i < symbols; ++i) {
        const int8_t value = kDecode[static_cast<uint8_t>(text[i])];
        if (value == kInvalid)
            throw std::invalid_argument("Base64 text holds a character outside the alphabet");
        group = group << 6 | uint32_t(value);
        // Four symbols make 24 bits, or three bytes. The length check means that an incomplete
        // group is left over only where there is padding.
        if (i % 4 == 3) {
            bytes.push_back(uint8_t(group >> 16));
            bytes.push_back(uint8_t(group >> 8));
            bytes.push_back(uint8_t(group));
            group = 0;
        }
    }
    // Two symbols hold 12 bits, one byte and 4 spare bits that must be zero. "QQ==" gives 16 * 64
    // + 16 = 1040, whose low 4 bits are clear, and 1040 >> 4 = 65; "QR==" gives 1041 and is
    // refused.
    if (padding == 2) {
        if (group & 0xF) throw std::invalid_argument("Base64 text has stray bits before its padding");
        bytes.push_back(uint8_t(group >> 4));
    } else if (padding == 1) {
        // Three symbols hold 18 bits: two bytes and 2 spare bits.
        if (group & 0x3) throw std::invalid_argument("Base64 text has stray bits before its padding");
        bytes.push_back(uint8_t(group >> 10));
        bytes.push_back(uint8_t(group >> 2));
    }
    return bytes;
}
