/*
 * Draws random numbers from one shared generator, so the order of calls decides which value each
 * caller gets. InitState restarts the sequence, and a static reset returns it to the default seed.
 */
#include "engine/core/Random.h"

#include "engine/core/Statics.h"

namespace engine {
namespace {
constexpr uint32_t kDefaultSeed = 20261226u;
std::mt19937 generator(kDefaultSeed);
uint32_t seed = kDefaultSeed;
StaticReset reset([] {
    generator.seed(kDefaultSeed);
    seed = kDefaultSeed;
});
}  // namespace

std::mt19937& Random::Generator() {
    return generator;
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // The distribution includes both bounds, hence the minus one: Range(0, 3) yields 0, 1 or 2.
    return std::uniform_int_distribution<int>(min, maxExclusive - 1)(generator);
}

float Random::Range(float min, float max) {
    if (max <= min) return min;
    return std::uniform_real_distribution<float>(min, std::nextafter(max, max + 1))(generator);
}

double Random::Range(double min, double max) {
    if (max <= min) return min;
    return std::uniform_real_distribution<double>(min, std::nextafter(max, max + 1))(generator);
}

float Random::value() {
    return Range(0.f, 1.f);
}

void Random::InitState(uint32_t value) {
    seed = value;
    generator.seed(value);
}

uint32_t Random::Seed() {
    return seed;
}

}  // namespace engine
