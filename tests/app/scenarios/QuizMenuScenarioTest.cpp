/*
 * Plays the quiz's menu screens through the real executable and checks the dumped UI state and the
 * saved keys. A test seeds a data folder, writes a script of timed taps, lets the process run for
 * a set number of seconds and then reads the dump taken at its end. Options stand in a drawn
 * order, so a test that answers a question first spends a separate run on finding the right
 * button. Playing the same run object again keeps its folder and so acts as a restart, while a new
 * object starts from a fresh save.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/scenarios/ScenarioRun.h"

// The quiz's level list, main menu and intro demo as the real executable plays them.
namespace {

const std::string kPanel = "QuizCanvas/MiniGamePanel/";
const std::string kEnter = "7 tap Canvas/HudOfferButtons/QuizButton\n";

// std::to_string writes six decimals, so Tap(12, "CloseButton") gives "12.000000 tap
// QuizCanvas/MiniGamePanel/CloseButton". The path is relative to the quiz panel; taps on the HUD,
// such as kEnter, have to be written out in full.
std::string Tap(double at, const std::string& path) {
    return std::to_string(at) + " tap " + kPanel + path + "\n";
}

// Questions count from 0 in the saved keys and in levelButtons, but the grid's nodes count from 1:
// Level(4) names Level5, the button behind completed_0_4.
std::string Level(int q) {
    return "LevelSelectPanel/LevelScrollView/LevelGrid/Level" + std::to_string(q + 1);
}

// Marks the intro demo as seen. Without these keys the demo would open on entry and stand between
// the script and the menu it wants to tap.
const std::vector<std::pair<std::string, std::string>> kSeen = {{"demo_Seen_0", "1"},
                                                                {"HasSeenToturial", "1"}};

// The values are taken by copy because the seen flags are appended to them; the caller's list
// stays as it was and can prepare a second folder alike.
void Prepare(scenario::ScenarioRun& run, std::vector<std::pair<std::string, std::string>> values) {
    run.Seed({.levelIndex = 12, .lastFreeCar = 10, .diamonds = "5"});
    values.insert(values.end(), kSeen.begin(), kSeen.end());
    run.SeedValues(values);
}

// The button that shows option `option` of the question opened by `script`, read from a first run
// of a fresh folder (the fixed seed repeats the order).
int ButtonOf(const std::vector<std::pair<std::string, std::string>>& values, const std::string& script,
             double seconds, int option) {
    // The probe has its own folder, so what it plays leaves no trace in the run under test. It
    // must get the same values and script as that run up to the question, or the order it reads
    // would not carry over.
    scenario::ScenarioRun first;
    Prepare(first, values);
    auto played = first.Play(seconds, script);
    EXPECT_EQ(played.exitCode, 0) << played.err;
    // optionOrder maps a button position to the option shown there. With [1, 0], option 0 is found
    // at p = 1, so the script has to tap Option1.
    const nlohmann::json order = first.Dump()["state"]["UIManager"]["optionOrder"];
    for (size_t p = 0; p < order.size(); ++p)
        if (order[p] == option) return static_cast<int>(p);
    // Reached when the option is not in the list, for example because the question never opened.
    // The failure is recorded and 0 is returned so that the caller can go on.
    ADD_FAILURE() << order.dump();
    return 0;
}

TEST(QuizMenuScenarioTest, AWaitShowsRedWithItsTimeAndFourHoursLaterThePlayableWhite) {
    const std::vector<std::pair<std::string, std::string>> done = {{"CurrentStoryLevel_0", "3"},
                                                                   {"completed_0_0", "1"},
                                                                   {"completed_0_1", "1"},
                                                                   {"completed_0_2", "1"},
                                                                   {"completed_0_3", "1"}};
    const std::string open = kEnter + Tap(12, "MainMenuPanel/Story0") + Tap(13, Level(4));
    // Option 1 is the wrong answer here. The probe stops at 14 s, the very time of the answering
    // tap, so the question is open but still unanswered.
    const int wrong = ButtonOf(done, open, 14, 1);
    scenario::ScenarioRun run;
    Prepare(run, done);
    const std::string script =
        open + Tap(14, "QuestionPanel/Option" + std::to_string(wrong)) + Tap(15, "RetryPanel/WaitButton");
    auto played = run.Play(17, script);
    ASSERT_EQ(played.exitCode, 0) << played.err;
    EXPECT_TRUE(scenario::ScriptWarnings(played.err).empty()) << played.err;
    nlohmann::json ui = run.Dump()["state"]["UIManager"];
    ASSERT_EQ(ui["panel"], "levelSelect") << ui.dump();
    EXPECT_EQ(ui["levelButtons"][4]["colour"], "#FF0000");
    // The wait is chosen at 15 s and the run ends at 17 s, so about 3:59:58 of the four hours
    // remains and shows as 03h:59m, with the seconds cut off.
    EXPECT_EQ(ui["levelButtons"][4]["timer"], "Remaining Time: \u23F0 03h:59m");
    EXPECT_EQ(ui["levelButtons"][3]["colour"], "#00FF00");
    // The buttons after the waiting one show two different locks: index 5 lacks its predecessor,
    // while index 6 asks for plane 11 and the seeded player has only reached 10.
    EXPECT_EQ(ui["levelButtons"][5]["lockText"], "Complete the previous question.");
    EXPECT_EQ(ui["levelButtons"][6]["lockText"], "Unlocks at Plane 11");
    EXPECT_EQ(ui["levelButtons"][9]["badge"], "20");

    // Same folder, later clock. The wait began some 15 s after the first start at 10:00, so it
    // ends shortly after 14:00 and a start at 14:01 is past it.
    played = run.Play(14, kEnter + Tap(12, "MainMenuPanel/Story0"), "2026-03-01T14:01:00Z");
    ASSERT_EQ(played.exitCode, 0) << played.err;
    ui = run.Dump()["state"]["UIManager"];
    ASSERT_EQ(ui["panel"], "levelSelect");
    EXPECT_EQ(ui["levelButtons"][4]["colour"], "#FFFFFF");
    EXPECT_TRUE(ui["levelButtons"][4]["interactable"].get<bool>());
    EXPECT_EQ(ui["levelButtons"][4]["timer"], "");
}

TEST(QuizMenuScenarioTest, TheMenuDressesTheHeroByWealthAndShowsFriendsAndTheTown) {
    // Story 2's first right answer pays 6000: from -1000 exactly 5000, the first rich look.
    const std::vector<std::pair<std::string, std::string>> values = {{"total_rewards_2", "-1000"},
                                                                     {"char_rewards_1_0", "6"},
                                                                     {"char_rewards_1_2", "6"},
                                                                     {"CurrentStoryLevel_3", "2"}};
    const std::string open = kEnter + Tap(12, "MainMenuPanel/Story2") + Tap(13, Level(0));
    // The probe uses the same values as the two runs below, as the seeded rewards are part of what
    // must match.
    const int right = ButtonOf(values, open, 14, 0);
    const std::string script = open + Tap(14, "QuestionPanel/Option" + std::to_string(right)) +
                               Tap(15, "CorrectPanel/OkButton") + Tap(16, "CloseButton");
    // Just back on the menu, and a few seconds later.
    scenario::ScenarioRun arriving;
    Prepare(arriving, values);
    // The menu is reached by the tap at 16 s. Stopping 0.3 s later catches the change of look
    // while its effect is still on screen; the second run stops at 19 s, when it is over.
    auto played = arriving.Play(16.3, script);
    ASSERT_EQ(played.exitCode, 0) << played.err;
    EXPECT_TRUE(scenario::ScriptWarnings(played.err).empty()) << played.err;
    nlohmann::json menu = arriving.Dump()["state"]["UIManager"]["menu"];
    EXPECT_EQ(menu["heroSkin"], "tier_0") << "the hero arrives in the old look";
    EXPECT_TRUE(menu["effectShown"].get<bool>()) << menu.dump();

    // A fresh folder is needed because the first run has already stored the reward; playing on in
    // it would not start from -1000 again.
    scenario::ScenarioRun settled;
    Prepare(settled, values);
    played = settled.Play(19, script);
    ASSERT_EQ(played.exitCode, 0) << played.err;
    EXPECT_EQ(settled.Saved("total_rewards_2"), "5000");
    menu = settled.Dump()["state"]["UIManager"]["menu"];
    EXPECT_EQ(menu["heroSkin"], "tier_4");
    EXPECT_EQ(menu["heroWears"], "tier_4+head_1");
    // Exactly one effect is expected: the change of look is played once and does not repeat while
    // the menu stays open.
    EXPECT_EQ(menu["effectsPlayed"], 1);
    EXPECT_FALSE(menu["effectShown"].get<bool>());
    EXPECT_EQ(menu["background"], 3) << "story 3's progress 2 shows the fourth town";
    ASSERT_EQ(menu["sideCharacters"].size(), 2u) << menu.dump();
    EXPECT_EQ(menu["sideCharacters"][0]["title"], "Selena-right");
    EXPECT_EQ(menu["sideCharacters"][1]["title"], "Tina");
}

// The entry's pointer waits for the pages over the board: on a board at an even top level the
// limited offer opens with the quiz's unlock window; the hand comes only once the offer is closed.
TEST(QuizMenuScenarioTest, TheEntryPointerWaitsUntilTheLimitedOfferIsClosed) {
    const std::string offer = "Canvas/FullPages/NewLimitedTimeOffer";
    // The OK tap at 14 s closes the unlock window, so by the dump at 15.5 s the offer is the one
    // page left that can hold back the hand. The offer is closed at 16 s.
    const std::string script =
        "14 tap Canvas/HalfPages/UnlockTourItemWindow/Box/OK\n15.5 dump offer.json\n16 tap " + offer +
        "/Box/Close\n";
    scenario::ScenarioRun run;
    // Seeds the entry's tutorial as unseen, since the pointer under test belongs to it.
    run.Seed({.levelIndex = 30,
              .lastFreeCar = 40,
              .cars = R"({"1":39,"2":40,"3":38,"4":39,"5":40})",
              .racing = R"({"1":true,"2":true,"3":true})",
              .quizTutorialSeen = false});
    auto played = run.Play(18, script);
    ASSERT_EQ(played.exitCode, 0) << played.err;
    EXPECT_TRUE(scenario::ScriptWarnings(played.err).empty()) << played.err;
    // This dump was written by the script in the middle of the run. One process therefore gives
    // both states, covered and uncovered, and nothing is restarted in between.
    const nlohmann::json covered = nlohmann::json::parse(test::ReadFile(run.folder() / "offer.json"));
    // Has to hold before the rest means anything: with no offer on screen, a missing hand would
    // prove nothing about waiting.
    ASSERT_TRUE(scenario::Shown(covered, offer)) << "the offer opened with the unlock window";
    EXPECT_FALSE(scenario::Shown(covered, "Canvas/HalfPages/UnlockTourItemWindow"));
    EXPECT_FALSE(covered["state"]["TourElementHandler"]["pointing"].get<bool>())
        << "no hand on the quiz button under the offer";
    const nlohmann::json after = run.Dump();
    EXPECT_FALSE(scenario::Shown(after, offer));
    EXPECT_TRUE(after["state"]["TourElementHandler"]["pointing"].get<bool>())
        << "the hand once the offer is closed";
    EXPECT_TRUE(after["state"]["VuraDezMiniGameManager"]["tutorialSeen"].get<bool>());
}

TEST(QuizMenuScenarioTest, TheFirstEntryPlaysTheDemoOnceAndEndsWithTheHand) {
    // Seeds like Prepare but leaves out demo_Seen_0, which is what makes the demo play.
    auto fresh = [](scenario::ScenarioRun& run) {
        run.Seed({.levelIndex = 12, .lastFreeCar = 10, .diamonds = "5"});
        run.SeedValues({{"HasSeenToturial", "1"}});
    };
    std::string taps = kEnter;
    // Next is tapped at 13, 14.5 and 16 s. These three taps reach the last slide, and a fourth one
    // is what ends the demo.
    for (int i = 0; i < 3; ++i) taps += Tap(13 + 1.5 * i, "DemoLive/SafeArea/NextButton");

    scenario::ScenarioRun covering;
    fresh(covering);
    auto played = covering.Play(12.5, kEnter);
    ASSERT_EQ(played.exitCode, 0) << played.err;
    nlohmann::json state = covering.Dump()["state"];
    EXPECT_TRUE(state["DemoManager"]["running"].get<bool>()) << state["DemoManager"].dump();
    EXPECT_EQ(state["DemoManager"]["next"], "Next");
    EXPECT_EQ(state["DemoManager"]["picture"], "quiz_demo_room");

    scenario::ScenarioRun last;
    fresh(last);
    // Stops at 17.7 s, after the third tap and before the finishing one at 18 s.
    played = last.Play(17.7, taps);
    ASSERT_EQ(played.exitCode, 0) << played.err;
    EXPECT_TRUE(scenario::ScriptWarnings(played.err).empty()) << played.err;
    state = last.Dump()["state"];
    EXPECT_EQ(state["DemoManager"]["slide"], 3);
    EXPECT_EQ(state["DemoManager"]["next"], "Finish");
    // The demo is stored as seen only when it is finished. A player who quits on the last slide
    // gets it again.
    EXPECT_EQ(last.Saved("demo_Seen_0"), "<absent>");

    scenario::ScenarioRun run;
    fresh(run);
    played = run.Play(19.5, taps + Tap(18, "DemoLive/SafeArea/NextButton"));
    ASSERT_EQ(played.exitCode, 0) << played.err;
    EXPECT_TRUE(scenario::ScriptWarnings(played.err).empty()) << played.err;
    state = run.Dump()["state"];
    EXPECT_EQ(run.Saved("demo_Seen_0"), "1");
    EXPECT_TRUE(state["UIManager"]["menu"]["hand"].get<bool>());
    EXPECT_FALSE(state["DemoManager"]["running"].get<bool>());

    // A later start: no demo, no hand.
    played = run.Play(13, kEnter, "2026-03-01T11:00:00Z");
    ASSERT_EQ(played.exitCode, 0) << played.err;
    // This start used the folder in which the demo was finished, so the stored flag alone keeps
    // demo and hand away.
    state = run.Dump()["state"];
    EXPECT_FALSE(state["UIManager"]["menu"]["hand"].get<bool>());
    // DemoManager may be missing from the dump when no demo was started. The contains check comes
    // first because reading a bool from an absent entry would throw.
    EXPECT_FALSE(state.contains("DemoManager") && state["DemoManager"]["running"].get<bool>());
}

}  // namespace
