#pragma once

#include <cmath>
#include <cstdint>

namespace engine::anim {

// std::floor, bit for bit, without the library call for the non-negative values times and counts
// take (below 2^52 a double's truncation is its floor).
inline double Floor(double x) {
    return x >= 0 && x < 4503599627370496.0 ? static_cast<double>(static_cast<int64_t>(x)) : std::floor(x);
}

}  // namespace engine::anim
