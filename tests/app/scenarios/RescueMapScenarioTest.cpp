/*
 * Plays the rescue map game in a separate game process and checks the JSON state it dumps. A dump
 * shows one moment only, so the first test replays a growing script from the start, once per
 * checkpoint, each time in a new ScenarioRun seeded with the same player. The second test keeps
 * one ScenarioRun for two starts, so both work on the same data folder. Script lines give a game
 * second, an action and scene paths; the expectations look at scene nodes through Shown and Field
 * or at the managers' records through State.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/scenarios/ScenarioRun.h"

namespace {

using scenario::Field;
using scenario::Shown;

constexpr const char* kGame = "MiniGame/MiniGameCanvas";

std::string At(const std::string& path) {
    return std::string(kGame) + "/" + path;
}

// Returns a reference into the dump, which must outlive it. Const access inserts nothing, so both
// keys have to be present.
const nlohmann::json& State(const nlohmann::json& dump, const char* name) {
    return dump["state"][name];
}

// A copy of the folder, to look at a run by hand.
void Keep(const scenario::ScenarioRun& run, const std::string& name) {
    // Nothing is copied unless the variable is set. It has to name an existing folder, since copy
    // creates just the last level, here the one called name.
    if (const char* keep = std::getenv("HANGAR_KEEP_RESCUE_RUN"))
        std::filesystem::copy(
            run.folder(), std::filesystem::path(keep) / name,
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
}

// Level 12 is where the rescue button opens; RescueScenarioTest covers level 11, where it stays
// grey.
const scenario::ReturningPlayer kPlayer{
    .levelIndex = 12, .lastFreeCar = 12, .diamonds = "7", .cars = R"({"1":5})"};

// The rescue game as a new player meets it: the map, a locked point, level 1's card, the guide,
// the start tip and the first level's walk-through with its two merges.
TEST(RescueMapScenarioTest, ANewPlayerGoesFromTheMapThroughTheCardAndGuideIntoTheWalkThrough) {
    // Each script below extends the one before it, so a later checkpoint repeats the same taps at
    // the same seconds up to its own moment.
    const std::string enter = "7 tap Canvas/HudOfferButtons/RescueButton\n";
    const std::string card = enter + "9 tap " + At("Map/ScrollView/Content/Point3") + "\n" + "10 tap " +
                             At("Map/ScrollView/Content/Point1") + "\n";
    const std::string guide = card + "11 tap " + At("StartGameWindow/Box/Play") + "\n" + "12 tap " +
                              At("GuideWindow/Box/Next") + "\n" + "13 tap " + At("GuideWindow/Box/Start") +
                              "\n";
    const std::string click = At("Tutorial/Parent/ClickButton");
    const std::string slot = "MiniGame/Layouts/Layout0/Slot";
    // Both drags go from slot 1 to slot 3, so the one at 18 s relies on slot 1 holding an item
    // again after the first merge.
    const std::string walk = guide + "14 tap " + click + "\n" + "15 tap " + click + "\n" + "16 drag " + slot +
                             "1/Holder/MergeItem " + slot + "3/Holder/MergeItem\n" + "18 drag " + slot +
                             "1/Holder/MergeItem " + slot + "3/Holder/MergeItem\n" + "20 tap " + click + "\n";
    // The run stops at seconds, after labels a failure in the trace, and expect receives the dump
    // of that run.
    struct Checkpoint {
        double seconds;
        std::string script;
        const char* after;
        std::function<void(const nlohmann::json&)> expect;
    };
    // Each stop falls 0.5 to 1.5 s after the last scripted action and before the next one. For
    // example, card taps Point1 at 10 s and is read at 10.5 s. A new entry needs such a gap for
    // the screen to change.
    const std::vector<Checkpoint> checkpoints = {
        {8.5, enter, "entering",
         [](const nlohmann::json& dump) {
             EXPECT_TRUE(Shown(dump, At("Map")));
             EXPECT_EQ(State(dump, "Parking")["state"], "None") << "no level runs before a card is chosen";
             const auto& points = State(dump, "Map")["points"];
             // A failed ASSERT leaves only this lambda. It is needed before the indexing below,
             // because const access to a JSON array has no range check.
             ASSERT_EQ(points.size(), 48u);
             EXPECT_EQ(points[0], "current");
             EXPECT_EQ(points[1], "locked");
             EXPECT_TRUE(State(dump, "Map")["handShown"].get<bool>());
         }},
        {10.5, card, "a locked point, then point 1",
         [](const nlohmann::json& dump) {
             // The tap on Point3 at 9 s sets this text. Field reads it whether or not the message
             // is still visible.
             EXPECT_EQ(Field(dump, "Canvas/WarningMsg/Message", "text"), "Complete level 2 to play!");
             EXPECT_TRUE(Shown(dump, At("StartGameWindow")));
             EXPECT_EQ(Field(dump, At("StartGameWindow/Box/Title"), "text"), "Level 1");
             EXPECT_EQ(Field(dump, At("StartGameWindow/Box/PrizeNumber"), "text"), "Reward = 10");
             EXPECT_TRUE(Shown(dump, At("StartGameWindow/HandPopup"))) << "the first card points at Play";
         }},
        {12.5, guide.substr(0, guide.rfind("13 tap")), "the card's Play and the guide's first page",
         [](const nlohmann::json& dump) {
             EXPECT_TRUE(Shown(dump, At("GuideWindow")));
             EXPECT_TRUE(Shown(dump, At("GuideWindow/Box/Start")));
             EXPECT_FALSE(Shown(dump, At("GuideWindow/Box/Next")));
         }},
        {13.5, guide, "the guide's second page",
         [](const nlohmann::json& dump) {
             EXPECT_FALSE(Shown(dump, At("Map")));
             EXPECT_FALSE(Shown(dump, At("GuideWindow")));
             EXPECT_EQ(State(dump, "Parking")["state"], "Running");
             EXPECT_TRUE(State(dump, "Tutorial")["isInTutorial"].get<bool>())
                 << "the start tip waits for a tap";
             EXPECT_TRUE(Shown(dump, At("Tutorial/Parent/ShowTop")));
         }},
        {15.8, walk.substr(0, walk.find("16 drag")), "the start tip and step A",
         [](const nlohmann::json& dump) {
             EXPECT_EQ(State(dump, "Tutorial")["text"], "We can merge same planes to rescue the captain!");
             const auto& slots = State(dump, "Parking")["slots"];
             EXPECT_EQ(slots[0]["item"], 0);
             EXPECT_EQ(slots[1]["item"], 2);
             EXPECT_EQ(slots[2]["item"], 0);
         }},
        {17, walk.substr(0, walk.find("18 drag")), "the first merge",
         [](const nlohmann::json& dump) {
             EXPECT_EQ(State(dump, "Tutorial")["text"],
                       "Merge higher level planes, save the captain faster!");
         }},
        {19, walk.substr(0, walk.find("20 tap")), "the second merge",
         [](const nlohmann::json& dump) {
             EXPECT_EQ(State(dump, "Tutorial")["text"], "We should get required score to fix the plane!");
         }},
        {21, walk, "the walk-through's last tap",
         [](const nlohmann::json& dump) {
             EXPECT_FALSE(State(dump, "Tutorial")["isInTutorial"].get<bool>());
             EXPECT_EQ(State(dump, "Tutorial")["flags"]["gameEnter"], 1);
             EXPECT_EQ(State(dump, "Tutorial")["shown"], (nlohmann::json{"start", "A", "B", "C", "D"}));
             EXPECT_GT(State(dump, "Parking")["xp"].get<double>(), 0);
         }},
    };
    for (const Checkpoint& at : checkpoints) {
        SCOPED_TRACE(at.after);
        scenario::ScenarioRun run;
        run.Seed(kPlayer);
        auto played = run.Play(at.seconds, at.script);
        // An ASSERT here ends the whole test and skips the remaining checkpoints, while a failure
        // inside expect lets them go on.
        ASSERT_EQ(played.exitCode, 0) << played.err;
        EXPECT_TRUE(scenario::ScriptWarnings(played.err).empty()) << played.err;
        at.expect(run.Dump());
        // Ten times the seconds gives each checkpoint its own folder name: 8.5 becomes "85" and 17
        // becomes "170".
        Keep(run, std::to_string(static_cast<int>(at.seconds * 10)));
    }
}

// A returning player who has won level 1: the map shows point 2 current, level 1's card says
// it is claimed, and the start tip alone greets the level.
TEST(RescueMapScenarioTest, AfterLevelOneTheMapMovesOnAndItsReplayIsClaimed) {
    scenario::ScenarioRun run;
    run.Seed(kPlayer);
    std::string claimed = "0";
    // The leading 0 and 47 ones make 48 entries, as many as the map has points. The 0 belongs to
    // level 1, whose card is expected to read as claimed.
    for (int i = 1; i < 48; ++i) claimed += ",1";
    run.SeedValues({{ToString(ENUM_prefsKeys::MiniGameHighestUnlockLevel), "1"},
                    {ToString(ENUM_prefsKeys::MiniGameRewards), claimed},
                    {ToString(ENUM_prefsKeys::MiniGameTutorialGameEnter), "1"}});
    const std::string script =
        "7 tap Canvas/HudOfferButtons/RescueButton\n9 tap " + At("Map/ScrollView/Content/Point1") +
        "\n10 tap " + At("StartGameWindow/Box/Play") + "\n11 tap " + At("GuideWindow/Box/Next") +
        "\n12 tap " + At("GuideWindow/Box/Start") + "\n13 tap " + At("Tutorial/Parent/ClickButton") + "\n";
    {
        // Without the tap at 10 s the card stays open, so its prize text can be read.
        auto played = run.Play(9.5, script.substr(0, script.find("10 tap")));
        ASSERT_EQ(played.exitCode, 0) << played.err;
        const nlohmann::json dump = run.Dump();
        EXPECT_EQ(State(dump, "Map")["points"][0], "done");
        EXPECT_EQ(State(dump, "Map")["points"][1], "current");
        EXPECT_FALSE(State(dump, "Map")["handShown"].get<bool>());
        EXPECT_EQ(Field(dump, At("StartGameWindow/Box/PrizeNumber"), "text"), "Already claimed");
        EXPECT_FALSE(Shown(dump, At("StartGameWindow/Box/x5Banner")));
    }
    // A second start on the same data folder, with a clock of its own. It begins in the main game
    // again, so the script is played from its first tap.
    auto played = run.Play(14, script, "2026-03-01T10:01:00Z");
    ASSERT_EQ(played.exitCode, 0) << played.err;
    EXPECT_TRUE(scenario::ScriptWarnings(played.err).empty()) << played.err;
    const nlohmann::json dump = run.Dump();
    EXPECT_FALSE(State(dump, "Tutorial")["isInTutorial"].get<bool>());
    // The first test ends with the gameEnter flag at 1, the value seeded here, so steps A to D
    // must not come again.
    EXPECT_EQ(State(dump, "Tutorial")["shown"], nlohmann::json{"start"}) << "only the start tip";
    EXPECT_EQ(State(dump, "Parking")["state"], "Running");
}

}  // namespace
