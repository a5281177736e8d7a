#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace engine::anim {

// std::floor, bit for bit, without the library call for the non-negative values times and counts
// take (below 2^52 a double's truncation is its floor).
inline double Floor(double x) {
    return x >= 0 && x < 4503599627370496.0 ? static_cast<double>(static_cast<int64_t>(x)) : std::floor(x);
}

// The least float `a` with `a + slack >= end` in double, so that `a >= Reached(end, slack)` tells
// the same as that test for every float a (the sum only grows with a). NaN for a NaN end.
inline float Reached(float end, double slack) {
    constexpr float kUp = std::numeric_limits<float>::infinity();
    float a = static_cast<float>(static_cast<double>(end) - slack);
    while (a < kUp && static_cast<double>(a) + slack < end) a = std::nextafter(a, kUp);
    for (float below = std::nextafter(a, -kUp); below < a && static_cast<double>(below) + slack >= end;
         below = std::nextafter(a, -kUp))
        a = below;
    return a;
}

// What std::uniform_real_distribution<float>(from, to) draws from a 32-bit generator in the
// standard library used here, without its per-call work: one value scaled to [0, 1) (the scale
// by 2^-32 is exact), the top end folded to the float below 1, then scaled to the range.
template <class Generator>
float UniformFloat(Generator& generator, float from, float to) {
    static_assert(Generator::min() == 0 && Generator::max() == 0xffffffffu);
    float unit = static_cast<float>(generator()) * 0x1p-32f;
    if (unit >= 1.f) unit = 0x1.fffffep-1f;
    return unit * (to - from) + from;
}

}  // namespace engine::anim
