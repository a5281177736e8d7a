#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The one generator behind game rules, so tests can fix the draw.
class Random {
  public:
    // [min, maxExclusive); returns min when the range is empty.
    static int Range(int min, int maxExclusive);
    // [min, max] inclusive.
    static float Range(float min, float max);
    static double Range(double min, double max);
    // [0, 1]
    static float value();
    static void InitState(uint32_t seed);
    // The seed of the last InitState, or the built-in one.
    static uint32_t Seed();
    static std::mt19937& Generator();
};

}  // namespace engine
