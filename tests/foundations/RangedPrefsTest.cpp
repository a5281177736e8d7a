/*
 * Checks that integers read from preferences stay within their range, with one warning for a bad
 * value, and that counters, clamping and JSON numbers saturate instead of wrapping.
 */
#include "foundations/RangedPrefs.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/core/Debug.h"
#include "foundations/UplayerPrefs.h"
#include "support/TestWorld.h"

namespace {

TEST(RangedPrefs, SavedIntsAreHeldToTheirRangeWithOneLine) {
    test::TestWorld world;
    world.Object("Prefs")->AddComponent<UplayerPrefs>();
    // An absent entry gives the fallback -1 although it lies outside 1 to 100, so the fallback is
    // not clamped. The text -2147483649 is one below the int range; wrapped, it would become a
    // large positive number and clamp to 100 instead of 1.
    const struct {
        std::optional<std::string> stored;
        int read;
        const char* logged;
    } cases[] = {
        {{}, -1, nullptr},
        {"50", 50, nullptr},
        {"100", 100, nullptr},
        {"101", 100, "Saved value under k 101 is out of range; clamped to 100"},
        {"2147483647", 100, "clamped to 100"},
        {"99999999999", 100, "Saved value under k 99999999999 is out of range; clamped to 100"},
        {"-2147483649", 1, "clamped to 1"},
        {"1e308", 100, "clamped to 100"},
        {"lots", 1, "Saved value under k \"lots\" is not a whole number; read as 1"},
        {"2.5", 1, "is not a whole number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.value_or("<absent>"));
        UplayerPrefs::DeleteByKey("k");
        if (c.stored) UplayerPrefs::SetString("k", *c.stored);
        // Starts after the entry is written, so only warnings from the read are counted.
        engine::LogCapture log;
        EXPECT_EQ(RangedPrefs::Int("k", -1, 1, 100), c.read);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), c.logged ? 1u : 0u);
        if (c.logged) {
            EXPECT_TRUE(log.Contains(c.logged));
        }
    }
}

TEST(RangedPrefs, CountersSaturateAndJsonNumbersReadWhole) {
    EXPECT_EQ(RangedPrefs::Increment(41), 42);
    EXPECT_EQ(RangedPrefs::Increment(INT_MAX), INT_MAX);
    // NaN fails every comparison, so it needs a defined result: the lower bound.
    EXPECT_EQ(RangedPrefs::Clamp(std::nan(""), 0.0, 5.0, "x"), 0);
    EXPECT_EQ(RangedPrefs::Clamp(1e308, 0.0, 5.0, "x"), 5);
    EXPECT_EQ(RangedPrefs::WholeNumber(nlohmann::json(-2147483649LL)), -2147483649LL);
    // 2^64 - 1 does not fit a signed 64-bit number and stops at its maximum.
    EXPECT_EQ(RangedPrefs::WholeNumber(nlohmann::json(18446744073709551615ULL)), LLONG_MAX);
    EXPECT_EQ(RangedPrefs::WholeNumber(nlohmann::json(3.0)), 3);
    EXPECT_FALSE(RangedPrefs::WholeNumber(nlohmann::json(3.5)));
    EXPECT_FALSE(RangedPrefs::WholeNumber(nlohmann::json("3")));
}

}  // namespace
