#pragma once

#include <bit>
#include <cstdint>

namespace frontend {

// Whole quotients n / d (rounded down) by one divisor, for 0 <= n < 2^31 and 0 < d < 2^31, by a
// multiplication and a shift instead of a division: the multiplier is 2^(31 + l) / d + 1, with
// 2^l the least power of two not below d, which makes every quotient exact in that range.
class WholeDivider {
  public:
    explicit WholeDivider(uint32_t d)
        : shift_(31 + static_cast<int>(std::bit_width(d - 1))),
          multiplier_((uint64_t{1} << shift_) / d + 1) {}
    uint32_t operator()(uint32_t n) const { return static_cast<uint32_t>((n * multiplier_) >> shift_); }

  private:
    int shift_;
    uint64_t multiplier_;
};

}  // namespace frontend
