/*
 * Drives the quiz rules through whole answers and checks what each one leaves behind: the events
 * raised, the analytics names logged and the values kept by SaveSystem. The fixture builds a world
 * with a LevelManager and a QuestManager holding two hand-made stories, and listens to the game
 * events. Its Answer helper starts a story, loads a question and submits an option, in that order.
 * Saves, logged events and the free plane number are static state, so within a test a later answer
 * builds on the earlier ones.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundations/UplayerPrefs.h"
#include "minigames/quiz/GameEvents.h"
#include "minigames/quiz/QuestManager.h"
#include "minigames/quiz/SaveSystem.h"
#include "playfield/CarRepository.h"
#include "services/FirebaseAnalytics.h"
#include "session/LevelManager.h"
#include "support/TestWorld.h"

namespace {

// A question whose option i is right when `right[i]`, leading to `next[i]`.
QuestionSO Question(std::vector<bool> wrong, std::vector<int> next, int plane = 0) {
    QuestionSO q;
    for (size_t i = 0; i < wrong.size(); ++i) {
        q.options.push_back("o" + std::to_string(i));
        q.FeedbackText.push_back("f" + std::to_string(i));
    }
    // Runs parallel to options: true at i marks option i as wrong, so {false, true, true} makes
    // option 0 the right one.
    q.requiresRetry = std::move(wrong);
    q.nextQuestionIndices = std::move(next);
    q.levelConditions = plane;
    return q;
}

// Story 0: five questions needing planes 3, 4, 5, 6, 7; the last one ends the story. Option 0
// is right and pays 100, options 1 and 2 are wrong and cost 50 and 70.
StorySO LinearStory() {
    StorySO story;
    for (int q = 0; q < 5; ++q) {
        QuestionSO question = Question({false, true, true}, {q + 1, q + 1, q + 1}, 3 + q);
        // A negative next index is what ends a story. Without this line question 4 would lead to
        // index 5, one past the last question.
        if (q == 4) question.nextQuestionIndices = {-1, -1, -1};
        question.rewardAmount = {100, -50, -70};
        story.questions.push_back(question);
    }
    return story;
}

// Story 1: three side characters; every option is right, scored by character values only.
StorySO FriendsStory() {
    StorySO story;
    story.characters = {{"Selena", "", 3}, {"Anna", "", 3}, {"Tina", "", 3}};
    for (int q = 0; q < 12; ++q) {
        QuestionSO question = Question({false, false, false}, {q + 1, q + 1, q + 1});
        question.hasCharacterRewards = true;
        // One list per option, holding one value per character in the order of story.characters:
        // option 2 gives Selena 1, Anna -1 and Tina 1.
        question.characterRewards = {{{0, 0, 0}}, {{2, 0, 0}}, {{1, -1, 1}}};
        story.questions.push_back(question);
    }
    story.questions.back().nextQuestionIndices = {-1, -1, -1};
    return story;
}

// Records event names in the order they are raised, so the tests can check the sequence and not
// just which events came.
class QuestFlowTest : public ::testing::Test {
  protected:
    test::TestWorld world;
    QuestManager* rules = nullptr;
    std::vector<std::string> raised;

    void SetUp() override {
        world.Object("LevelManager")->AddComponent<LevelManager>();
        rules = world.Object("QuestManager")->AddComponent<QuestManager>();
        rules->stories = {LinearStory(), FriendsStory()};
        // Each listener keeps its own copy of the event name, because it runs long after the loop
        // variable is gone.
        for (const auto& [name, event] : GameEvents::All())
            event->AddListener(this, "record", [this, name = std::string(name)] { raised.push_back(name); });
        // The highest plane the stories ask for is 7, so at 20 every plane condition holds until a
        // test lowers the number.
        CarRepository::lastFreeCar = 20;
    }

    // Clears both records after loading and before submitting, so that raised and Logged() hold
    // only what SubmitAnswer caused. What SaveSystem stored is not cleared.
    void Answer(int s, int q, int option) {
        rules->StartStory(s);
        rules->LoadQuestion(q);
        raised.clear();
        FirebaseAnalytics::loggedEvents.clear();
        rules->SubmitAnswer(option);
    }
    std::vector<std::string> Logged() const {
        std::vector<std::string> names;
        for (const auto& event : FirebaseAnalytics::loggedEvents) names.push_back(event.name);
        return names;
    }
};

// The right option runs first on purpose: the two wrong answers that follow mark question 1 as
// failed, and the last check shows that its completion survives them.
TEST_F(QuestFlowTest, OnlyTheRightOptionAdvances) {
    const struct {
        int option;
        std::vector<std::string> events;
        bool failed;
    } cases[] = {
        {0, {"OnButtonClick", "OnLevelUnlock", "OnAnswerAdvance"}, false},
        {1, {"OnButtonClick", "OnAnswerWrong"}, true},
        {2, {"OnButtonClick", "OnAnswerWrong"}, true},
    };
    for (const auto& c : cases) {
        Answer(0, 1, c.option);
        EXPECT_EQ(raised, c.events) << c.option;
        EXPECT_EQ(SaveSystem::IsLevelFailed(0, 1), c.failed) << c.option;
        EXPECT_EQ(SaveSystem::GetSelectedAnswer(0, 1), c.option);
    }
    EXPECT_TRUE(SaveSystem::IsLevelCompleted(0, 1)) << "completed stays completed";
}

// Question 4 has next index -1, so its right answer raises OnLevelComplete on top of the usual
// three events, and after OnAnswerAdvance. A wrong answer to the same question raises no
// completion, although -1 is stored for that option too.
TEST_F(QuestFlowTest, TheLastRightAnswerCompletesTheStoryAfterAdvancing) {
    Answer(0, 4, 0);
    EXPECT_EQ(raised, (std::vector<std::string>{"OnButtonClick", "OnLevelUnlock", "OnAnswerAdvance",
                                                "OnLevelComplete"}));
    Answer(0, 4, 2);
    EXPECT_EQ(raised, (std::vector<std::string>{"OnButtonClick", "OnAnswerWrong"}));
}

// Completion hangs on a negative next index, not on being the last question: with 0 everywhere,
// question 4 still only advances, while progress reaches 4 as usual.
TEST_F(QuestFlowTest, AStoryWhoseNextIndicesAreNeverNegativeNeverCompletes) {
    for (QuestionSO& q : rules->stories[0].questions) q.nextQuestionIndices = {0, 0, 0};
    for (int q = 0; q < 5; ++q) {
        Answer(0, q, 0);
        EXPECT_EQ(raised.back(), "OnAnswerAdvance") << q;
    }
    EXPECT_EQ(rules->Progress(0), 4);
}

// Question 4 still has next index -1 here, but canRetryEvenWhenCorrect outweighs it. The right
// answer also clears the stored retry choice of the flagged question; question 3 lacks the flag
// and keeps its choice.
TEST_F(QuestFlowTest, AQuestionThatCanBeRetriedWhenRightNeverCompletesTheStory) {
    rules->stories[0].questions[4].canRetryEvenWhenCorrect = true;
    SaveSystem::SetRetryChoiceMade(0, 4, true);
    Answer(0, 4, 0);
    EXPECT_EQ(raised.back(), "OnAnswerAdvance");
    EXPECT_FALSE(SaveSystem::HasRetryChoiceBeenMade(0, 4));
    SaveSystem::SetRetryChoiceMade(0, 3, true);
    Answer(0, 3, 0);
    EXPECT_TRUE(SaveSystem::HasRetryChoiceBeenMade(0, 3))
        << "a right answer elsewhere keeps the earlier choice";
}

// The answer events count story and question from 1, so story 0, question 3 gives T1_L4. The
// unlock event adds 2 to both indices, giving T2_L5, even though the story stays the same. A wrong
// answer logs no unlock.
TEST_F(QuestFlowTest, AnswersLogTheirStoryAndQuestionNumbers) {
    Answer(0, 3, 0);
    EXPECT_EQ(Logged(),
              (std::vector<std::string>{"durirar_answer_correct_T1_L4", "durirar_question_unlock_T2_L5"}));
    Answer(0, 3, 1);
    EXPECT_EQ(Logged(), (std::vector<std::string>{"durirar_answer_wrong_T1_L4"}));
    EXPECT_FALSE(SaveSystem::HasRetryChoiceBeenMade(0, 3));
    Answer(1, 0, 2);
    EXPECT_EQ(Logged(),
              (std::vector<std::string>{"durirar_answer_correct_T2_L1", "durirar_question_unlock_T3_L2"}));
}

TEST_F(QuestFlowTest, ProgressMovesOnlyOnAQuestionsFirstCompletion) {
    Answer(0, 0, 0);
    Answer(0, 1, 0);
    Answer(0, 2, 0);
    EXPECT_EQ(SaveSystem::LoadProgress(0), 2);
    // Question 1 lies behind the stored progress of 2. Storing the replayed index would pull
    // progress back to 1, yet the replay still raises and logs the same as a first right answer.
    Answer(0, 1, 0);
    EXPECT_EQ(SaveSystem::LoadProgress(0), 2) << "a replay right stores nothing new";
    EXPECT_EQ(raised, (std::vector<std::string>{"OnButtonClick", "OnLevelUnlock", "OnAnswerAdvance"}));
    EXPECT_EQ(Logged(),
              (std::vector<std::string>{"durirar_answer_correct_T1_L2", "durirar_question_unlock_T2_L3"}));
    Answer(0, 3, 1);
    EXPECT_EQ(SaveSystem::LoadProgress(0), 2) << "a wrong answer moves nothing";
}

TEST_F(QuestFlowTest, APlaneConditionHoldsTheNextQuestionAndTheNewTag) {
    // Only story 0 stays: GetNewUnlockedLevel takes no story index, and the questions of story 1
    // have plane condition 0, so they are kept out of the tag.
    rules->stories.resize(1);
    const struct {
        int plane;
        int progress;  // none stored: -2
        int next;
        bool tag;
    } cases[] = {
        {2, -2, -1, false}, {3, -2, 0, true}, {3, 0, 0, false}, {4, 0, 1, true},
        {20, 4, 4, false},  {20, 3, 4, true}, {5, 3, 3, false},
    };
    for (const auto& c : cases) {
        CarRepository::lastFreeCar = c.plane;
        if (c.progress > -2) SaveSystem::SaveProgress(0, c.progress);
        EXPECT_EQ(rules->GetNextUnlockedLevel(0), c.next) << c.plane << " " << c.progress;
        EXPECT_EQ(rules->GetNewUnlockedLevel(), c.tag) << c.plane << " " << c.progress;
        EXPECT_EQ(rules->GetStateOfFirstTimePlaying(), c.progress < 0);
    }
}

TEST_F(QuestFlowTest, AStoryWithoutQuestionsHasNothingToPlay) {
    rules->stories = {StorySO{}};
    EXPECT_FALSE(rules->GetConditionLevelState(0, 0));
    EXPECT_EQ(rules->GetNextUnlockedLevel(0), -1);
    EXPECT_FALSE(rules->GetNewUnlockedLevel());
    EXPECT_FALSE(rules->GetConditionLevelState(3, 0)) << "no such story";
}

TEST_F(QuestFlowTest, WithoutALevelManagerEveryConditionHolds) {
    CarRepository::lastFreeCar = 1;
    EXPECT_FALSE(rules->GetConditionLevelState(0, 0));
    // Plane 1 is below the 3 that question 0 needs, so the condition turns true only because the
    // manager is gone. A frame is run after Destroy before the result is read.
    engine::GameObject::Destroy(&LevelManager::ins->gameObject());
    world.Frames(1);
    EXPECT_TRUE(rules->GetConditionLevelState(0, 0));
    EXPECT_EQ(rules->GetNextUnlockedLevel(0), 0);
}

// The cloud copy may bring any number back.
TEST_F(QuestFlowTest, SavedProgressOutsideTheStoryReadsWithinIt) {
    const struct {
        int saved;
        int progress;
        int next;
    } cases[] = {{-5, -1, 0}, {-1, -1, 0}, {2, 2, 3}, {4, 4, 4}, {40, 4, 4}, {-2147483647, -1, 0}};
    for (const auto& c : cases) {
        SaveSystem::SaveProgress(0, c.saved);
        EXPECT_EQ(rules->Progress(0), c.progress) << c.saved;
        EXPECT_EQ(rules->GetNextUnlockedLevel(0), c.next) << c.saved;
    }
}

// All three questions get the same rewards. Option 1 is the best for each character, so it leaves
// only "Try Again". Option 0 yields "her" at question 11 but "them" at question 5, so the wording
// follows the question and not the number of characters who would gain.
TEST_F(QuestFlowTest, TheWatchAdLabelAsksToPleaseWhoeverAnotherOptionPleasesMore) {
    QuestionSO& question = rules->stories[1].questions[11];
    question.characterRewards = {{{0, 0, 0}}, {{1, 1, 0}}, {{-1, 0, 0}}};
    rules->stories[1].questions[5].characterRewards = question.characterRewards;
    const struct {
        int q, option;
        const char* label;
    } cases[] = {
        {11, 0, "Make her happy"}, {5, 0, "Make them happy"}, {0, 2, "Make her happy"},
        {11, 1, "Try Again"},      {5, 1, "Try Again"},
    };
    rules->stories[1].questions[0].characterRewards = question.characterRewards;
    for (const auto& c : cases) {
        Answer(1, c.q, c.option);
        EXPECT_EQ(rules->watchAdButtonText, c.label) << c.q << " " << c.option;
    }
    Answer(1, 11, 2);
    EXPECT_EQ(rules->CharactersRewards->characterValues, (std::vector<int>{-1, 0, 0}));
}

TEST_F(QuestFlowTest, AnAnswerWithoutAQuestionOrOptionDoesNothing) {
    rules->StartStory(7);
    rules->LoadQuestion(0);
    EXPECT_EQ(rules->GetCurrentQuestion(), nullptr);
    rules->SubmitAnswer(0);
    Answer(0, 0, 3);
    Answer(0, 0, -1);
    EXPECT_TRUE(raised.empty());
    // -1 is what SaveSystem returns when no answer is stored, so neither option 3 nor option -1
    // was saved.
    EXPECT_EQ(SaveSystem::GetSelectedAnswer(0, 0), -1);
    rules->StartStory(0);
    rules->LoadQuestion(99);
    EXPECT_EQ(rules->questionIndex, 4) << "clamped to the story";
}

// The wait button after a restart: the retry panel of a question answered in an earlier run.
TEST_F(QuestFlowTest, TheRewardAddedIsTheOneOfTheOptionStoredForTheQuestion) {
    Answer(0, 2, 0);
    rules->AddCoinHandle();
    EXPECT_EQ(SaveSystem::GetTotalRewards(0), 100);
    // Writes the stored answer directly, without a submit, so the last option submitted in this
    // process is still 0. Adding that option's 100 would give 200; the stored option 2 gives 100 -
    // 70 = 30.
    SaveSystem::SaveSelectedAnswer(0, 3, 2);
    rules->StartStory(0);
    rules->LoadQuestion(3);
    rules->AddCoinHandle();
    EXPECT_EQ(SaveSystem::GetTotalRewards(0), 30) << "option 2's -70, not the process's last submit";
    rules->LoadQuestion(1);
    rules->AddCoinHandle();
    EXPECT_EQ(SaveSystem::GetTotalRewards(0), 30) << "nothing stored for question 1: nothing added";
}

// Values add up per character across questions: {2, 0, 0} from option 1 and {1, -1, 1} from option
// 2 make {3, -1, 1}. The coin total is kept apart and stays 0.
TEST_F(QuestFlowTest, CharacterValuesGoToTheStorysCharacters) {
    Answer(1, 3, 1);
    rules->AddCharacterRewardsHnadle();
    Answer(1, 4, 2);
    rules->AddCharacterRewardsHnadle();
    EXPECT_EQ(SaveSystem::GetAllCharacterRewards(1, 3), (std::vector<int>{3, -1, 1}));
    EXPECT_EQ(SaveSystem::GetTotalRewards(1), 0);
    rules->AddCoinHandle();
    EXPECT_EQ(SaveSystem::GetTotalRewards(1), 0) << "no reward amounts in this story";
}

}  // namespace
