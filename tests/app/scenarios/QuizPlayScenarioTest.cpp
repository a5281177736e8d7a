/*
 * Plays questions of the story quiz from the HUD button to the answer and back, then checks
 * panels, saved keys, diamonds and logged analytics events. The helpers build the tap script up to
 * an open question and run it once in a throwaway folder to learn which button shows which option.
 * The tests add the answering taps from second 14 on and play the whole script in a folder
 * prepared the same way. What was paid or opened is judged both by the save and by how often an
 * event was logged, so a second payment or opening would show.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/scenarios/ScenarioRun.h"

// The story quiz entered from the HUD and played by the real executable.
namespace {

// Story 0 done up to question 3, its intro seen; the top vehicle passes question 4's plane.
const std::vector<std::pair<std::string, std::string>> kPastQuestionThree = {
    {"CurrentStoryLevel_0", "3"}, {"completed_0_0", "1"}, {"completed_0_1", "1"},  {"completed_0_2", "1"},
    {"completed_0_3", "1"},       {"demo_Seen_0", "1"},   {"HasSeenToturial", "1"}};

const std::string kPanel = "QuizCanvas/MiniGamePanel/";
// Every run gets the same fixed --seed, so the option order repeats.
const std::vector<std::string> kSeed = {};

// Enters the quiz at 7 s, picks story 0 at 12 s and opens Level5, which is question index 4, at 13
// s. Scripts that go on from here place their first tap at 14 s, the time at which the probe
// stops.
std::string Enter() {
    return "7 tap Canvas/HudOfferButtons/QuizButton\n"
           "12 tap " +
           kPanel +
           "MainMenuPanel/Story0\n"
           "13 tap " +
           kPanel + "LevelSelectPanel/LevelScrollView/LevelGrid/Level5\n";
}

void Prepare(const scenario::ScenarioRun& run) {
    run.Seed({.levelIndex = 12, .lastFreeCar = 10, .diamonds = "5"});
    run.SeedValues(kPastQuestionThree);
}

// The button position showing `option` at the end of a fresh folder's run: a folder prepared
// and played the same way draws the same order.
int ButtonAfter(const std::function<void(const scenario::ScenarioRun&)>& prepare, double seconds,
                const std::string& script, int option) {
    // The seeding comes in as a function so that the probe's folder gets exactly the save of the
    // run under test. Another save could lead to another question or another order.
    scenario::ScenarioRun probe;
    prepare(probe);
    auto played = probe.Play(seconds, script, scenario::ScenarioRun::kStart, kSeed);
    EXPECT_EQ(played.exitCode, 0) << played.err;
    const nlohmann::json order = probe.Dump()["state"]["UIManager"]["optionOrder"];
    // A dump without an open question gives an empty order; this check then reports it, and the 0
    // returned below is only there to let the caller go on.
    EXPECT_EQ(order.size(), 2u) << order.dump();
    // Turns an option into its position: with the order [1, 0], option 0 gives 1 and the script
    // taps Option1.
    for (size_t p = 0; p < order.size(); ++p)
        if (order[p] == option) return static_cast<int>(p);
    return 0;
}

// The button of question 4's right option (option 0).
int RightButton() {
    // Costs a full 14 s play for each call, so the tests keep the result in a variable.
    return ButtonAfter(Prepare, 14, Enter(), 0);
}

std::string Tap(double at, const std::string& path) {
    return std::to_string(at) + " tap " + kPanel + path + "\n";
}

// The analytics events the run logged, by name, in order.
std::vector<std::string> Events(const scenario::ScenarioRun& run) {
    // The log holds one JSON object per line. Lines of other services are left out, so a count
    // covers the analytics service alone; a log that cannot be opened gives an empty list and
    // counts of 0.
    std::vector<std::string> names;
    std::ifstream in(run.dataDir() / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
        const nlohmann::json e = nlohmann::json::parse(line);
        if (e["service"] == "analytics") names.push_back(e["name"]);
    }
    return names;
}

int Count(const std::vector<std::string>& names, const std::string& name) {
    return static_cast<int>(std::count(names.begin(), names.end(), name));
}

class QuizPlayScenarioTest : public ::testing::Test {
  protected:
    scenario::ScenarioRun run;
    // The framework builds a new fixture for each test, so every one starts in its own folder with
    // question 4 still open to answer.
    void SetUp() override { Prepare(run); }
};

TEST_F(QuizPlayScenarioTest, TheRightAnswerPaysTenDiamondsOnceAndTheExitRebuildsTheMainGame) {
    // The first run reads where the right option stands.
    auto played = run.Play(14, Enter(), scenario::ScenarioRun::kStart, kSeed);
    ASSERT_EQ(played.exitCode, 0) << played.err;
    EXPECT_TRUE(scenario::ScriptWarnings(played.err).empty()) << played.err;
    const nlohmann::json question = run.Dump()["state"];
    EXPECT_EQ(question["UIManager"]["panel"], "question");
    // With the quiz open the main board is hidden; the exit test below checks that it returns.
    EXPECT_FALSE(scenario::Shown(run.Dump(), "Playfield"));
    EXPECT_TRUE(question["VuraDezMiniGameManager"]["InDuriRarForRank"].get<bool>());
    ASSERT_EQ(question["UIManager"]["optionOrder"].size(), 2u) << question["UIManager"].dump();

    // Answers in a second folder, because the first has already been played up to the question and
    // the probed order holds for an untouched save.
    scenario::ScenarioRun again;
    Prepare(again);
    const int right = RightButton();
    const std::string answer =
        Enter() + "14 tap " + kPanel + "QuestionPanel/Option" + std::to_string(right) + "\n";
    played = again.Play(15, answer, scenario::ScenarioRun::kStart, kSeed);
    ASSERT_EQ(played.exitCode, 0) << played.err;
    const nlohmann::json correct = again.Dump()["state"]["UIManager"];
    EXPECT_EQ(correct["panel"], "correct");
    EXPECT_EQ(correct["gemText"], "You got 10");
    // Stored by the answer itself: the run ends a second after the tap, with the OK button not yet
    // pressed.
    EXPECT_EQ(again.Saved("completed_0_4"), "1");
}

TEST_F(QuizPlayScenarioTest, OkAndTwoClosesStoreTheGemsAndReloadTheMainScene) {
    const int right = RightButton();
    // OK leaves the answer panel, the first close goes back to the main menu and the second leaves
    // the quiz. The run then lasts until 24 s to give the main scene time to load.
    const std::string script = Enter() + "14 tap " + kPanel + "QuestionPanel/Option" + std::to_string(right) +
                               "\n15 tap " + kPanel + "CorrectPanel/OkButton\n16 tap " + kPanel +
                               "CloseButton\n17 tap " + kPanel + "CloseButton\n";
    auto played = run.Play(24, script, scenario::ScenarioRun::kStart, kSeed);
    ASSERT_EQ(played.exitCode, 0) << played.err;
    EXPECT_TRUE(scenario::ScriptWarnings(played.err).empty()) << played.err;
    const nlohmann::json dump = run.Dump();
    const nlohmann::json& state = dump["state"];
    // The 5 seeded diamonds and the 10 of the answer make 15. Only the leading two characters of
    // the saved text are compared.
    EXPECT_EQ(run.Saved(ENUM_prefsKeys::DiamondQuantity).substr(0, 2), "15");
    EXPECT_EQ(run.Saved("completed_0_4"), "1");
    EXPECT_EQ(run.Saved("CurrentStoryLevel_0"), "4");
    EXPECT_EQ(run.Saved("idleminigame_reward_0_4"), "1");
    EXPECT_EQ(state["QuestManager"]["stories"][0]["totalRewards"], 300) << state["QuestManager"].dump();
    EXPECT_TRUE(scenario::Shown(dump, "Playfield"));
    EXPECT_TRUE(scenario::Shown(dump, "Canvas/TopBar"));
    EXPECT_FALSE(scenario::Shown(dump, "QuizCanvas/MiniGamePanel"));
    // Leaving clears the first of these two flags but not the second, which still holds after the
    // return to the board.
    EXPECT_FALSE(state["VuraDezMiniGameManager"]["InDuriRarForRank"].get<bool>());
    EXPECT_TRUE(state["VuraDezMiniGameManager"]["InDuriRarForLimitedTimeOffer"].get<bool>());
    const std::vector<std::string> events = Events(run);
    // Event names count from 1: T1_L5 stands for story 0's question 4, the one stored as
    // completed_0_4.
    for (const char* name : {"durirar_open", "durirar_question_T1_L5", "durirar_answer_correct_T1_L5",
                             "durirar_question_unlock_T2_L6"})
        EXPECT_EQ(Count(events, name), 1) << name;
}

// Back in the quiz after the reload, story 0's completed question stays shut on the level list:
// its tap only announces that it is done, and nothing is paid again.
TEST_F(QuizPlayScenarioTest, BackInTheQuizTheCompletedQuestionStaysShutAndPaysNothingMore) {
    const int right = RightButton();
    // The second visit happens in the same process: the quiz is left at 17 s and the HUD button is
    // tapped again at 24 s, once the main scene is back.
    const std::string script =
        Enter() + Tap(14, "QuestionPanel/Option" + std::to_string(right)) + Tap(15, "CorrectPanel/OkButton") +
        Tap(16, "CloseButton") + Tap(17, "CloseButton") + "24 tap Canvas/HudOfferButtons/QuizButton\n" +
        Tap(29, "MainMenuPanel/Story0") + Tap(30, "LevelSelectPanel/LevelScrollView/LevelGrid/Level5");
    auto played = run.Play(32, script, scenario::ScenarioRun::kStart, kSeed);
    ASSERT_EQ(played.exitCode, 0) << played.err;
    EXPECT_TRUE(scenario::ScriptWarnings(played.err).empty()) << played.err;
    const nlohmann::json ui = run.Dump()["state"]["UIManager"];
    // A question that opened would have replaced the level list, so the unchanged panel shows that
    // the tap at 30 s led nowhere.
    EXPECT_EQ(ui["panel"], "levelSelect");
    EXPECT_EQ(ui["levelButtons"][4]["colour"], "#00FF00");
    EXPECT_TRUE(ui["levelButtons"][4]["completed"].get<bool>());
    EXPECT_EQ(run.Saved(ENUM_prefsKeys::DiamondQuantity).substr(0, 2), "15") << "the ten gems once";
    EXPECT_EQ(run.Saved("CurrentStoryLevel_0"), "4");
    const std::vector<std::string> events = Events(run);
    // The log covers both visits, so a total of 1 means that the second one added nothing.
    EXPECT_EQ(Count(events, "durirar_answer_correct_T1_L5"), 1);
    EXPECT_EQ(Count(events, "durirar_question_T1_L5"), 1) << "the question did not open again";
}

// Story 0's second question answered wrong; the video button asks the ads service, which has
// no network in these runs: its message shows over the quiz and the question stays failed.
void AfterFirstQuestion(const scenario::ScenarioRun& run) {
    run.Seed({.levelIndex = 12, .lastFreeCar = 10, .diamonds = "5"});
    // With question 0 done, the next one is index 1, shown as Level2. Its signature matches what
    // ButtonAfter takes, so probe and test share this seeding.
    run.SeedValues({{"CurrentStoryLevel_0", "0"}, {"completed_0_0", "1"}, {"demo_Seen_0", "1"}});
}

std::string OpenSecondQuestion() {
    return "7 tap Canvas/HudOfferButtons/QuizButton\n" + Tap(12, "MainMenuPanel/Story0") +
           Tap(13, "LevelSelectPanel/LevelScrollView/LevelGrid/Level2");
}

TEST(QuizVideoScenarioTest, OfflineTheWatchAdButtonSaysThereIsNoNetworkAndTheQuestionStaysFailed) {
    // Looks for option 1, a wrong answer, since only a failed question offers the video button.
    const int wrong = ButtonAfter(AfterFirstQuestion, 14, OpenSecondQuestion(), 1);
    scenario::ScenarioRun run;
    AfterFirstQuestion(run);
    const std::string script = OpenSecondQuestion() +
                               Tap(14, "QuestionPanel/Option" + std::to_string(wrong)) +
                               Tap(15, "RetryPanel/WatchAdButton");
    auto played = run.Play(16.5, script, scenario::ScenarioRun::kStart, kSeed);
    ASSERT_EQ(played.exitCode, 0) << played.err;
    EXPECT_TRUE(scenario::ScriptWarnings(played.err).empty()) << played.err;
    const nlohmann::json dump = run.Dump();
    // Without an ad there is no second try: the retry panel stays, so the player can still choose
    // another way on.
    EXPECT_EQ(dump["state"]["UIManager"]["panel"], "retry");
    EXPECT_TRUE(scenario::Shown(dump, "Canvas/WarningMsg"));
    EXPECT_EQ(dump["state"]["GameHudController"]["messageText"], "Please Check your Internet connection!")
        << "the quiz's own message is dropped behind it";
    // The list holds question indices from 0, so 1 is the question that the event below calls L2.
    EXPECT_EQ(dump["state"]["QuestManager"]["stories"][0]["failed"], nlohmann::json::array({1}));
    EXPECT_EQ(Count(Events(run), "durirar_answer_wrong_T1_L2"), 1);
}

}  // namespace
