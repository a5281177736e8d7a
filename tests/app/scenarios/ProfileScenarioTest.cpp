#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/scenarios/ScenarioRun.h"
#include "backend/NakamaController.h"
#include "platform/GameServer.h"
#include "support/CheckoutPaths.h"
#include "support/ScriptedApiServer.h"
#include "support/SntpResponder.h"
#include "support/TestWorld.h"

namespace {

using scenario::ScriptWarnings;
using scenario::Shown;

constexpr const char* kProfile = "Canvas/FullPages/UserInfoWindow/Box/";
constexpr const char* kPictures = "Canvas/HalfPages/ProfileGallery";
constexpr const char* kFlags = "Canvas/HalfPages/FlagGallery";

// A returning player opens the profile from the HUD, picks the eighth picture in the picture
// gallery and, scrolling the flag gallery down page by page, the last flag. Both galleries close
// on the choice; the choice is saved with the game and comes back on the next start.
TEST(ProfileScenarioTest, APictureAndTheLastFlagPickedInTheGalleriesAreKeptOverARestart) {
    std::string script = std::string("7 tap Canvas/HudButtons/ProfileButton\n") + "8 tap " + kProfile +
                         "Picture\n" + "9 tap " + kPictures + "/Box/Scroll/Content/Picture7\n" + "10 tap " +
                         kProfile + "Flag\n";
    // Each drag takes the scrollbar's handle to the foot of the list: the scrollbar nears the
    // bottom and the next page of 32 flags is made, nine pages in all.
    double at = 11;
    for (int page = 1; page < 9; ++page, at += 1.5)
        script += std::to_string(at) + " drag " + kFlags + "/Box/Scrollbar/Handle " + kFlags + "/Box/Body\n";
    const double pickAt = at + 1;
    script += std::to_string(pickAt) + " tap " + kFlags + "/Box/Scroll/Content/Flag283\n";

    {
        scenario::ScenarioRun early;
        early.Seed({.levelIndex = 3, .lastFreeCar = 6});
        auto played = early.Play(8.5, script);
        ASSERT_EQ(played.exitCode, 0) << played.err;
        const nlohmann::json dump = early.Dump();
        EXPECT_TRUE(Shown(dump, kPictures));
        // A page at the gallery's start and one when it is shown.
        EXPECT_EQ(dump["state"]["ProfileGalleryManager"]["items"], 60);
        EXPECT_EQ(dump["state"]["ProfileGalleryManager"]["listed"], 110);
        EXPECT_EQ(dump["state"]["UserManager"]["flagId"], 280) << "a new flag's first number";
    }
    scenario::ScenarioRun run;
    run.Seed({.levelIndex = 3, .lastFreeCar = 6});
    auto played = run.Play(pickAt + 1, script);
    ASSERT_EQ(played.exitCode, 0) << played.err;
    EXPECT_EQ(ScriptWarnings(played.err), std::vector<std::string>{});
    const nlohmann::json dump = run.Dump();
    EXPECT_FALSE(Shown(dump, kPictures));
    EXPECT_FALSE(Shown(dump, kFlags));
    const nlohmann::json& user = dump["state"]["UserManager"];
    EXPECT_EQ(user["profileId"], 7);
    EXPECT_EQ(user["profileImage"], "profile_292");
    EXPECT_EQ(user["flagId"], 284) << "flag position 283 is flag number 284";
    EXPECT_EQ(run.Saved(ENUM_prefsKeys::avatarID), "8");
    EXPECT_EQ(run.Saved(ENUM_prefsKeys::ProfileId), "7");
    EXPECT_EQ(run.Saved(ENUM_prefsKeys::FlagId), "284");
    EXPECT_EQ(run.Saved(ENUM_prefsKeys::IsUserSetFlag), "TRUE");
    EXPECT_EQ(run.Saved("flagID"), "Abroad: Polynesia");

    played = run.Play(6, "", "2026-03-02T10:00:00Z");
    ASSERT_EQ(played.exitCode, 0) << played.err;
    const nlohmann::json restarted = run.Dump();
    const nlohmann::json& back = restarted["state"]["UserManager"];
    EXPECT_EQ(back["profileId"], 7);
    EXPECT_EQ(back["profileImage"], "profile_292");
    EXPECT_EQ(back["flagId"], 284);
}

}  // namespace

namespace {

using NakamaOnline::NakamaController;

std::string Meta(const std::string& name, const std::string& flag) {
    return R"({"n":")" + name + R"(","p":"3","f":")" + flag + R"("})";
}

// Online against the game's API on loopback, whose rank answer places the player in Chile, and
// the local game server with three rivals' records whose flag numbers are a table's first, one
// in the middle and one past its end.
class OnlineProfileTest : public ::testing::Test {
  protected:
    test::ScriptedApiServer api;
    test::SntpResponder timeServer{3981348000u, 0};
    std::unique_ptr<scenario::ScenarioRun> run;

    void SetUp() override {
        api.Answer([](const test::ScriptedApiServer::Seen& seen) -> test::ScriptedApiServer::Reply {
            if (seen.path == "/api/game/update_rank")
                return {200, R"({"status":200,"result":{"rank":12,"location":"Chile"}})"};
            if (seen.path == "/api/user/avatar" || seen.path == "/api/user/location")
                return {200, R"({"status":200})"};
            return {404, ""};
        });
    }

    // A fresh data folder: the returning player and the game server's records.
    void Seed() {
        run = std::make_unique<scenario::ScenarioRun>();
        api.ClearRequests();
        // A plane races, so the coins earned grow and the board takes the player's new record; an odd top
        // level keeps the limited-time offer shut.
        run->Seed({.levelIndex = 7, .lastFreeCar = 21, .cars = R"({"1":21})", .racing = R"({"1":true})"});
        run->SeedValues({{"ZeroTotalCoin", "1"}, {"totalCoinQuantitynew", "45000"}});
        test::TestWorld clock(scenario::ScenarioRun::kStart);
        platform::LocalGameServer server(run->dataDir() / platform::LocalGameServer::kFileName);
        server.SeedRecord(NakamaController::kAllTimeBoard, "rival-0", 3, 90000, Meta("SkyQueen", "1"));
        server.SeedRecord(NakamaController::kAllTimeBoard, "rival-1", 3, 80000, Meta("Jetstream", "45"));
        server.SeedRecord(NakamaController::kAllTimeBoard, "rival-2", 3, 70000, Meta("Propwash", "9999"));
    }

    nlohmann::json Play(double seconds, const std::string& script) {
        Seed();
        const test::ProcessResult played =
            run->PlayOnline(seconds, script, api.BaseUrl(), "127.0.0.1:" + std::to_string(timeServer.port()));
        EXPECT_EQ(played.exitCode, 0) << played.err;
        EXPECT_EQ(ScriptWarnings(played.err), std::vector<std::string>{});
        return run->Dump();
    }

    std::vector<std::pair<std::string, std::string>> Sent(const std::string& path) const {
        std::vector<std::pair<std::string, std::string>> fields;
        for (const auto& seen : api.Requests())
            if (seen.path == path) fields.insert(fields.end(), seen.fields.begin(), seen.fields.end());
        return fields;
    }
};

// The first start takes the server's location for the flag; the player renames in the name
// window, picks the sixth flag and opens the leaderboard: the rivals' rows show the flags of their
// records, a number past the table the first flag, and the player's own row and summary row the
// picked flag. (The list loaded in the background at start is kept for its two minutes'
// cool-down, so the top list is opened after it; the board keeps a player's best record, and
// the racing plane's earnings make the new one better.)
TEST_F(OnlineProfileTest, TheLocationNameAndPickedFlagReachTheApiAndTheLeaderboardRows) {
    const std::string script = std::string("7 tap Canvas/HudButtons/ProfileButton\n") + "8 tap " + kProfile +
                               "Name\n" + "9 type Canvas/HalfPages/ChangeUsername/Box/Field Ace42\n" +
                               "10 tap Canvas/HalfPages/ChangeUsername/Box/Continue\n" + "12 tap " +
                               kProfile + "Flag\n" + "13 tap " + kFlags + "/Box/Scroll/Content/Flag5\n" +
                               "14 tap " + kProfile + "Close\n" + "140 tap Canvas/HudButtons/RankButton\n" +
                               "142 tap Canvas/FullPages/LeaderboardCombine/Box/TopTab\n";
    nlohmann::json dump = Play(6, script);
    const int chile = [&] {
        for (const auto& country : nlohmann::json::parse(
                 std::ifstream(std::filesystem::path(test::ResourceDir()) / "Jsons/REPO_countries.json")))
            if (country["countryName"] == "Chile") return country["countryIndex"].get<int>() + 1;
        return -1;
    }();
    ASSERT_GT(chile, 0);
    EXPECT_EQ(dump["state"]["UserManager"]["flagId"], chile) << "the rank answer's location";

    dump = Play(146, script);
    const nlohmann::json& user = dump["state"]["UserManager"];
    EXPECT_EQ(user["userName"], "Ace42");
    EXPECT_EQ(dump["state"]["GameHudController"]["userNameText"], "Ace42");
    EXPECT_EQ(run->Saved(ENUM_prefsKeys::userName), "Ace42");
    EXPECT_EQ(user["flagId"], 6);
    EXPECT_EQ(run->Saved(ENUM_prefsKeys::IsUserSetFlag), "TRUE");
    const std::vector<std::pair<std::string, std::string>> sixth = {{"location", "Andorra"}};
    EXPECT_EQ(Sent("/api/user/location"), sixth);

    const nlohmann::json& board = dump["state"]["LeaderBoardHudManager"];
    const nlohmann::json& rows = board["listRows"];
    ASSERT_EQ(rows.size(), 4u);
    // The racing plane has taken the player past the rivals.
    EXPECT_TRUE(rows[0]["isYou"].get<bool>());
    EXPECT_EQ(rows[0]["flag"], "flag_5");
    EXPECT_EQ(rows[0]["picture"], user["profileImage"]);
    EXPECT_EQ(rows[1]["name"], "SkyQueen");
    EXPECT_EQ(rows[1]["flag"], "flag_0");
    EXPECT_EQ(rows[2]["flag"], "flag_44");
    EXPECT_EQ(rows[3]["flag"], "flag_0") << "a flag number past the table: its first country";
    EXPECT_EQ(board["yourNationality"], "flag_5");
    // The own record carried no picture the API had heard of: the row sends the current one.
    EXPECT_FALSE(Sent("/api/user/avatar").empty());
}

// A rename shows on the player's own leaderboard row at once: the list loaded at start, before the
// rename, is drawn again from memory with its old record, and the own row is still the teal "You"
// found by the player's id.
TEST_F(OnlineProfileTest, ARenameKeepsTheOwnLeaderboardRowAtOnce) {
    const std::string script = std::string("7 tap Canvas/HudButtons/ProfileButton\n") + "8 tap " + kProfile +
                               "Name\n" + "9 type Canvas/HalfPages/ChangeUsername/Box/Field Ace42\n" +
                               "10 tap Canvas/HalfPages/ChangeUsername/Box/Continue\n" + "12 tap " +
                               kProfile + "Close\n" + "14 tap Canvas/HudButtons/RankButton\n";
    const nlohmann::json dump = Play(17, script);
    EXPECT_EQ(dump["state"]["UserManager"]["userName"], "Ace42");
    ASSERT_TRUE(Shown(dump, "Canvas/FullPages/LeaderboardCombine"));
    std::vector<std::string> yours;
    for (const auto& row : dump["state"]["LeaderBoardHudManager"]["listRows"])
        if (row["isYou"].get<bool>()) yours.push_back(row.value("name", ""));
    EXPECT_EQ(yours, std::vector<std::string>{"You"});
}

// The profile stays open under the name window: once the rename is through, both of its lines that
// carry the name show the new one.
TEST_F(OnlineProfileTest, ARenameShowsOnTheOpenProfileInTheNameAndTheIdLine) {
    const std::string script = std::string("7 tap Canvas/HudButtons/ProfileButton\n") + "8 tap " + kProfile +
                               "Name\n" + "9 type Canvas/HalfPages/ChangeUsername/Box/Field Ace42\n" +
                               "10 tap Canvas/HalfPages/ChangeUsername/Box/Continue\n";
    const nlohmann::json dump = Play(11.5, script);
    ASSERT_EQ(dump["state"]["UserManager"]["userName"], "Ace42");
    EXPECT_FALSE(Shown(dump, "Canvas/HalfPages/ChangeUsername"));
    const nlohmann::json& page = dump["state"]["CareerHudManager"];
    EXPECT_EQ(page.value("userName", ""), "Ace42");
    EXPECT_EQ(page.value("userId", ""), "UserID: Ace42");
}

// The recovery window's field also renames: a name typed there becomes the player's name (the
// window's wait sign goes when the server answers), and an address is refused with the name rule.
TEST_F(OnlineProfileTest, TheRecoveryWindowRenamesWithWhatIsTyped) {
    struct Case {
        const char* typed;
        bool renamed;
        const char* message;
    };
    const Case cases[] = {{"Ace42", true, ""},
                          {"lost.pilot@hangar-fans.example", false, "A name is 1 to 15 letters and digits."}};
    const std::string recovery = "Canvas/HalfPages/RecoveryRequestWindow/Box/";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::string script =
            "7 tap Canvas/HudButtons/ProfileButton\n7.3 tap \"" + std::string(kProfile) +
            "Sign in\"\n7.6 tap Canvas/HalfPages/AskForRecoveryWindow/Box/Recover\n8 type " + recovery +
            "EmailAddress " + c.typed + "\n9 tap " + recovery + "RenameButton\n";
        const nlohmann::json dump = Play(10, script);
        const std::string name = dump["state"]["UserManager"]["userName"];
        EXPECT_EQ(name == c.typed, c.renamed) << name;
        EXPECT_EQ(name.rfind("Captain_", 0) == 0, !c.renamed) << "the fallback name stays: " << name;
        EXPECT_EQ(dump["state"]["GameHudController"]["userNameText"], name);
        EXPECT_TRUE(Shown(dump, "Canvas/HalfPages/RecoveryRequestWindow"));
        const std::string hint = scenario::Field(dump, recovery + "EmailAddress/Placeholder", "text");
        EXPECT_NE(hint.find("new name"), std::string::npos) << "the field's hint names both uses: " << hint;
        EXPECT_FALSE(Shown(dump, recovery + "Loading")) << "no wait sign left up";
        EXPECT_EQ(Shown(dump, "Canvas/WarningMsg"), *c.message != 0);
        if (*c.message) {
            EXPECT_EQ(scenario::Field(dump, "Canvas/WarningMsg/Message", "text"), c.message);
        }
    }
}

}  // namespace
