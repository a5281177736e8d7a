/*
 * Looks at the quiz figures at four moments of one story: walking in, arrived, Tina coming, and
 * everyone in place after the answer. Each moment is a fresh run with the same seed and the same
 * opening taps, ended at a different second, because a dump shows only the state in which the play
 * stopped. The second run also finds out which button carries option 2, and the last two runs tap
 * that button. The option order therefore has to repeat from run to run.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/scenarios/ScenarioRun.h"

// The story quiz's figures on the question and answer panels, as the real executable plays them.
namespace {

const std::string kPanel = "QuizCanvas/MiniGamePanel/";

// Story 1's first question (plane 8) opened from the HUD by a player at plane 10.
std::string OpenStoryOne() {
    // The question opens with the tap at 13, so the play lengths in the test count from there:
    // 13.35 is 0.35 s into the question.
    return "7 tap Canvas/HudOfferButtons/QuizButton\n12 tap " + kPanel + "MainMenuPanel/Story1\n13 tap " +
           kPanel + "LevelSelectPanel/LevelScrollView/LevelGrid/Level1\n";
}

// Has to come before Play, which starts from the seeded data. All four runs use it, so they differ
// only in their length and in the answer tap.
void Prepare(const scenario::ScenarioRun& run) {
    run.Seed({.levelIndex = 12, .lastFreeCar = 10});
    run.SeedValues({{"demo_Seen_0", "1"}, {"HasSeenToturial", "1"}});
}

// The dump's entry of the figure titled `title`, or null when it is not shown.
const nlohmann::json* FigureIn(const nlohmann::json& dump, const std::string& title) {
    // The pointer leads into the caller's dump and is valid only until that dump is assigned
    // again. The test therefore looks its figures up anew after each new dump.
    for (const nlohmann::json& figure : dump["state"]["UIManager"]["figures"])
        if (figure["title"] == title) return &figure;
    return nullptr;
}

TEST(QuizFiguresScenarioTest, StoryOnesFiguresWalkOntoTheQuestionAndTinaJoinsThemOnTheCorrectPanel) {
    // 0.35 s after the question opened: the hero walks, Anna waits off the right edge.
    scenario::ScenarioRun walking;
    Prepare(walking);
    auto played = walking.Play(13.35, OpenStoryOne());
    ASSERT_EQ(played.exitCode, 0) << played.err;
    EXPECT_TRUE(scenario::ScriptWarnings(played.err).empty()) << played.err;
    nlohmann::json dump = walking.Dump();
    ASSERT_EQ(dump["state"]["UIManager"]["panel"], "question");
    const nlohmann::json* hero = FigureIn(dump, "BoyCharacter");
    const nlohmann::json* anna = FigureIn(dump, "Anna");
    ASSERT_TRUE(hero && anna) << dump["state"]["UIManager"]["figures"].dump();
    EXPECT_EQ((*hero)["place"], "CharacterPlace0");
    EXPECT_EQ((*hero)["panel"], "QuestionPanel");
    // Strictly between the left edge at -1080 and the resting place at 0, so he has started and
    // not arrived. Anna still stands at exactly 1080, the right edge.
    EXPECT_GT((*hero)["x"].get<float>(), -1080);
    EXPECT_LT((*hero)["x"].get<float>(), 0);
    EXPECT_EQ((*anna)["x"], 1080);
    EXPECT_EQ(FigureIn(dump, "Tina"), nullptr) << "she comes with the right answer";
    EXPECT_FALSE(scenario::Shown(dump, kPanel + "QuestionPanel/ScenarioArea/thirdQuestionScenario"));

    // Arrived, each with its speech; option 2 pleases Anna and angers Tina.
    scenario::ScenarioRun arrived;
    Prepare(arrived);
    // 1.5 s into the question all three figures stand at 0 and the three speech boxes are open.
    played = arrived.Play(14.5, OpenStoryOne());
    ASSERT_EQ(played.exitCode, 0) << played.err;
    dump = arrived.Dump();
    for (const char* title : {"BoyCharacter", "Selena", "Anna"}) {
        const nlohmann::json* figure = FigureIn(dump, title);
        ASSERT_TRUE(figure) << title;
        EXPECT_EQ((*figure)["x"], 0) << title;
    }
    for (const char* box : {"questionScenario", "secondQuestionScenario", "thirdQuestionScenario"})
        EXPECT_TRUE(scenario::Shown(dump, kPanel + "QuestionPanel/ScenarioArea/" + box)) << box;
    // The options are laid out in a varying order, so the button is looked up: with the order 1,
    // 2, 0 option 2 sits at position 1 and the tap goes to Option1. The -1 stays when 2 is not in
    // the list, and the assertion stops the test before a wrong path is built.
    const nlohmann::json order = dump["state"]["UIManager"]["optionOrder"];
    int button = -1;
    for (size_t p = 0; p < order.size(); ++p)
        if (order[p] == 2) button = static_cast<int>(p);
    ASSERT_GE(button, 0) << order.dump();

    const std::string answer =
        OpenStoryOne() + "14.5 tap " + kPanel + "QuestionPanel/Option" + std::to_string(button) + "\n";
    // The correct panel opens at 14.7 with its burst; Tina walks from 15.3 to 15.8.
    scenario::ScenarioRun opened;
    Prepare(opened);
    // 15.5 falls inside Tina's walk from 15.3 to 15.8, so her x has to be above 0 still.
    played = opened.Play(15.5, answer);
    ASSERT_EQ(played.exitCode, 0) << played.err;
    EXPECT_TRUE(scenario::ScriptWarnings(played.err).empty()) << played.err;
    dump = opened.Dump();
    ASSERT_EQ(dump["state"]["UIManager"]["panel"], "correct");
    EXPECT_TRUE(dump["state"]["UIManager"]["correctEffect"].get<bool>());
    const nlohmann::json* coming = FigureIn(dump, "Tina");
    ASSERT_TRUE(coming);
    EXPECT_GT((*coming)["x"].get<float>(), 0) << "on her way from the right";
    EXPECT_EQ((*coming)["animation"], "sad");

    scenario::ScenarioRun answered;
    Prepare(answered);
    // 16.3 is past the end of her walk and 1.6 s after the panel opened at 14.7, late enough for
    // the change of looks at 1.5 s.
    played = answered.Play(16.3, answer);
    ASSERT_EQ(played.exitCode, 0) << played.err;
    dump = answered.Dump();
    const nlohmann::json& ui = dump["state"]["UIManager"];
    ASSERT_EQ(ui["panel"], "correct");
    const nlohmann::json* tina = FigureIn(dump, "Tina");
    ASSERT_TRUE(tina) << ui["figures"].dump();
    EXPECT_EQ((*tina)["panel"], "CorrectPanel");
    EXPECT_EQ((*tina)["place"], "CharacterPlace3");
    EXPECT_EQ((*tina)["x"], 0) << "walked in";
    EXPECT_EQ((*FigureIn(dump, "BoyCharacter"))["wears"], "tier_0+head_3") << "pleased friends, 1.5 s on";
    const std::string boxes = kPanel + "CorrectPanel/ScenarioArea/";
    // The icons show the two reactions to option 2: love in the second box, anger in the third.
    EXPECT_TRUE(scenario::Shown(dump, boxes + "secondCorrectScenario/secondCorrectScenarioLoveIcon"));
    EXPECT_TRUE(scenario::Shown(dump, boxes + "thirdCorrectScenario/thirdCorrectScenarioAngryIcon"));
    EXPECT_EQ(scenario::Field(dump, kPanel + "CorrectPanel/Stage/Background", "sprite"), "quiz_bg_1_0_done");
    EXPECT_FALSE(scenario::Shown(dump, kPanel + "CorrectPanel/Stage/SlideBackground")) << "the slide is over";
}

}  // namespace
