/*
 * Checks how leaderboard rows are written to and read from a cache text or file, and how rows are
 * made from game server records. The cache tests compare exact bytes and then read the same file
 * back, so writer and reader are held to one format. Bad input gives no list at all when it is
 * cache text, but costs only the record concerned when it comes from the server.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "progression/UserInfo.h"
#include "support/TestWorld.h"

namespace {

// Opened as binary so that no line ending is translated and the comparison covers the real bytes.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The cache is compact JSON with every field in order; quotes, backslashes and control
// characters are escaped, everything else (other languages' letters included) stays as it is.
TEST(UserInfoCacheTest, RowsAreWrittenByteForByteAndReadBack) {
    // The length 7 takes in the literal's closing zero byte after its six characters, so the name
    // holds a real null in the middle, followed by the byte 7f.
    const std::vector<UserInfo> rows = {
        {"4.5E+15", "A\"B\\C", "id-1", "3", "Nowhere"},
        {"12", "tab\there\nline\rcr\bbs\ffeed", "id-2", "1", ""},
        {"0", std::string("nul\x01x\x1f", 7) + "\x7f", "id-3", "", "K\xc3\xb6ln"},
    };
    const std::string expected =
        R"([{"total_coin_quantity":"4.5E+15","user_name":"A\"B\\C","uuid":"id-1","avatar":"3","location":"Nowhere"},)"
        R"({"total_coin_quantity":"12","user_name":"tab\there\nline\rcr\bbs\ffeed","uuid":"id-2","avatar":"1","location":""},)"
        R"({"total_coin_quantity":"0","user_name":"nul\u0001x\u001F\u0000)"
        "\x7f"
        R"(","uuid":"id-3","avatar":"","location":"K)"
        "\xc3\xb6"
        R"(ln"}])";
    EXPECT_EQ(UserInfo::ToCacheText(rows), expected);
    EXPECT_EQ(UserInfo::ToCacheText({}), "[]");

    test::TempDir dir;
    const std::string path = (dir.path() / "offlineLeaderBoard.json").string();
    ASSERT_TRUE(UserInfo::WriteCache(path, rows));
    EXPECT_EQ(ReadFile(path), expected);
    const auto back = UserInfo::ReadCache(path);
    ASSERT_TRUE(back);
    // The place is not among the cached fields; these rows leave it at its default, so they still
    // compare equal.
    EXPECT_EQ(*back, rows);
}

TEST(UserInfoCacheTest, ReadersTakeMembersByNameAndRefuseWhatIsNoList) {
    // Members may come in any order, unknown ones are skipped and absent ones stay empty, so "{}"
    // still makes a row.
    const auto rows = UserInfo::FromCacheText(R"([{"uuid":"x","extra":1,"user_name":"N"},{}])");
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 2u);
    EXPECT_EQ((*rows)[0], (UserInfo{"", "N", "x", "", ""}));
    EXPECT_EQ((*rows)[1], UserInfo{});
    for (const char* bad : {"", "{}", "[1,2]", "[{\"uuid\":\"x\"", "nonsense"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(UserInfo::FromCacheText(bad));
    }
    test::TempDir dir;
    EXPECT_FALSE(UserInfo::ReadCache((dir.path() / "missing.json").string()));
    // A folder in the file's place: the write fails and says so, nothing else happens.
    std::filesystem::create_directories(dir.path() / "taken.json");
    EXPECT_FALSE(UserInfo::WriteCache((dir.path() / "taken.json").string(), {}));
}

// Takes the values in the order the test table lists them and moves them into the record's own
// order, where the rank comes after the subscore.
platform::GameServerRecord Record(std::string owner, std::string rank, std::string score,
                                  std::string subscore, std::string metadata) {
    return {"board",         std::move(owner),   "", std::move(score), std::move(subscore),
            std::move(rank), std::move(metadata)};
}

// Coins are subscore x 10^score in the device's default number text; a record whose score or
// metadata cannot be read is left out and the others still make rows.
TEST(UserInfoRowsTest, RecordsBecomeRowsAndUnreadableOnesAreLeftOut) {
    test::TestWorld world;
    platform::GameServerRecordList list;
    list.records = {
        Record("a", "7", "3", "1234", R"({"n":"Ace","p":"2","f":"5"})"),
        Record("b", "8", "x", "1", R"({"n":"Bad score","p":"1","f":"1"})"),
        Record("c", "9", "0", "999999", R"({"n":"Cat","p":"1","f":"1"})"),
        Record("d", "10", "0", "5", "not json"),
        Record("e", "11", "0", "5", R"({"n":"No flag","p":"1"})"),
        Record("f", "12", "0", "5", R"({"n":"Flag text","p":"1","f":"abc"})"),
        Record("g", "oops", "12", "4500", R"({"n":"Big","p":"3","f":"2"})"),
        Record("h", "14", "0", "", R"({"n":"Empty subscore","p":"","f":"0"})"),
    };
    std::vector<int> ranks;
    const std::vector<UserInfo> rows = UserInfo::FromRecords(list, ranks);
    // The ranks run parallel to the rows that were kept: b, d, e and f leave no gap. The
    // unreadable rank "oops" becomes 0 and does not cost g its row.
    EXPECT_EQ(ranks, (std::vector<int>{7, 9, 0, 14}));
    ASSERT_EQ(rows.size(), 4u);
    // 1234 x 10^3 is 1234000. For g, 4500 x 10^12 is written as "4.5E+15", and an empty subscore
    // counts as 0.
    EXPECT_EQ(rows[0], (UserInfo{"1234000", "Ace", "a", "2", "", 7}));
    EXPECT_EQ(rows[1].place, 9) << "the place the server gave, not the row's position";
    EXPECT_EQ(rows[1].total_coin_quantity, "999999");
    EXPECT_EQ(rows[2].total_coin_quantity, "4.5E+15");
    EXPECT_EQ(rows[3].total_coin_quantity, "0");
}

}  // namespace
