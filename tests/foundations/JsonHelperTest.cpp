/*
 * Checks how JsonHelper turns the text of a bare JSON array into a vector of rows. Wrap puts the
 * array into an object, and getJsonArray converts each element, either through nlohmann's
 * from_json or through a FromJson of the row type. On any failure tried here the caller gets an
 * empty vector and the reason goes to the log.
 */
#include "foundations/JsonHelper.h"

#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "foundations/LogManager.h"
#include "support/TestWorld.h"

namespace rows {

struct Row {
    int id = 0;
    std::string name;
    bool operator==(const Row&) const = default;
};

// The library finds this by argument-dependent lookup, so it must stay in the namespace of Row.
// Both at and get_to throw, on a missing member or a wrong type.
void from_json(const nlohmann::json& j, Row& row) {
    j.at("id").get_to(row.id);
    j.at("name").get_to(row.name);
}

// A row type with its own checked reader, as the data tables have.
struct CheckedRow {
    int level = 0;
    bool operator==(const CheckedRow&) const = default;
    // Reports failure through the return value and error instead of throwing, and leaves out
    // untouched in that case.
    static bool FromJson(const nlohmann::json& row, CheckedRow& out, std::string& error) {
        if (!row.is_object() || !row.contains("level") || !row["level"].is_number_integer()) {
            error = "level missing";
            return false;
        }
        out.level = row["level"].get<int>();
        return true;
    }
};

}  // namespace rows

namespace {

TEST(JsonHelper, WrapsTheArrayAsTheMemberArray) {
    EXPECT_EQ(JsonHelper::Wrap("[1, 2]"), "{ \"array\": [1, 2]}");
}

TEST(JsonHelper, ReadsABareArrayOfRows) {
    // The extra member x in the second row is ignored.
    auto rows =
        JsonHelper::getJsonArray<rows::Row>(R"([{"id": 1, "name": "a"}, {"id": 2, "name": "b", "x": 0}])");
    EXPECT_EQ(rows, (std::vector<rows::Row>{{1, "a"}, {2, "b"}}));
    EXPECT_EQ(JsonHelper::getJsonArray<int>("[3, 1, 2]"), (std::vector<int>{3, 1, 2}));
    EXPECT_TRUE(JsonHelper::getJsonArray<int>("[]").empty());
}

TEST(JsonHelper, UsesTheRowTypesCheckedReader) {
    test::TestWorld world;
    world.Object("Log")->AddComponent<LogManager>()->IsDevelopmentLoggingEnabled = true;
    EXPECT_EQ(JsonHelper::getJsonArray<rows::CheckedRow>(R"([{"level": 2}, {"level": 5}])"),
              (std::vector<rows::CheckedRow>{{2}, {5}}));
    engine::LogCapture log;
    // The first row is valid, yet it is dropped too: one bad row empties the whole result.
    EXPECT_TRUE(JsonHelper::getJsonArray<rows::CheckedRow>(R"([{"level": 2}, {"lvl": 5}])").empty());
    EXPECT_TRUE(log.Contains("level missing"));
}

TEST(JsonHelper, TextThatIsNotAnArrayOfRowsGivesNoRowsAndALogLine) {
    test::TestWorld world;
    world.Object("Log")->AddComponent<LogManager>()->IsDevelopmentLoggingEnabled = true;
    const char* bad[] = {
        "",                                 // nothing
        "not json",                         // unreadable
        R"({"id": 1, "name": "a"})",        // an object, not an array
        "[1, 2",                            // cut short
        R"([{"id": "one", "name": "a"}])",  // a row of the wrong shape
        R"([{"id": 1}])",                   // a row missing a field
    };
    for (const char* text : bad) {
        engine::LogCapture log;
        EXPECT_TRUE(JsonHelper::getJsonArray<rows::Row>(text).empty()) << text;
        // Exactly one line for each text, so a failure is neither silent nor reported twice.
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u) << text;
    }
}

}  // namespace
