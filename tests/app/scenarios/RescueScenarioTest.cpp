/*
 * Checks the way into the rescue game and back out, by playing a script in a separate game process
 * and reading the state it dumps. Level 11 meets a grey button and level 12 a live one. A dump
 * shows a single moment, so being inside and being back are two runs from the same seeded player.
 * After the exit the board is compared both as the manager's record and as objects in the scene.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/scenarios/ScenarioRun.h"

namespace {

using scenario::Shown;

const nlohmann::json& Entry(const nlohmann::json& dump) {
    return dump["state"]["MiniGameManager"];
}

// Below the unlock level the button is grey and only says where it opens.
TEST(RescueScenarioTest, BelowTheUnlockLevelTheButtonOnlyNamesTheLevelItOpensAt) {
    scenario::ScenarioRun run;
    // One level short of the 12 named in the message, so an unlock check that is off by one fails
    // here.
    run.Seed({.levelIndex = 11, .lastFreeCar = 12, .cars = R"({"1":5})"});
    auto played = run.Play(8, "7 tap Canvas/HudOfferButtons/RescueButton\n");
    ASSERT_EQ(played.exitCode, 0) << played.err;
    EXPECT_TRUE(scenario::ScriptWarnings(played.err).empty()) << played.err;
    const nlohmann::json dump = run.Dump();
    EXPECT_EQ(Entry(dump)["button"], "grey");
    EXPECT_TRUE(Shown(dump, "Canvas/WarningMsg"));
    EXPECT_EQ(scenario::Field(dump, "Canvas/WarningMsg/Message", "text"),
              "Unlock level 12 to play captain adventures!");
    EXPECT_FALSE(Entry(dump)["isInMiniGame"].get<bool>());
    EXPECT_TRUE(Shown(dump, "Playfield"));
    EXPECT_FALSE(Shown(dump, "MiniGame"));
}

// At the unlock level the button enters: the main game's board and bars hide and a level runs,
// and no delivery box drops meanwhile; the exit rebuilds the main game as it was.
TEST(RescueScenarioTest, TheLiveButtonEntersAndTheExitRebuildsTheMainGameAsItWas) {
    const scenario::ReturningPlayer player{
        .levelIndex = 12, .lastFreeCar = 12, .coins = "54321", .diamonds = "7", .cars = R"({"1":5,"2":3})"};
    // Pairs of slot and car level, equal to the cars text above; the two have to change together.
    const scenario::Board board{{1, 5}, {2, 3}};
    const std::string enter = "7 tap Canvas/HudOfferButtons/RescueButton\n";
    {
        SCOPED_TRACE("inside, 42 s after the tap");
        scenario::ScenarioRun run;
        run.Seed(player);
        // The tap comes at 7 s, and 7 + 42 = 49.
        auto played = run.Play(49, enter);
        ASSERT_EQ(played.exitCode, 0) << played.err;
        EXPECT_TRUE(scenario::ScriptWarnings(played.err).empty()) << played.err;
        const nlohmann::json in = run.Dump();
        EXPECT_TRUE(Entry(in)["isInMiniGame"].get<bool>());
        EXPECT_TRUE(Shown(in, "MiniGame"));
        // Shown is also false for a path that does not exist, so a renamed object would pass here
        // unnoticed.
        for (const char* hidden :
             {"Playfield", "ParkingLot8", "Canvas/TopBar", "Canvas/HudButtons", "Canvas/HudOfferButtons"})
            EXPECT_FALSE(Shown(in, hidden)) << hidden;
        EXPECT_TRUE(Shown(in, "MiniGame/MiniGameCanvas/Map")) << "the game opens on its level map";
        EXPECT_EQ(in["state"]["Parking"]["state"], "None") << "no level runs before a card is chosen";
        EXPECT_EQ(scenario::SlotModel(in), board) << "no delivery box dropped in 42 s";
        EXPECT_TRUE(Entry(in)["InMiniMergeGameForRank"].get<bool>());
    }
    SCOPED_TRACE("back in the main game");
    scenario::ScenarioRun run;
    run.Seed(player);
    // Leaving at 50 s gives the main game 7 s to be rebuilt before the dump.
    auto played = run.Play(57, enter + "50 tap MiniGame/MiniGameCanvas/Map/ExitButton\n");
    ASSERT_EQ(played.exitCode, 0) << played.err;
    EXPECT_TRUE(scenario::ScriptWarnings(played.err).empty()) << played.err;
    const nlohmann::json after = run.Dump();
    EXPECT_FALSE(Entry(after)["isInMiniGame"].get<bool>());
    EXPECT_FALSE(Shown(after, "MiniGame"));
    EXPECT_TRUE(Shown(after, "Playfield"));
    EXPECT_TRUE(Shown(after, "Canvas/TopBar"));
    EXPECT_EQ(scenario::SlotModel(after), board);
    EXPECT_EQ(scenario::ParkedObjects(after), board);
    // A missing quantity reads as 0 and fails the comparison instead of throwing.
    EXPECT_DOUBLE_EQ(after["state"]["CoinManager"].value("quantity", 0.0), 54321);
    EXPECT_DOUBLE_EQ(after["state"]["DiamondManager"].value("quantity", 0.0), 7);
    EXPECT_FALSE(Entry(after)["InMiniMergeGameForRank"].get<bool>()) << "cleared on leaving";
    EXPECT_TRUE(Entry(after)["InMiniMergeGameForLimitedTimeOffer"].get<bool>()) << "kept for the process";
    EXPECT_EQ(Entry(after)["button"], "live");
    // Reads the store after the game has quit, which shows the coins were saved and not just held
    // in memory.
    EXPECT_EQ(run.Saved(ENUM_prefsKeys::coinQuantity), "54321");
}

}  // namespace
