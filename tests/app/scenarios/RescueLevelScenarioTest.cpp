/*
 * Plays the rescue mini game's first level through the real executable, from winning and replaying
 * it to running out of time. The board cannot be scripted in advance, so the script grows in
 * rounds: a run is played, its dump is read, the moves it allows are appended, and the longer
 * script is played again from the start in a fresh folder. This works because equal saves and
 * equal scripts give equal boards. Tests then extend the finished script with later taps and
 * compare dumps from different stopping times. Playing an existing run object again keeps its
 * folder and serves as a restart.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/scenarios/ScenarioRun.h"
#include "engine/core/Clock.h"
#include "foundations/ENUM_prefsKeys.h"
#include "support/LoopbackHttpServer.h"
#include "support/SntpResponder.h"

namespace {

const scenario::ReturningPlayer kPlayer{
    .levelIndex = 12, .lastFreeCar = 12, .diamonds = "7", .cars = R"({"1":5})"};
// Entered from the map: level 1's card, the two guide pages and the start tip; the level's clock
// runs from the tip's tap.
constexpr double kEntered = 10;
const std::string kEnter =
    "7 tap Canvas/HudOfferButtons/RescueButton\n"
    "8 tap MiniGame/MiniGameCanvas/Map/ScrollView/Content/Point1\n"
    "8.5 tap MiniGame/MiniGameCanvas/StartGameWindow/Box/Play\n"
    "9 tap MiniGame/MiniGameCanvas/GuideWindow/Box/Next\n"
    "9.5 tap MiniGame/MiniGameCanvas/GuideWindow/Box/Start\n"
    "10 tap MiniGame/MiniGameCanvas/Tutorial/Parent/ClickButton\n";

// The first level's walk-through done before: the start tip alone greets the level.
void SeedPlayer(scenario::ScenarioRun& run) {
    run.Seed(kPlayer);
    run.SeedValues({{ToString(ENUM_prefsKeys::MiniGameTutorialGameEnter), "1"}});
}

// Returns a reference into the dump, so the dump has to outlive it. With a temporary dump the
// value must be read within the same statement.
const nlohmann::json& Rescue(const nlohmann::json& dump) {
    return dump["state"]["Parking"];
}

// Slots count from 0 in the dump and from 1 in the scene: index 0 is Slot1.
std::string SlotPath(int index) {
    return "MiniGame/Layouts/Layout0/Slot" + std::to_string(index + 1);
}

// The next moves the board allows, from a dump: every landed item box tapped, and the items of
// one level paired off and dragged together, half a second apart from `at` on.
std::string Moves(const nlohmann::json& parking, double& at) {
    // The moves rest on one snapshot. An item that appears through a merge or from a box is not
    // known here and is picked up by the next round's dump.
    std::ostringstream lines;
    std::map<int, std::vector<int>> byLevel;
    const nlohmann::json& slots = parking["slots"];
    for (int i = 0; i < static_cast<int>(slots.size()); ++i) {
        const nlohmann::json& slot = slots[static_cast<size_t>(i)];
        // Leaves out slots whose count is not 1, such as empty ones, since they have no single
        // item or box to act on.
        if (slot.value("count", 0) != 1) continue;
        if (slot.contains("item")) byLevel[slot["item"].get<int>()].push_back(i);
        // A box that is still falling is skipped and gets its tap in a later round, once it is
        // reported as landed.
        if (slot.contains("box") && slot.value("landed", false)) {
            lines << at << " tap " << SlotPath(i) << "/Holder/Box\n";
            // The time is passed by reference and moves on with each line, so lines never share a
            // moment and the caller knows where the next round may begin.
            at += 0.3;
        }
    }
    for (const auto& [level, held] : byLevel)
        for (size_t pair = 0; pair + 1 < held.size(); pair += 2) {
            lines << at << " drag " << SlotPath(held[pair]) << "/Holder/MergeItem "
                  << SlotPath(held[pair + 1]) << "\n";
            at += 0.6;
        }
    return lines.str();
}

// Played to the goal by reading the board after each round of moves: a fresh data folder under
// the scenarios' fixed seed replays the same board, so each run extends the one before.
struct Played {
    // The script up to the last dump, without moves for the state in which the play stopped. Tests
    // append their own taps to it.
    std::string script;
    // Seconds of play of the run that found the level over.
    double seconds = 0;
};

using Stop = std::function<bool(const nlohmann::json&)>;

bool Over(const nlohmann::json& dump) {
    // Holds for a loss as well as a win, so callers still have to check which of the two it was.
    return Rescue(dump)["state"] != "Running";
}

// From `script`, whose level runs from `at` on, until `stop` holds for the dump of a round.
Played PlayToTheGoal(std::unique_ptr<scenario::ScenarioRun>& run, nlohmann::json& last,
                     std::string script = kEnter, double at = kEntered + 2, const Stop& stop = Over) {
    // Example: with at = 12 the first run lasts 13.5 s and its moves start at 13.5. Two drags take
    // the time to 14.7, so the second run ends at 16.2. The rounds are capped at 40 so that a
    // stuck board ends the loop; the caller's own check of the state then fails.
    for (int round = 0; round < 40; ++round) {
        // The caller's pointer is replaced each round, so at the end it holds the folder of the
        // last run and can be asked for its saved values.
        run = std::make_unique<scenario::ScenarioRun>();
        SeedPlayer(*run);
        auto played = run->Play(at + 1.5, script);
        EXPECT_EQ(played.exitCode, 0) << played.err;
        EXPECT_TRUE(scenario::ScriptWarnings(played.err).empty()) << played.err;
        last = run->Dump();
        if (stop(last)) return {script, at + 1.5};
        // New moves start no earlier than the moment the dump was taken. An earlier one would
        // change the part already played, and the board just read would no longer be the one they
        // meet.
        at += 1.5;
        const std::string moves = Moves(Rescue(last), at);
        script += moves;
        // With nothing to do, a second passes before the next look, which gives falling boxes time
        // to land.
        if (moves.empty()) at += 1;
    }
    return {script, at};
}

TEST(RescueLevelScenarioTest, LevelOneIsWonByTappingBoxesAndMergingAndPaysItsDiamondsOnce) {
    std::unique_ptr<scenario::ScenarioRun> run;
    nlohmann::json won;
    const Played played = PlayToTheGoal(run, won);
    // Checked before the rewards, because the helper also returns after a loss or when its rounds
    // run out.
    ASSERT_EQ(Rescue(won)["state"], "Win") << Rescue(won).dump(1) << played.script;
    EXPECT_EQ(Rescue(won)["xp"], 40.0);
    EXPECT_GT(Rescue(won)["boxGenerated"].get<int>(), 0) << "merges dropped boxes";
    EXPECT_EQ(won["state"]["MiniSave"]["HighestLevel"], 1);
    // The leading 0 is the entry for level 1; the rest of the list is of no interest here.
    EXPECT_EQ(won["state"]["MiniSave"]["MiniRewards"].get<std::string>().substr(0, 2), "0,") << "claimed";
    EXPECT_DOUBLE_EQ(won["state"]["DiamondManager"].value("quantity", 0.0), 7 + 10) << "its winGemReward";
    // The run ended right after the win, before any window was confirmed, so the stored total does
    // not depend on the player pressing a button.
    EXPECT_EQ(run->Saved(ENUM_prefsKeys::DiamondQuantity), "17") << "stored the moment it was won";

    std::ostringstream exit;
    exit << played.seconds + 4 << " tap MiniGame/MiniGameCanvas/ExitButton\n";
    // Plays the script again in the folder that already holds the win and its 17 diamonds. A
    // second payment would raise the total checked below.
    auto out = run->Play(played.seconds + 8, played.script + exit.str());
    ASSERT_EQ(out.exitCode, 0) << out.err;
    const nlohmann::json back = run->Dump();
    EXPECT_FALSE(back["state"]["MiniGameManager"]["isInMiniGame"].get<bool>());
    EXPECT_EQ(scenario::Field(back, "Canvas/TopBar/TopStatistic/Diamonds", "text"), "17");

    SCOPED_TRACE("a restart");
    // No taps and a later clock: what this run shows can only come from the saved files.
    auto again = run->Play(3, "", "2026-03-01T12:00:00Z");
    ASSERT_EQ(again.exitCode, 0) << again.err;
    const nlohmann::json restarted = run->Dump();
    EXPECT_DOUBLE_EQ(restarted["state"]["DiamondManager"].value("quantity", 0.0), 17);
    EXPECT_EQ(scenario::Field(restarted, "Canvas/TopBar/TopStatistic/Diamonds", "text"), "17");
    EXPECT_EQ(restarted["state"]["MiniSave"]["HighestLevel"], 1);
}

std::string At(const std::string& path) {
    return "MiniGame/MiniGameCanvas/" + path;
}

std::string Line(double at, const std::string& what) {
    std::ostringstream line;
    line << at << " " << what << "\n";
    return line.str();
}

// The player wins level 1, sees the repair banner, the rescue and the win window with its
// diamonds, goes back to the map (point 2 current), plays level 1 again to its goal for nothing,
// and leaves from the map with the diamonds of the first win, stored as they are shown.
TEST(RescueLevelScenarioTest, ASecondWinOfLevelOnePaysNothingAndTheMapsExitCarriesTheDiamonds) {
    std::unique_ptr<scenario::ScenarioRun> run;
    // The script played from the start in a fresh data folder.
    auto play = [&run](double seconds, const std::string& script) {
        run = std::make_unique<scenario::ScenarioRun>();
        SeedPlayer(*run);
        auto played = run->Play(seconds, script);
        EXPECT_EQ(played.exitCode, 0) << played.err;
        EXPECT_TRUE(scenario::ScriptWarnings(played.err).empty()) << played.err;
        return run->Dump();
    };
    nlohmann::json won;
    const Played first = PlayToTheGoal(run, won);
    ASSERT_EQ(Rescue(won)["state"], "Win") << first.script;
    // The helper stops within moments of the win, early enough to catch the banner that comes
    // before the rescue.
    EXPECT_TRUE(scenario::Shown(won, At("RepairWindow"))) << "the tool has reached the plane";
    EXPECT_EQ(scenario::Field(won, At("RepairWindow/Text"), "text"),
              "Use the wrench to repair the airplane!");

    // The win window comes about 6.9 s after the win, the rescue scene before it.
    const double t = first.seconds;
    // At t + 8 the banner and the rescue have passed and the window is up. The Continue tap
    // follows at t + 8.5, so this state is dumped before it is left.
    const nlohmann::json window = play(t + 8, first.script);
    EXPECT_FALSE(scenario::Shown(window, At("RepairWindow")));
    EXPECT_TRUE(scenario::Shown(window, At("WinWindow")));
    EXPECT_EQ(scenario::Field(window, At("WinWindow/Box/Reward"), "text"), "10 Gems");
    EXPECT_EQ(window["state"]["SpineCharacter"]["state"], "Win");

    const std::string back = first.script + Line(t + 8.5, "tap " + At("WinWindow/Box/Continue"));
    const nlohmann::json map = play(t + 9.5, back);
    EXPECT_TRUE(scenario::Shown(map, At("Map")));
    EXPECT_FALSE(scenario::Shown(map, At("WinWindow")));
    // The dump counts points from 0, so index 0 is Point1, the level just won; index 1 is now open
    // and index 2 still shut.
    EXPECT_EQ(map["state"]["Map"]["points"][0], "done");
    EXPECT_EQ(map["state"]["Map"]["points"][1], "current");
    EXPECT_EQ(map["state"]["Map"]["points"][2], "locked");

    const std::string card = back + Line(t + 10, "tap " + At("Map/ScrollView/Content/Point1"));
    // Stops at t + 10.4, between the tap that opens the card at t + 10 and the Play tap at t +
    // 10.5, the only time the card can be read.
    EXPECT_EQ(scenario::Field(play(t + 10.4, card), At("StartGameWindow/Box/PrizeNumber"), "text"),
              "Already claimed");
    // Repeats the entry steps of kEnter from the card on, as the level's guide pages and start tip
    // come up on a replay too.
    const std::string replay = card + Line(t + 10.5, "tap " + At("StartGameWindow/Box/Play")) +
                               Line(t + 11, "tap " + At("GuideWindow/Box/Next")) +
                               Line(t + 11.5, "tap " + At("GuideWindow/Box/Start")) +
                               Line(t + 12, "tap " + At("Tutorial/Parent/ClickButton"));
    nlohmann::json again;
    // The level's clock starts with the tip's tap at t + 12, so the moves begin two seconds later,
    // the same lead that kEntered + 2 gives the first play.
    const Played second = PlayToTheGoal(run, again, replay, t + 14);
    ASSERT_EQ(Rescue(again)["state"], "Win") << second.script;
    EXPECT_EQ(again["state"]["MiniSave"]["HighestLevel"], 1) << "a level below the highest raises nothing";
    // Both wins happened in this one run: 7 seeded plus 10 for the first win make 17, and a second
    // reward would make it 27.
    EXPECT_DOUBLE_EQ(again["state"]["DiamondManager"].value("quantity", 0.0), 17) << "no second diamonds";
    EXPECT_EQ(run->Saved(ENUM_prefsKeys::DiamondQuantity), "17");

    const double u = second.seconds;
    EXPECT_EQ(scenario::Field(play(u + 8, second.script), At("WinWindow/Box/Reward"), "text"),
              "Already claimed");
    const nlohmann::json home =
        play(u + 12, second.script + Line(u + 8.5, "tap " + At("WinWindow/Box/Continue")) +
                         Line(u + 9.5, "tap " + At("Map/ExitButton")));
    EXPECT_FALSE(home["state"]["MiniGameManager"]["isInMiniGame"].get<bool>());
    EXPECT_EQ(scenario::Field(home, "Canvas/TopBar/TopStatistic/Diamonds", "text"), "17");
    EXPECT_EQ(run->Saved(ENUM_prefsKeys::DiamondQuantity), "17");

    SCOPED_TRACE("a restart right after");
    // Uses the folder of the run that ended at home, so it shows that the total on screen had also
    // been stored.
    auto restart = run->Play(3, "", "2026-03-01T12:00:00Z");
    ASSERT_EQ(restart.exitCode, 0) << restart.err;
    const nlohmann::json restarted = run->Dump();
    EXPECT_DOUBLE_EQ(restarted["state"]["DiamondManager"].value("quantity", 0.0), 17);
    EXPECT_EQ(scenario::Field(restarted, "Canvas/TopBar/TopStatistic/Diamonds", "text"), "17");
    EXPECT_EQ(restarted["state"]["MiniSave"]["HighestLevel"], 1);
    EXPECT_EQ(restarted["state"]["MiniSave"]["MiniRewards"].get<std::string>().substr(0, 2), "0,");
}

const std::string kTakeTime = "MiniGame/MiniGameCanvas/ExtraTimePopUp/Box/TakeTime";
const std::string kGameOver = "MiniGame/MiniGameCanvas/GameOverPopUp";

// Level 1 drops a timer every sixth box: the first to land pauses the level under its guide, and
// the guide's own tap opens the box for its five seconds.
TEST(RescueLevelScenarioTest, TheFirstTimerBoxsGuidePausesTheLevelAndItsTapOpensTheBox) {
    std::unique_ptr<scenario::ScenarioRun> run;
    nlohmann::json guided;
    // Also stops when the level ends, so a board that never shows the guide does not use up the
    // rounds. The assertion below then tells the two endings apart.
    const Played played = PlayToTheGoal(run, guided, kEnter, kEntered + 2, [](const nlohmann::json& dump) {
        return Over(dump) || dump["state"]["Tutorial"].value("isInTutorial", false);
    });
    const nlohmann::json& guide = guided["state"]["Tutorial"];
    ASSERT_TRUE(guide["isInTutorial"].get<bool>()) << played.script;
    EXPECT_EQ(guide["text"], "<color=green>Click</color> on green box to get extra time!");
    EXPECT_EQ(guide["flags"]["firstTimer"], 0) << "set by the guide's tap";
    EXPECT_EQ(Rescue(guided)["state"], "Running");
    int timers = 0;
    // The comparison counts as 0 or 1, and slots without a box compare as an empty text.
    for (const auto& slot : Rescue(guided)["slots"]) timers += slot.value("box", "") == "Timer";
    EXPECT_GE(timers, 1);
    const double left = Rescue(guided)["timeLeft"].get<double>();

    scenario::ScenarioRun paused;
    SeedPlayer(paused);
    // The same script with three more seconds and no further tap. A running clock would have lost
    // those seconds, so the exact match shows that it stands still.
    ASSERT_EQ(paused.Play(played.seconds + 3, played.script).exitCode, 0);
    EXPECT_DOUBLE_EQ(Rescue(paused.Dump())["timeLeft"].get<double>(), left)
        << "the clock stands under the guide";

    scenario::ScenarioRun tapped;
    SeedPlayer(tapped);
    // The tap comes at 0.5 s and the run ends at 2.5 s after the guided dump, which leaves 2 s of
    // running clock. With 40 s left before, 43 s would be expected after.
    auto out = tapped.Play(played.seconds + 2.5,
                           played.script + Line(played.seconds + 0.5,
                                                "tap MiniGame/MiniGameCanvas/Tutorial/Parent/ClickButton"));
    ASSERT_EQ(out.exitCode, 0) << out.err;
    EXPECT_TRUE(scenario::ScriptWarnings(out.err).empty()) << out.err;
    const nlohmann::json opened = tapped.Dump();
    EXPECT_FALSE(opened["state"]["Tutorial"]["isInTutorial"].get<bool>());
    EXPECT_EQ(opened["state"]["Tutorial"]["flags"]["firstTimer"], 1);
    // 2 s of clock after the tap, and the box's 5 s added at the end of its vanish.
    EXPECT_NEAR(Rescue(opened)["timeLeft"].get<double>(), left - 2 + 5, 0.25);
    // Only the last sound played is looked at, so opening the box must not be followed by another
    // sound before the run ends.
    EXPECT_EQ(opened["state"]["SoundPlayer"]["played"].back(), "rescue_box")
        << opened["state"]["SoundPlayer"].dump();
}

// A run lost through the extra-time popup's pack offer: the pack window opens over the lost
// level's card, which shows the bar's text; buying the pack through the store's sheet redraws the
// card with the pack's five-fold reward at once.
TEST(RescueLevelScenarioTest, ThePackBoughtOverALostLevelsCardRedrawsItAtFiveTimes) {
    std::unique_ptr<scenario::ScenarioRun> run;
    nlohmann::json some;
    // Stops as soon as 10 of the 40 points are earned. The level must be lost with a bar that is
    // not empty, or the card's copy of its text could not be told from a starting value.
    const Played played = PlayToTheGoal(run, some, kEnter, kEntered + 2, [](const nlohmann::json& dump) {
        return Over(dump) || Rescue(dump)["xp"].get<double>() >= 10;
    });
    ASSERT_EQ(Rescue(some)["state"], "Running") << played.script;
    // The clock starts at about 10 s and lasts 120 s, so with no further moves it runs out near
    // 130 s and the popup is waiting when the tap comes at 134 s.
    const std::string offer = played.script + "134 tap " + At("ExtraTimePopUp/Box/PackOffer") + "\n";
    scenario::ScenarioRun lost;
    SeedPlayer(lost);
    auto out = lost.Play(138, offer);
    ASSERT_EQ(out.exitCode, 0) << out.err;
    EXPECT_TRUE(scenario::ScriptWarnings(out.err).empty()) << out.err;
    const nlohmann::json card = lost.Dump();
    // Choosing the pack gives up the extra time, so the level is already lost while the pack
    // window is still open above the card.
    EXPECT_EQ(Rescue(card)["state"], "GameOver");
    EXPECT_EQ(Rescue(card)["extraTimePopup"], "none");
    EXPECT_TRUE(scenario::Shown(card, "Canvas/HalfPages/MiniPackWindow"));
    EXPECT_TRUE(scenario::Shown(card, kGameOver));
    const std::string bar = scenario::Field(card, At("XpBar/Text"), "text");
    EXPECT_NE(bar, "0/40");
    // The card repeats the bar's text as it stood at the loss; both are read from the same dump.
    EXPECT_EQ(scenario::Field(card, kGameOver + "/Box/Progress/Text", "text"), bar);
    EXPECT_EQ(scenario::Field(card, kGameOver + "/Box/PrizeNumber", "text"), "Reward = 10");

    scenario::ScenarioRun bought;
    SeedPlayer(bought);
    // Buying takes two taps, one in the pack window and one in the store's sheet that opens from
    // it.
    out = bought.Play(141, offer + "138.5 tap Canvas/HalfPages/MiniPackWindow/Box/Buy\n" +
                               "139.5 tap StoreCanvas/StoreSheet/Box/Buy\n");
    ASSERT_EQ(out.exitCode, 0) << out.err;
    EXPECT_TRUE(scenario::ScriptWarnings(out.err).empty()) << out.err;
    const nlohmann::json redrawn = bought.Dump();
    EXPECT_EQ(redrawn["state"]["MiniSave"]["MiniGamePackPurchased"], 1)
        << redrawn["state"]["MiniSave"].dump();
    EXPECT_FALSE(scenario::Shown(redrawn, "Canvas/HalfPages/MiniPackWindow"));
    EXPECT_TRUE(scenario::Shown(redrawn, kGameOver));
    // The first level's 10 times five. The card was never closed, so it must have been redrawn in
    // place.
    EXPECT_EQ(scenario::Field(redrawn, kGameOver + "/Box/PrizeNumber", "text"), "Reward = 50");
}

const std::string kGiveUp = "MiniGame/MiniGameCanvas/ExtraTimePopUp/Box/Exit";

// Level 1 lasts 120 s: at zero the sponsored offer waits; offline its button asks nothing and
// its exit loses at once.
TEST(RescueLevelScenarioTest, OfflineTheRunOutClockKeepsTheOfferOpenAndItsExitLoses) {
    scenario::ScenarioRun run;
    SeedPlayer(run);
    // The level's clock runs out near 130 s, so the button is tapped with the offer already up.
    const std::string wait = kEnter + "134 tap " + kTakeTime + "\n";
    auto played = run.Play(137, wait);
    ASSERT_EQ(played.exitCode, 0) << played.err;
    EXPECT_TRUE(scenario::ScriptWarnings(played.err).empty()) << played.err;
    const nlohmann::json open = run.Dump();
    // Time is at zero but the level is not over yet: the loss waits until the player answers the
    // offer.
    EXPECT_EQ(Rescue(open)["state"], "Running");
    EXPECT_EQ(Rescue(open)["extraTimePopup"], "ad");
    EXPECT_EQ(Rescue(open)["_tracker"], 1);
    EXPECT_DOUBLE_EQ(Rescue(open)["timeLeft"].get<double>(), 0);
    EXPECT_EQ(scenario::Field(open, "MiniGame/MiniGameCanvas/TimerBar/Text", "text"), "00:00");

    scenario::ScenarioRun fresh;
    SeedPlayer(fresh);
    // Starts over in a new folder with the earlier taps repeated, then leaves the offer at 137 s.
    // Two seconds are enough to see the loss.
    played = fresh.Play(139, wait + "137 tap " + kGiveUp + "\n");
    ASSERT_EQ(played.exitCode, 0) << played.err;
    const nlohmann::json lost = fresh.Dump();
    EXPECT_EQ(Rescue(lost)["state"], "GameOver");
    EXPECT_EQ(Rescue(lost)["extraTimePopup"], "none");
    EXPECT_TRUE(scenario::Shown(lost, "MiniGame/MiniGameCanvas/GameOverPopUp"));
}

TEST(RescueLevelScenarioTest, OnlineTheSponsoredBreakGivesFifteenSeconds) {
    scenario::ScenarioRun run;
    SeedPlayer(run);
    // Answers the root address with "ok" so that the game finds a network on this machine. It must
    // stay alive until the run has ended.
    test::LoopbackHttpServer api{[](httplib::Server& server) {
        server.Get("/", [](const httplib::Request&, httplib::Response& reply) {
            reply.set_content("ok", "text/plain");
        });
    }};
    // The time server speaks NTP seconds, which count from 1900; 2208988800 is the distance from
    // there to the Unix epoch. Its clock thus agrees with the start time of the run.
    test::SntpResponder time{
        static_cast<uint32_t>(engine::ToUnixSeconds(*engine::ParseIso8601(scenario::ScenarioRun::kStart)) +
                              2208988800),
        0};
    // The tap comes at 134 s and the run ends at 143 s, which leaves room for the break and still
    // falls within the time it grants.
    auto played = run.PlayOnline(143, kEnter + "134 tap " + kTakeTime + "\n",
                                 "http://127.0.0.1:" + std::to_string(api.port()) + "/api",
                                 "127.0.0.1:" + std::to_string(time.port()));
    ASSERT_EQ(played.exitCode, 0) << played.err;
    const nlohmann::json extended = run.Dump();
    EXPECT_EQ(Rescue(extended)["state"], "Running");
    EXPECT_EQ(Rescue(extended)["extraTimePopup"], "none");
    EXPECT_EQ(Rescue(extended)["_tracker"], 1);
    const double left = Rescue(extended)["timeLeft"].get<double>();
    // The exact value depends on when the break ended. Above 0 and at most 15 fits a single grant
    // that has begun to run down.
    EXPECT_GT(left, 0);
    EXPECT_LE(left, 15);
    std::ifstream events(run.dataDir() / "analytics.jsonl");
    std::map<std::string, int> logged;
    // Searching for the name with its quotes matches whole names only. A line adds at most 1 to a
    // name, so the totals are numbers of log lines.
    for (std::string line; std::getline(events, line);)
        for (const char* name : {"req_ad_miniGame", "req_ad_minigame_lifeExtend"})
            logged[name] += line.find(std::string("\"") + name + "\"") != std::string::npos;
    EXPECT_EQ(logged["req_ad_miniGame"], 1);
    EXPECT_EQ(logged["req_ad_minigame_lifeExtend"], 1);
}

}  // namespace
