/*
 * Gives argument lists to LaunchOptions::Parse and checks the parts of its result: whether to run,
 * the options, and otherwise the exit code and message. Bad arguments give exit code 2 with a
 * message naming the problem, while a request for help gives 0. Accepted lists are mostly compared
 * as one-line summaries, which also catches an option that changes another one's field.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/LaunchOptions.h"

namespace {

// Every field in one line, so a table row states the whole parse.
std::string Summary(const LaunchOptions& o) {
    // An unset duration or start time prints as a dash, which keeps it apart from a given 0.
    // Seconds come from std::to_string with six decimals, so 3600 reads 3600.000000. Screen size,
    // seed, bundle address and deep link are not printed; tests further down check them directly.
    std::ostringstream s;
    s << "headless=" << o.headless << " seconds=" << (o.seconds ? std::to_string(*o.seconds) : "-")
      << " data=" << o.dataDir.string() << " now=" << (o.now ? engine::ToIso8601(*o.now) : "-")
      << " script=" << o.scriptFile.string() << " dump=" << o.dumpStateFile.string()
      << " shot=" << o.screenshotFile.string() << " api=" << o.apiUrl << " ntp=" << o.ntpHost << ":"
      << o.ntpPort << " offline=" << o.offline << " res=" << o.resourcesDir.string();
    return s.str();
}

// The summary of an empty argument list. The port is already 123, the standard one for NTP, though
// no host is set, and it stays when a host is given without a port.
const std::string kDefaults =
    "headless=0 seconds=- data= now=- script= dump= shot= api= ntp=:123 offline=0 res=";

struct GoodCase {
    std::vector<std::string> args;
    std::string expected;
};

// Values may follow as the next argument or after an equals sign. Times are brought to UTC, so
// 12:00 at +02:00 reads 10:00Z, and a date alone means its midnight in UTC.
TEST(LaunchOptions, ParsesEveryOption) {
    // An IPv6 address has colons of its own, so a port can follow it only when the address is in
    // brackets: [::1]:9123 splits into ::1 and 9123, while a bare ::1 is all host and gets port
    // 123.
    const GoodCase cases[] = {
        {{}, kDefaults},
        {{"--headless", "--seconds", "3600", "--data-dir", "/tmp/d", "--dump-state", "s.json"},
         "headless=1 seconds=3600.000000 data=/tmp/d now=- script= dump=s.json shot= api= ntp=:123 offline=0 "
         "res="},
        {{"--seconds=0.5", "--now", "2026-01-15T12:00:00+02:00", "--script", "a b.txt", "--screenshot",
          "f.png"},
         "headless=0 seconds=0.500000 data= now=2026-01-15T10:00:00Z script=a b.txt dump= shot=f.png api= "
         "ntp=:123 offline=0 res="},
        {{"--api-url", "https://api.example.test/v1", "--ntp", "time.example.test:1123", "--offline",
          "--resources", "res"},
         "headless=0 seconds=- data= now=- script= dump= shot= api=https://api.example.test/v1 "
         "ntp=time.example.test:1123 offline=1 res=res"},
        {{"--ntp", "time.example.test"},
         "headless=0 seconds=- data= now=- script= dump= shot= api= "
         "ntp=time.example.test:123 offline=0 res="},
        {{"--ntp", "[::1]:9123", "--now", "2024-02-29"},
         "headless=0 seconds=- data= now=2024-02-29T00:00:00Z script= dump= shot= api= ntp=::1:9123 "
         "offline=0 "
         "res="},
        {{"--ntp", "::1"},
         "headless=0 seconds=- data= now=- script= dump= shot= api= ntp=::1:123 offline=0 res="},
    };
    for (const auto& c : cases) {
        auto result = LaunchOptions::Parse(c.args);
        // The message is printed on failure because it holds the parser's reason for refusing.
        ASSERT_TRUE(result.run) << result.message;
        EXPECT_EQ(Summary(result.options), c.expected);
    }
}

// The problem is a fragment of the message. Where it is just the option's name, the case asks only
// that the message tells which option was wrong.
struct BadCase {
    std::vector<std::string> args;
    std::string problem;
};

TEST(LaunchOptions, RefusesBadArgumentsNamingTheProblem) {
    // Many cases sit just past a limit: 99 and 8193 for the screen's 100 to 8192, or 4294967296
    // for a 32-bit seed. February 29 is refused for 2026, which is no leap year, though the same
    // day of 2024 is accepted above. The span of the clock is checked after the offset is applied:
    // 00:30 at +01:00 on 1970-01-01 is 23:30 UTC of the day before, and so too early.
    const BadCase cases[] = {
        {{"--fast"}, "--fast"},
        {{"level3"}, "level3"},
        {{"--seconds", "-1"}, "--seconds needs a number of seconds >= 0, not '-1'"},
        {{"--seconds", "ten"}, "not 'ten'"},
        {{"--seconds", "inf"}, "not 'inf'"},
        {{"--seconds", "5s"}, "not '5s'"},
        {{"--seconds"}, "--seconds"},
        {{"--seconds", "1", "--seconds", "2"}, "--seconds"},
        {{"--now", "yesterday"}, "--now needs an ISO-8601 time"},
        {{"--now", "2026-02-29T00:00:00Z"}, "not '2026-02-29T00:00:00Z'"},
        {{"--now", "2026-01-15T12:00:00+ab:cd"}, "--now"},
        {{"--now", "2026-01-15T25:00:00Z"}, "--now"},
        {{"--now", "2026-01-15T12:00:00+24:00"}, "--now"},
        {{"--now", "2026-01-15T12:00"}, "--now"},
        {{"--now", "2026-01-15T12:00:00.Z"}, "--now"},
        // The clock's span: 1970-01-01 up to 2200-01-01.
        {{"--now", "1969-12-31T23:59:59Z"}, "--now needs a time from 1970-01-01 up to 2200-01-01"},
        {{"--now", "1970-01-01T00:30:00+01:00"}, "--now needs a time from 1970-01-01"},
        {{"--now", "2200-01-01T00:00:00Z"}, "not '2200-01-01T00:00:00Z'"},
        {{"--now", "1600-06-01"}, "--now needs a time from 1970-01-01"},
        {{"--now", "9999-12-31T23:59:59Z"}, "--now needs a time from 1970-01-01"},
        {{"--ntp", "host:0"}, "--ntp needs HOST or HOST:PORT"},
        {{"--ntp", "host:70000"}, "--ntp"},
        {{"--ntp", ":123"}, "--ntp"},
        {{"--ntp", "[::1"}, "--ntp"},
        {{"--api-url", "ftp://x"}, "--api-url needs an http:// or https:// address"},
        {{"--api-url", "https://"}, "--api-url"},
        {{"--data-dir", ""}, "--data-dir needs a non-empty value"},
        {{"--offline=maybe"}, "--offline"},
        {{"--screen", "1536"}, "--screen needs WIDTHxHEIGHT in pixels, each from 100 to 8192, not '1536'"},
        {{"--screen", "1536x"}, "not '1536x'"},
        {{"--screen", "x2048"}, "not 'x2048'"},
        {{"--screen", "99x2048"}, "not '99x2048'"},
        {{"--screen", "1536x8193"}, "not '1536x8193'"},
        {{"--screen", "-1536x2048"}, "--screen"},
        {{"--screen", "15a6x2048"}, "--screen"},
        {{"--screen", "1536x2048x2"}, "--screen"},
        {{"--seed", "-1"}, "--seed needs a whole number from 0 to 4294967295, not '-1'"},
        {{"--seed", "4294967296"}, "not '4294967296'"},
        {{"--seed", "7x"}, "not '7x'"},
    };
    for (const auto& c : cases) {
        auto result = LaunchOptions::Parse(c.args);
        EXPECT_FALSE(result.run) << c.problem;
        EXPECT_EQ(result.exitCode, 2) << c.problem;
        EXPECT_NE(result.message.find(c.problem), std::string::npos) << result.message;
    }
}

TEST(LaunchOptions, ASeedIsTakenOverItsWholeRangeAndNoneLeavesItToTheLaunch) {
    // The seed is optional because 0 is a valid one and cannot stand for none given.
    EXPECT_FALSE(LaunchOptions::Parse({}).options.seed);
    for (const auto& [text, value] :
         std::vector<std::pair<std::string, uint32_t>>{{"0", 0u}, {"4294967295", 4294967295u}}) {
        const auto result = LaunchOptions::Parse({"--seed", text});
        ASSERT_TRUE(result.run) << result.message;
        // Comparing the optional with a plain number also fails when it is empty, so no separate
        // check is needed.
        EXPECT_EQ(result.options.seed, value);
    }
}

TEST(LaunchOptions, ScreenSizeDefaultsToAPhoneAndTakesAnyFromTheRange) {
    // 100x8192 takes the smallest and the largest side at once, which shows that both limits are
    // included and that width and height are not swapped.
    struct Case {
        std::vector<std::string> args;
        int width, height;
    } cases[] = {
        {{}, 1080, 1920}, {{"--screen", "1536x2048"}, 1536, 2048}, {{"--screen=100x8192"}, 100, 8192}};
    for (const Case& c : cases) {
        auto result = LaunchOptions::Parse(c.args);
        ASSERT_TRUE(result.run) << result.message;
        EXPECT_EQ(result.options.screenWidth, c.width);
        EXPECT_EQ(result.options.screenHeight, c.height);
    }
}

TEST(LaunchOptions, TakesTheFirstAndLastTimesOfTheClocksSpan) {
    // The start of the span is included and its end is not, so the last time taken is a
    // millisecond before 2200. The third time is written in 2200, but its offset of two hours puts
    // it at 23:00 UTC on 2199-12-31, inside the span.
    for (const char* now :
         {"1970-01-01T00:00:00Z", "2199-12-31T23:59:59.999Z", "2200-01-01T01:00:00+02:00"}) {
        auto result = LaunchOptions::Parse({"--now", now});
        ASSERT_TRUE(result.run) << now << ": " << result.message;
        EXPECT_EQ(result.options.now, engine::ParseIso8601(now)) << now;
    }
}

TEST(LaunchOptions, HelpListsTheOptionsAndLeavesWithZero) {
    auto result = LaunchOptions::Parse({"--help"});
    // Help does not start the game either, so only the exit code tells it from a refusal.
    EXPECT_FALSE(result.run);
    EXPECT_EQ(result.exitCode, 0);
    for (const char* option :
         {"--headless", "--seconds", "--data-dir", "--now", "--script", "--dump-state", "--screenshot",
          "--api-url", "--ntp", "--offline", "--resources", "--screen", "--bundle-url", "--deep-link"})
        EXPECT_NE(result.message.find(option), std::string::npos) << option;
}

TEST(LaunchOptions, TheBundleHostGetsItsSlashAndTheDeepLinkIsTakenAsItStands) {
    auto plain = LaunchOptions::Parse({"--bundle-url", "http://127.0.0.1:8765/event", "--deep-link",
                                       "hangar://open?method=StartGame&x=a b"});
    ASSERT_TRUE(plain.run) << plain.message;
    // A missing final slash is added; the address below that already ends in one stays as it is
    // and does not get a second.
    EXPECT_EQ(plain.options.bundleUrl, "http://127.0.0.1:8765/event/");
    // The question mark, the ampersand and the space all come through unchanged, so the parser
    // neither splits nor encodes the link.
    EXPECT_EQ(plain.options.deepLink, "hangar://open?method=StartGame&x=a b");
    EXPECT_EQ(LaunchOptions::Parse({"--bundle-url", "http://h/b/"}).options.bundleUrl, "http://h/b/");
    // The link's length is limited at both ends: the empty one is one character short of the
    // minimum, and 2049 is one above the maximum of 2048.
    const BadCase bad[] = {
        {{"--bundle-url", "file:///tmp/b"}, "--bundle-url needs an http:// or https:// address"},
        {{"--deep-link", ""}, "--deep-link needs a link of 1 to 2048 characters"},
        {{"--deep-link", std::string(2049, 'x')}, "--deep-link needs a link of 1 to 2048 characters"},
    };
    for (const BadCase& c : bad) {
        auto result = LaunchOptions::Parse(c.args);
        EXPECT_FALSE(result.run);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_NE(result.message.find(c.problem), std::string::npos) << result.message;
    }
}

TEST(LaunchOptions, TheScreenIsAPhoneUnlessGivenAsWidthByHeight) {
    auto plain = LaunchOptions::Parse({});
    EXPECT_EQ(plain.options.screenWidth, 1080);
    EXPECT_EQ(plain.options.screenHeight, 1920);
    auto tablet = LaunchOptions::Parse({"--screen", "1536x2048"});
    ASSERT_TRUE(tablet.run) << tablet.message;
    EXPECT_EQ(tablet.options.screenWidth, 1536);
    EXPECT_EQ(tablet.options.screenHeight, 2048);
    // Only plain decimal digits around a small x are taken. 1e3x200 would fit the range if
    // exponents were read, and 100X200 fails by its capital letter alone. 0x100 has the right
    // form, but its width of 0 is below the minimum.
    for (const char* bad : {"1536", "0x100", "100x", "x100", "12x-3", "100x100000", "1e3x200", "100X200"}) {
        auto result = LaunchOptions::Parse({"--screen", bad});
        EXPECT_FALSE(result.run) << bad;
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_NE(result.message.find("--screen needs WIDTHxHEIGHT"), std::string::npos) << result.message;
    }
}

}  // namespace
