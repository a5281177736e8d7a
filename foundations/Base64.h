#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Standard alphabet with "=" padding. Decoding is strict: the length must be a multiple of
// four and only alphabet characters may precede the padding; failures throw std::invalid_argument.
class Base64 {
  public:
    static std::string Encode(std::span<const uint8_t> bytes);
    static std::vector<uint8_t> Decode(std::string_view text);
};
