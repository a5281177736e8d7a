#include "app/frontend/WholeDivider.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace frontend {
namespace {

// Every quotient in the range is the one a division gives: at and around each multiple of the
// divisor, at the ends of the range, and at random, for small, large and power-of-two divisors.
TEST(WholeDividerTest, GivesTheQuotientsADivisionGives) {
    constexpr uint32_t kTop = (uint32_t{1} << 31) - 1;
    std::mt19937 random(7);
    std::vector<uint32_t> divisors{1,         2,
                                   3,         5,
                                   7,         64,
                                   255,       256,
                                   257,       1000,
                                   65535,     65536,
                                   8'000'000, (1u << 30) - 1,
                                   1u << 30,  (1u << 30) + 1,
                                   kTop};
    for (int i = 0; i < 40; ++i) divisors.push_back(1 + random() % kTop);
    for (uint32_t d : divisors) {
        const WholeDivider divide(d);
        std::vector<uint32_t> numerators{0, 1, kTop, kTop - 1, kTop - d + 1, d - 1, d, d + 1};
        for (uint32_t k : {2u, 3u, 255u, 1000u, 65536u}) {
            const uint64_t multiple = uint64_t{k} * d;
            if (multiple + 1 > kTop) continue;
            for (uint64_t n : {multiple - 1, multiple, multiple + 1})
                numerators.push_back(static_cast<uint32_t>(n));
        }
        for (int i = 0; i < 2000; ++i) numerators.push_back(random() % (kTop + 1u));
        for (uint32_t n : numerators) {
            if (n > kTop) continue;
            ASSERT_EQ(divide(n), n / d) << n << " / " << d;
        }
    }
}

}  // namespace
}  // namespace frontend
