/*
 * Checks a JSON reader that takes limits on size and depth and answers with no value and one
 * warning when a text breaks them or is malformed. The same limits apply to three ways of reading:
 * a plain value, an object's members as a list, and an object that keeps its order. Small limits
 * make the borders easy to hit, while the saved-value limits are tried with large texts.
 */
#include "engine/core/BoundedJson.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>

namespace {

using engine::BoundedJson;
using engine::JsonLimits;

// At most 64 bytes and 3 levels.
constexpr JsonLimits kSmall{64, 3};

// Deep(2) is "[[]]"; a depth of n costs 2n bytes, so Deep(4) stays well within the 64.
std::string Deep(int depth) {
    return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']');
}

TEST(BoundedJson, TextsBeyondTheLimitsAreAbsentWithOneLine) {
    const struct {
        const char* what;
        std::string text;
        bool read;
        const char* logged;
    } cases[] = {
        {"at the depth limit", Deep(3), true, ""},
        {"one level deeper", Deep(4), false, "nests deeper than 3 levels"},
        {"objects count as levels", R"({"a":{"b":{"c":{}}}})", false, "nests deeper than 3 levels"},
        {"brackets inside texts do not count", R"(["[[[[{{{{", "\"[[[["])", true, ""},
        {"at the size limit", "\"" + std::string(62, 'x') + "\"", true, ""},
        {"one byte more", "\"" + std::string(63, 'x') + "\"", false, "is 65 bytes, more than 64"},
        {"not JSON", "{1:", false, "is not valid JSON"},
        {"cut short", "[1, 2", false, "is not valid JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::LogCapture log;
        // The two quotes count towards the size: 62 letters make 64 bytes and pass, 63 make 65 and
        // do not.
        const auto value = BoundedJson::Parse(c.text, "The value", kSmall);
        EXPECT_EQ(value.has_value(), c.read);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), c.read ? 0u : 1u);
        if (!c.read) {
            EXPECT_TRUE(log.Contains(std::string("The value ") + c.logged + "; taken as absent"));
        }
    }
}

TEST(BoundedJson, ASavedValueFiftyThousandDeepIsNotParsed) {
    engine::LogCapture log;
    EXPECT_FALSE(BoundedJson::Parse("{\"1\":" + Deep(50000) + "}", "Map", BoundedJson::kSavedValue));
    EXPECT_TRUE(log.Contains("Map nests deeper than 16 levels; taken as absent"));
    // Exactly 16 levels are still allowed.
    EXPECT_TRUE(BoundedJson::Parse(Deep(16), "Map", BoundedJson::kSavedValue));
}

TEST(BoundedJson, MembersComeInTextOrderEachNameOnceWithItsLastValue) {
    const auto members = BoundedJson::ParseMembers(R"({"9":1,"2":{"9":5},"5":3,"9":4})", "Map", kSmall);
    ASSERT_TRUE(members);
    ASSERT_EQ(members->size(), 3u);
    // A repeated name keeps the place of its first appearance but takes its last value, so "9" is
    // first with 4.
    EXPECT_EQ((*members)[0], (std::pair<std::string, nlohmann::json>{"9", 4}));
    EXPECT_EQ((*members)[1].first, "2") << "a nested member is not one of the top level";
    EXPECT_EQ((*members)[1].second, nlohmann::json({{"9", 5}}));
    EXPECT_EQ((*members)[2], (std::pair<std::string, nlohmann::json>{"5", 3}));

    engine::LogCapture log;
    EXPECT_FALSE(BoundedJson::ParseMembers("[1]", "Map", kSmall));
    EXPECT_TRUE(log.Contains("Map is not a JSON object; taken as absent"));
}

// An ordered object searches its members on every insert, which took 19 s for a saved map of
// 100,000 members; read in one pass, four times the members take about four times as long (not
// sixteen). Processor time, so that a busy machine does not decide it.
TEST(BoundedJson, ABigObjectReadsInLinearTime) {
    auto read = [](int count) {
        std::string text = "{";
        for (int i = 0; i < count; ++i)
            text += (i ? ",\"" : "\"") + std::to_string(i) + "\":" + std::to_string(i);
        text += "}";
        // The time covers both the member list and the ordered object, so a slow insert in either
        // one shows.
        const std::clock_t began = std::clock();
        const auto members = BoundedJson::ParseMembers(text, "Map", BoundedJson::kSavedValue);
        const auto ordered = BoundedJson::ParseOrdered(text, "Map", BoundedJson::kSavedValue);
        const double seconds = static_cast<double>(std::clock() - began) / CLOCKS_PER_SEC;
        EXPECT_TRUE(members && ordered);
        if (members && ordered) {
            EXPECT_EQ(members->back().first, std::to_string(count - 1));
            EXPECT_EQ(ordered->begin().key(), "0");
            EXPECT_EQ(ordered->size(), static_cast<size_t>(count));
        }
        return seconds;
    };
    const double quarter = read(25000);
    const double whole = read(100000);
    // The bound of 10 lies between the 4 of linear and the 16 of quadratic growth. The floor of
    // 0.01 s keeps a quarter too quick to measure from making the limit almost zero.
    EXPECT_LT(whole, 10 * std::max(quarter, 0.01)) << "the members are searched on each insert";
}

}  // namespace
