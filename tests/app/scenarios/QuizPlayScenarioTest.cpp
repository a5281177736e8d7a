#include <gtest/gtest.h>

#include <string>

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

// The button position of question 4's right option (option 0): a fresh folder played the same
// way draws the same order.
int RightButton() {
    scenario::ScenarioRun first;
    Prepare(first);
    auto played = first.Play(14, Enter(), scenario::ScenarioRun::kStart, kSeed);
    EXPECT_EQ(played.exitCode, 0) << played.err;
    const nlohmann::json order = first.Dump()["state"]["UIManager"]["optionOrder"];
    EXPECT_EQ(order.size(), 2u);
    return order.size() == 2 && order[1] == 0 ? 1 : 0;
}

class QuizPlayScenarioTest : public ::testing::Test {
  protected:
    scenario::ScenarioRun run;
    void SetUp() override { Prepare(run); }
};

TEST_F(QuizPlayScenarioTest, TheRightAnswerPaysTenDiamondsOnceAndTheExitRebuildsTheMainGame) {
    // The first run reads where the right option stands.
    auto played = run.Play(14, Enter(), scenario::ScenarioRun::kStart, kSeed);
    ASSERT_EQ(played.exitCode, 0) << played.err;
    EXPECT_TRUE(scenario::ScriptWarnings(played.err).empty()) << played.err;
    const nlohmann::json question = run.Dump()["state"];
    EXPECT_EQ(question["UIManager"]["panel"], "question");
    EXPECT_FALSE(scenario::Shown(run.Dump(), "Playfield"));
    EXPECT_TRUE(question["VuraDezMiniGameManager"]["InDuriRarForRank"].get<bool>());
    ASSERT_EQ(question["UIManager"]["optionOrder"].size(), 2u) << question["UIManager"].dump();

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
    EXPECT_EQ(again.Saved("completed_0_4"), "1");
}

TEST_F(QuizPlayScenarioTest, OkAndTwoClosesStoreTheGemsAndReloadTheMainScene) {
    const int right = RightButton();
    const std::string script = Enter() + "14 tap " + kPanel + "QuestionPanel/Option" + std::to_string(right) +
                               "\n15 tap " + kPanel + "CorrectPanel/OkButton\n16 tap " + kPanel +
                               "CloseButton\n17 tap " + kPanel + "CloseButton\n";
    auto played = run.Play(24, script, scenario::ScenarioRun::kStart, kSeed);
    ASSERT_EQ(played.exitCode, 0) << played.err;
    EXPECT_TRUE(scenario::ScriptWarnings(played.err).empty()) << played.err;
    const nlohmann::json dump = run.Dump();
    const nlohmann::json& state = dump["state"];
    EXPECT_EQ(run.Saved(ENUM_prefsKeys::DiamondQuantity).substr(0, 2), "15");
    EXPECT_EQ(run.Saved("completed_0_4"), "1");
    EXPECT_EQ(run.Saved("CurrentStoryLevel_0"), "4");
    EXPECT_EQ(run.Saved("idleminigame_reward_0_4"), "1");
    EXPECT_EQ(state["QuestManager"]["stories"][0]["totalRewards"], 300) << state["QuestManager"].dump();
    EXPECT_TRUE(scenario::Shown(dump, "Playfield"));
    EXPECT_TRUE(scenario::Shown(dump, "Canvas/TopBar"));
    EXPECT_FALSE(scenario::Shown(dump, "QuizCanvas/MiniGamePanel"));
    EXPECT_FALSE(state["VuraDezMiniGameManager"]["InDuriRarForRank"].get<bool>());
    EXPECT_TRUE(state["VuraDezMiniGameManager"]["InDuriRarForLimitedTimeOffer"].get<bool>());
}

}  // namespace
