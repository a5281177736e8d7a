/*
 * Plays a returning player through the career page and the windows reached from it, and checks
 * both what they show and what outlasts a restart. Each test seeds the store with SeedCareer, then
 * runs timed scripts; every further Play on the same ScenarioRun is a restart on the store the
 * last one left, with a later start time. The state is read from the dump made after a run, so the
 * length of a run decides which step of the script is seen. Mails are checked through the list of
 * opened links in the data folder.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/scenarios/ScenarioRun.h"
#include "support/CheckoutPaths.h"

namespace {

using scenario::Shown;

constexpr const char* kProfile = "Canvas/FullPages/UserInfoWindow";
constexpr const char* kRecovery = "Canvas/HalfPages/RecoveryRequestWindow";

// The tests expect these very values on the page: level 7, rank 42 and the name. A glory quest of
// 1000 means the top-5000 step is already behind the player, which gives one medal.
void SeedCareer(const scenario::ScenarioRun& run) {
    run.Seed({.levelIndex = 7, .lastFreeCar = 8, .coins = "250000", .cars = R"({"1":7,"2":7})"});
    run.SeedValues({{ToString(ENUM_prefsKeys::CurrentGloryQuest), "1000"},
                    {ToString(ENUM_prefsKeys::LeaderboardMyRank), "42"},
                    {ToString(ENUM_prefsKeys::userName), "Captain_ace"}});
}

// A returning player opens the profile from the HUD: the statistics show the level, the stored
// rank and the name; the glory tab counts the one medal the glory ladder has paid (top 5000
// reached, top 1000 next); the settings switches turn sound and music off, and a restart keeps
// them off.
TEST(CareerScenarioTest, TheCareerPageShowsStatisticsGloryAndKeepsTheSoundSwitch) {
    scenario::ScenarioRun run;
    SeedCareer(run);
    // One script serves three runs of different length. Stopping at 7.5 s leaves the statistics on
    // view, 8.5 s the glory tab and 11 s the settings with both switches tapped; steps after the
    // stop are not played.
    const std::string script = std::string("7 tap Canvas/HudButtons/ProfileButton\n") + "8 tap " + kProfile +
                               "/Box/TabBar/GloryTab\n" + "9 tap " + kProfile + "/Box/TabBar/SettingTab\n" +
                               "10 tap " + kProfile + "/Box/Setting/Sound/SoundSlider\n" + "10.5 tap " +
                               kProfile + "/Box/Setting/Music/MusicSlider\n";
    {
        auto played = run.Play(7.5, script);
        ASSERT_EQ(played.exitCode, 0) << played.err;
        const nlohmann::json dump = run.Dump();
        ASSERT_TRUE(Shown(dump, kProfile)) << played.err;
        const nlohmann::json& page = dump["state"]["CareerHudManager"];
        // value() gives its second argument when the key is missing. The defaults here and below
        // are picked to differ from what is expected, so a missing field fails the check.
        EXPECT_EQ(page.value("tab", ""), "stats");
        EXPECT_EQ(page.value("level", ""), "7");
        EXPECT_EQ(page.value("rank", ""), "42");
        EXPECT_EQ(page.value("userName", ""), "Captain_ace");
        EXPECT_EQ(page.value("userId", ""), "UserID: Captain_ace");
        EXPECT_FALSE(page.value("totalEarning", "").empty());
        EXPECT_EQ(page.value("googleButtonText", ""), "Save Progress");
        EXPECT_FALSE(Shown(dump, std::string(kProfile) + "/Box/Body")) << "the page replaces the placeholder";
    }
    {
        auto played = run.Play(8.5, script, "2026-03-01T10:05:00Z");
        ASSERT_EQ(played.exitCode, 0) << played.err;
        const nlohmann::json dump = run.Dump();
        EXPECT_EQ(dump["state"]["CareerHudManager"].value("tab", ""), "glory");
        const nlohmann::json& glory = dump["state"]["GloryHudManager"];
        EXPECT_EQ(glory.value("collectedText", ""), "Collected: 1/10");
        // Ten medals with only the first in colour, the same count as the "1/10" in the text.
        std::vector<bool> colour(10, false);
        colour[0] = true;
        EXPECT_EQ(glory["medalsInColour"].get<std::vector<bool>>(), colour) << "only the top-5000 medal";
        EXPECT_TRUE(Shown(dump, std::string(kProfile) + "/Box/Glory"));
        EXPECT_FALSE(Shown(dump, std::string(kProfile) + "/Box/Stats"));
    }
    {
        // The two runs before this one ended ahead of the taps at 10 and 10.5 s, so the switches
        // are still as seeded and one tap each turns them off. Lengthening those runs past 10 s
        // would tap them more than once.
        auto played = run.Play(11, script, "2026-03-01T10:10:00Z");
        ASSERT_EQ(played.exitCode, 0) << played.err;
        const nlohmann::json dump = run.Dump();
        EXPECT_EQ(dump["state"]["CareerHudManager"].value("tab", ""), "setting");
        EXPECT_FALSE(dump["state"]["CareerHudManager"].value("soundOn", true));
        EXPECT_FALSE(dump["state"]["CareerHudManager"].value("musicOn", true));
    }
    // The script is empty, so nothing touches the switches and the values can only come from the
    // store.
    auto played = run.Play(7.5, "", "2026-03-01T10:15:00Z");
    ASSERT_EQ(played.exitCode, 0) << played.err;
    EXPECT_FALSE(run.Dump()["state"]["CareerHudManager"].value("soundOn", true)) << "the switch was saved";
    EXPECT_FALSE(run.Dump()["state"]["CareerHudManager"].value("musicOn", true));
}

// A device linked to the platform account signs in by itself at start: the career page's
// sign-in button then carries the platform name, and the other platform's button stays hidden.
TEST(CareerScenarioTest, ALinkedDeviceShowsThePlatformNameOnTheSignInButton) {
    scenario::ScenarioRun run;
    SeedCareer(run);
    run.SeedValues({{ToString(ENUM_prefsKeys::PlayServiceSignIn), "2"}});
    auto played = run.Play(8, "7 tap Canvas/HudButtons/ProfileButton\n");
    ASSERT_EQ(played.exitCode, 0) << played.err;
    const nlohmann::json dump = run.Dump();
    ASSERT_TRUE(Shown(dump, kProfile));
    EXPECT_TRUE(dump["state"]["GooglePlayServiceManager"].value("signedIn", false));
    const nlohmann::json& page = dump["state"]["CareerHudManager"];
    // An unlinked player sees "Save Progress" on this same button, as the first test checks, so
    // the name shows that the sign-in reached the page.
    EXPECT_EQ(page.value("googleButtonText", ""), "Local Pilot");
    EXPECT_TRUE(page.value("googleSignInShown", false));
    EXPECT_FALSE(page.value("gameCenterSignInShown", true));
    EXPECT_TRUE(Shown(dump, std::string(kProfile) + "/Box/Stats/GooglePlaySignIn"));
}

// Choices in the picture and flag galleries, opened from the career page, show on its profile
// block at once and are the player's after a restart.
TEST(CareerScenarioTest, GalleryChoicesShowOnTheProfileBlockAndStay) {
    scenario::ScenarioRun run;
    SeedCareer(run);
    // Each gallery gets a second to open before the choice is tapped, and the flag gallery must
    // have closed on its choice before the picture can be tapped at 9 s.
    const std::string script =
        std::string("7 tap Canvas/HudButtons/ProfileButton\n") + "7.5 tap " + kProfile + "/Box/Flag\n" +
        "8.5 tap Canvas/HalfPages/FlagGallery/Box/Scroll/Content/Flag3\n" + "9 tap " + kProfile +
        "/Box/Picture\n" + "10 tap Canvas/HalfPages/ProfileGallery/Box/Scroll/Content/Picture2\n";
    auto played = run.Play(11, script);
    ASSERT_EQ(played.exitCode, 0) << played.err;
    nlohmann::json dump = run.Dump();
    EXPECT_FALSE(Shown(dump, "Canvas/HalfPages/FlagGallery"));
    EXPECT_FALSE(Shown(dump, "Canvas/HalfPages/ProfileGallery"));
    const nlohmann::json user = dump["state"]["UserManager"];
    EXPECT_EQ(user.value("flagId", 0), 4) << "flag position 3 is flag number 4";
    // Picture numbers are not shifted as flag numbers are: Picture2 is stored as 2. The default is
    // -1 because 0 could be a real picture.
    EXPECT_EQ(user.value("profileId", -1), 2);
    std::ifstream table(test::SourceDir() + "/resources/Jsons/REPO_countries.json");
    const nlohmann::json countries = nlohmann::json::parse(table);
    // The name is read from the game's own table at position 3, so the test goes on holding when
    // the table's names are edited.
    const std::string fourth = countries.at(3).at("countryName");
    // A copy, not a reference: dump is overwritten after the restart, and the old page is still
    // needed then for comparison.
    const nlohmann::json page = dump["state"]["CareerHudManager"];
    EXPECT_EQ(page.value("countryName", ""), fourth);
    // The two defaults differ, so the check can't pass with the field missing on both sides.
    EXPECT_EQ(page.value("profile", ""), user.value("profileImage", "?"));
    EXPECT_FALSE(page.value("flag", "").empty());
    const std::string flag = page.value("flag", "");
    played = run.Play(7.5, "7 tap Canvas/HudButtons/ProfileButton\n", "2026-03-01T10:05:00Z");
    ASSERT_EQ(played.exitCode, 0) << played.err;
    dump = run.Dump();
    EXPECT_EQ(dump["state"]["CareerHudManager"].value("countryName", ""), fourth);
    EXPECT_EQ(dump["state"]["CareerHudManager"].value("flag", ""), flag);
    EXPECT_EQ(dump["state"]["CareerHudManager"].value("profile", ""), page.value("profile", "?"));
}

// Gives the links the game has opened so far, in the order of the file. A missing file counts as
// no links, which is the normal state before the first one is opened.
std::vector<std::string> OpenedLinks(const scenario::ScenarioRun& run) {
    std::ifstream in(run.dataDir() / "links.json");
    if (!in) return {};
    return nlohmann::json::parse(in).get<std::vector<std::string>>();
}

// From the profile's sign-in prompt to the recovery request: a half-typed address keeps the
// buttons from mailing; the whole address is mailed as one link whose spaces are "%20", whose
// body carries the address and no device id, and the request is remembered.
TEST(CareerScenarioTest, TheRecoveryRequestMailsAValidAddressOnce) {
    scenario::ScenarioRun run;
    SeedCareer(run);
    const std::string field = std::string(kRecovery) + "/Box/EmailAddress";
    // Both runs of this test begin with these steps, since each starts at the main screen. The
    // sign-in path is quoted for the space in its last name.
    const std::string opening = std::string("7 tap Canvas/HudButtons/ProfileButton\n") + "7.5 tap \"" +
                                kProfile + "/Box/Sign in\"\n" +
                                "8 tap \"Canvas/HalfPages/AskForRecoveryWindow/Box/Recover\"\n";
    {
        // The send button is tapped although it should be disabled, so the run checks that a tap
        // does nothing and not only that the button looks inactive.
        auto played = run.Play(10, opening + "8.5 type " + field + " lost.pilot@\n" + "9 tap " + kRecovery +
                                       "/Box/SendButton\n");
        ASSERT_EQ(played.exitCode, 0) << played.err;
        const nlohmann::json dump = run.Dump();
        ASSERT_TRUE(Shown(dump, kRecovery));
        const nlohmann::json& mail = dump["state"]["EmailHudManager"];
        EXPECT_EQ(mail.value("email", ""), "lost.pilot@");
        EXPECT_FALSE(mail.value("isvalid", true));
        EXPECT_FALSE(mail.value("continueInteractable", true));
        EXPECT_EQ(mail.value("mailsPrepared", -1), 0);
        EXPECT_TRUE(OpenedLinks(run).empty());
    }
    // Same store as before. The first run left no link, so the single link counted below must come
    // from this run.
    auto played = run.Play(11,
                           opening + "8.5 type " + field + " lost.pilot@hangar-fans.example\n" + "9 tap " +
                               kRecovery + "/Box/SendButton\n",
                           "2026-03-01T10:05:00Z");
    ASSERT_EQ(played.exitCode, 0) << played.err;
    const nlohmann::json dump = run.Dump();
    EXPECT_FALSE(Shown(dump, kRecovery)) << "sending closes the window";
    EXPECT_EQ(dump["state"]["EmailHudManager"].value("mailsPrepared", 0), 1);
    const std::vector<std::string> links = OpenedLinks(run);
    // Fatal, because the next line takes the first element and would read past the end of an empty
    // list.
    ASSERT_EQ(links.size(), 1u);
    const std::string& link = links[0];
    // Searching backwards from position 0 can only match at the very start, so this is a test for
    // the prefix.
    EXPECT_EQ(link.rfind("mailto:recovery@hangar-game.example?subject=Do%20Not%20Edit%20this%20email.", 0),
              0u)
        << link;
    // The body is percent-encoded JSON: %22 is a quote, %3A a colon, %20 a space and %40 the at
    // sign. The search covers the key and the value together, so the address must stand under
    // "email".
    EXPECT_NE(link.find("%22email%22%3A%20%22lost.pilot%40hangar-fans.example%22"), std::string::npos)
        << link;
    // A plus sign means a space only in form encoding; in a mailto link it would reach the mail as
    // a plus.
    EXPECT_EQ(link.find('+'), std::string::npos) << link;
    const std::string deviceId = run.Saved(ENUM_prefsKeys::uuidnakama);
    // Without a stored id the search below would look for the placeholder text and pass without
    // proving anything.
    ASSERT_NE(deviceId, "<absent>");
    EXPECT_EQ(link.find(deviceId), std::string::npos) << "the game-server device id stays on the device";
    EXPECT_EQ(run.Saved(ENUM_prefsKeys::hasSentDataRecoveryRequest), "1");
}

}  // namespace
