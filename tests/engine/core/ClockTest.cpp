/*
 * Checks the conversion between ISO 8601 text, Unix seconds and the clock type, and then the
 * device clock that game code reads. The text tests cover round trips, zones, refused inputs and
 * the ends of the clock's range. The device clock tests start a world at a given UTC moment, so
 * the results depend on that moment, the frames run and the time zone set, and not on the
 * machine's own time.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>

#include "engine/core/Clock.h"
#include "support/TestWorld.h"
#include "support/ZoneScope.h"

namespace {

using engine::ParseIso8601;
using engine::ToIso8601;
using std::chrono::seconds;

TEST(Iso8601, RoundTrips) {
    // A fraction is written with three digits, or left out when it is zero, so ".500" has to keep
    // its zeros. The time just before 1970 is a negative count, which must be rounded down to give
    // the right second and day.
    for (const char* text : {"2026-01-15T12:00:00Z", "2026-01-15T12:00:00.123Z", "2026-01-15T12:00:00.500Z",
                             "2024-02-29T23:59:59.999Z", "2000-01-01T00:00:00Z", "1970-01-01T00:00:00Z",
                             "1969-12-31T23:59:59.999Z", "1900-03-01T06:07:08Z", "2099-12-31T23:59:59Z"}) {
        auto parsed = ParseIso8601(text);
        ASSERT_TRUE(parsed) << text;
        EXPECT_EQ(ToIso8601(*parsed), text);
    }
}

TEST(Iso8601, ZonesFractionsAndDateOnly) {
    // The offset is subtracted to reach UTC: 14:30 at +02:30 is 12:00. A text without a zone is
    // read as UTC, and a date alone as its midnight. Digits beyond milliseconds are cut and not
    // rounded, so .9999999999 becomes .999 and cannot carry into the next second.
    const std::pair<const char*, const char*> cases[] = {
        {"2026-01-15T14:30:00+02:30", "2026-01-15T12:00:00Z"},
        {"2026-01-15T07:00:00-05:00", "2026-01-15T12:00:00Z"},
        {"2026-01-01T01:00:00+02:00", "2025-12-31T23:00:00Z"},
        {"2026-01-15 12:00:00", "2026-01-15T12:00:00Z"},
        {"2026-01-15", "2026-01-15T00:00:00Z"},
        {"2026-01-15T12:00:00.1Z", "2026-01-15T12:00:00.100Z"},
        {"2026-01-15T12:00:00.123456789Z", "2026-01-15T12:00:00.123Z"},
        {"2026-01-15T12:00:00.9999999999Z", "2026-01-15T12:00:00.999Z"},
    };
    for (auto [text, utc] : cases) {
        auto parsed = ParseIso8601(text);
        ASSERT_TRUE(parsed) << text;
        EXPECT_EQ(ToIso8601(*parsed), utc) << text;
    }
    // One day of 86400 s plus 1.
    EXPECT_EQ(engine::ToUnixSeconds(*ParseIso8601("1970-01-02T00:00:01Z")), 86401);
    EXPECT_EQ(engine::ToIso8601(engine::FromUnixSeconds(1.25)), "1970-01-01T00:00:01.250Z");
    EXPECT_EQ(engine::DaysFromCivil(2026, 1, 15), 20468);
}

TEST(Iso8601, BadInputsAreRefused) {
    // Fields need their exact width and digits throughout: "+202" and "+1" fit the width, but a
    // number parser that accepts signs would let them through. Days are checked against the month,
    // and 2100 is no leap year because it divides by 100 but not by 400.
    for (const char* text : {"",
                             "2026",
                             "2026-01",
                             "2026-1-15",
                             "26-01-15",
                             "2026/01/15",
                             "+202-01-01",
                             "2026-+1-01",
                             " 2026-01-15",
                             "2026-00-10",
                             "2026-13-01",
                             "2026-01-00",
                             "2026-01-32",
                             "2026-02-29",
                             "2100-02-29",
                             "2026-04-31",
                             "2026-01-15T",
                             "2026-01-15T12:00",
                             "2026-01-15T 1:00:00Z",
                             "2026-01-15T24:00:00Z",
                             "2026-01-15T12:60:00Z",
                             "2026-01-15T12:00:60Z",
                             "2026-01-15T12:00:00.Z",
                             "2026-01-15T12:00:00z",
                             "2026-01-15T12:00:00Zjunk",
                             "2026-01-15T12:00:00+ab:cd",
                             "2026-01-15T12:00:00+1a:00",
                             "2026-01-15T12:00:00+0200",
                             "2026-01-15T12:00:00+24:00",
                             "2026-01-15T12:00:00+02:60",
                             "2026-01-15X12:00:00Z",
                             "2026-01-15T12:00:00 Z",
                             "garbage"}) {
        EXPECT_EQ(ParseIso8601(text), std::nullopt) << text;
    }
}

// The clock type holds 1677-09-21 to 2262-04-11; a stored or typed date beyond is no time at
// all rather than a wrapped one, and the game's span lies well inside.
TEST(Iso8601, TimesTheClockCannotHoldDoNotParse) {
    // Midnight on 1677-09-21 is refused although the day is partly covered: a signed 64-bit count
    // of nanoseconds begins some 12 minutes later.
    for (const char* text : {"0001-01-01T00:00:00Z", "1600-06-01", "1677-09-21T00:00:00Z",
                             "2262-04-12T00:00:00Z", "9999-12-31T23:59:59Z"})
        EXPECT_EQ(ParseIso8601(text), std::nullopt) << text;
    for (const char* text : {"1678-01-01T00:00:00Z", "2262-01-01T00:00:00Z"})
        EXPECT_NE(ParseIso8601(text), std::nullopt) << text;
    // This range is narrower than what the clock type holds: 1970 is included and 2200 is the
    // first moment outside.
    EXPECT_FALSE(engine::InClockRange(*ParseIso8601("1969-12-31T23:59:59.999Z")));
    EXPECT_TRUE(engine::InClockRange(*ParseIso8601("1970-01-01T00:00:00Z")));
    EXPECT_TRUE(engine::InClockRange(*ParseIso8601("2199-12-31T23:59:59.999Z")));
    EXPECT_FALSE(engine::InClockRange(*ParseIso8601("2200-01-01T00:00:00Z")));
}

TEST(UnixSeconds, BeyondTheClockSaturateInsteadOfWrapping) {
    EXPECT_EQ(engine::FromUnixSeconds(1e300), engine::SystemTime::max());
    EXPECT_EQ(engine::FromUnixSeconds(-1e300), engine::SystemTime::min());
    // NaN has no side to saturate to, so it gives the epoch.
    EXPECT_EQ(engine::FromUnixSeconds(std::nan("")), engine::SystemTime{});
    EXPECT_EQ(engine::ToIso8601(engine::FromUnixSeconds(7258118399)), "2199-12-31T23:59:59Z");
}

TEST(DeviceClock, LocalTimeFollowsTz) {
    struct Case {
        const char* zone;
        const char* utc;
        int hour, minute, day;
        long offsetSeconds;
    };
    // In a TZ string the sign is reversed: "-05:30" lies east of UTC, so 20:45 becomes 02:15 on
    // the next day, and "+03" lies west, so 01:00 becomes 22:00 on the day before. The CET rule
    // adds summer time from the last Sunday of March to that of October, which gives 3600 s in
    // January and 7200 s in July.
    const Case cases[] = {
        {"UTC0", "2026-01-15T12:00:00Z", 12, 0, 15, 0},
        {"HGT-05:30", "2026-01-15T20:45:00Z", 2, 15, 16, 19800},
        {"HGW+03", "2026-01-15T01:00:00Z", 22, 0, 14, -10800},
        {"CET-1CEST,M3.5.0,M10.5.0/3", "2026-01-15T12:00:00Z", 13, 0, 15, 3600},
        {"CET-1CEST,M3.5.0,M10.5.0/3", "2026-07-15T12:00:00Z", 14, 0, 15, 7200},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.zone << " at " << test.utc);
        // The zone is set before the world starts and, being declared first, is restored after the
        // world is gone.
        test::ZoneScope zone(test.zone);
        test::TestWorld world(test.utc);
        std::tm local = engine::DeviceClock::LocalNow();
        EXPECT_EQ(local.tm_hour, test.hour);
        EXPECT_EQ(local.tm_min, test.minute);
        EXPECT_EQ(local.tm_mday, test.day);
        EXPECT_EQ(engine::DeviceClock::UtcOffsetSeconds(engine::DeviceClock::UtcNow()), test.offsetSeconds);
        std::tm utc = engine::DeviceClock::ToUtc(engine::DeviceClock::UtcNow());
        // The two characters at position 11 are the hour of the given text; the UTC fields must
        // match it whatever the zone.
        EXPECT_EQ(utc.tm_hour, std::stoi(std::string(test.utc).substr(11, 2)));
    }
}

TEST(DeviceClock, MovesWithFramesAndTimeAway) {
    test::TestWorld world("2026-01-15T23:59:30Z");
    auto start = engine::DeviceClock::UtcNow();
    world.Advance(60);
    // Sixty seconds are summed from many short frames, so the result is rounded to whole seconds
    // before comparing.
    EXPECT_EQ(std::chrono::round<seconds>(engine::DeviceClock::UtcNow() - start), seconds(60));
    world.runtime().Pause();
    // The time away is added on resume: 23:59:30 plus the 60 s played is 00:00:30 on the 16th, and
    // 7200 s more make 02:00:30.
    world.runtime().Resume(7200);
    EXPECT_EQ(ToIso8601(std::chrono::round<seconds>(engine::DeviceClock::UtcNow())), "2026-01-16T02:00:30Z");
}

}  // namespace
