#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/scenarios/ScenarioRun.h"

namespace {

constexpr const char* kProfile = "Canvas/FullPages/UserInfoWindow/Box/";
constexpr const char* kPictures = "Canvas/HalfPages/ProfileGallery";
constexpr const char* kFlags = "Canvas/HalfPages/FlagGallery";

bool Shown(const nlohmann::json& dump, const std::string& path) {
    const nlohmann::json* node = scenario::FindNode(dump, path);
    return node && (*node)["activeInHierarchy"].get<bool>();
}

std::vector<std::string> ScriptWarnings(const std::string& err) {
    std::vector<std::string> warnings;
    std::istringstream lines(err);
    for (std::string line; std::getline(lines, line);)
        if (line.find("script:") != std::string::npos) warnings.push_back(line);
    return warnings;
}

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
