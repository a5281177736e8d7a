#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/scenes/QuizBuilder.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Text.h"
#include "minigames/quiz/AdManager.h"
#include "minigames/quiz/QuestManager.h"
#include "minigames/quiz/SaveSystem.h"
#include "minigames/quiz/UIManager.h"
#include "minigames/quiz/VuraDezMiniGameManager.h"
#include "playfield/CarRepository.h"
#include "services/AppLovinAds.h"
#include "session/LevelManager.h"
#include "support/TestWorld.h"
#include "support/TopBarView.h"

namespace {

using std::chrono::seconds;

// The ads service noting what the quiz asks of it; each video waits for the test's answer.
class RecordingAds : public AppLovinAds {
  public:
    // Callbacks in the order the videos were asked for. Calling one with true means the reward was
    // earned, with false that it was not; the list is never emptied within a test.
    std::vector<std::function<void(bool)>> videos;
    int bannerRequests = 0;
    int bannerHides = 0;

    // Keeps the callback without running it, so a test can look at the state between the request
    // and the reward.
    void ShowRewardBasedAd(std::function<void(bool)> callBack) override {
        videos.push_back(std::move(callBack));
    }
    // The co_return makes this a coroutine that ends at once, so the request is counted but no
    // banner is shown.
    engine::Routine RequestDuriRarPageBanner() override {
        ++bannerRequests;
        co_return;
    }
    void DestroyDuriRarPageBanner() override { ++bannerHides; }
};

// Builds a question whose lists run in parallel by option index. Option 0 is right and pays 100;
// the others need a retry and cost 50. Question(3) gives requiresRetry {false, true, true} and
// rewardAmount {100, -50, -50}. Every option leads on to question 1.
QuestionSO Question(int options, int plane = 0) {
    QuestionSO q;
    for (int i = 0; i < options; ++i) {
        q.options.push_back("o" + std::to_string(i));
        q.FeedbackText.push_back("f" + std::to_string(i));
        q.requiresRetry.push_back(i != 0);
        q.nextQuestionIndices.push_back(1);
        q.rewardAmount.push_back(i == 0 ? 100 : -50);
    }
    q.levelConditions = plane;
    return q;
}

// Story 0: question 0 (3 options), question 1 (5 options, one right), question 2 needing plane
// 30. Story 1: every answer is right and may be retried with a video.
std::vector<StorySO> Stories() {
    StorySO first;
    first.HasWaitRetry = true;
    first.questions = {Question(3), Question(5), Question(2, 30)};
    StorySO second;
    second.HasNoCorrectAnswer = true;
    second.questions = {Question(2), Question(2)};
    // Question() marks option 1 as wrong, so both entries are overwritten to make each answer
    // right. The list must stay as long as the two options.
    for (QuestionSO& q : second.questions) q.requiresRetry = {false, false};
    return {first, second};
}

// Calls the click handler directly, with no pointer position or hit test. The assertion leaves
// only this helper: on a null button the test is marked as failed but carries on after the call.
void Press(const engine::Ref<engine::Button>& button) {
    ASSERT_TRUE(button);
    engine::PointerEventData data;
    button->OnPointerClick(data);
}

// The quiz panel as the main scene builds it, shown, with the rules on in-code stories.
class QuizScreensTest : public ::testing::Test {
  protected:
    test::TestWorld world;
    RecordingAds* ads = nullptr;
    QuestManager* rules = nullptr;
    UIManager* ui = nullptr;
    GameHudController* hud = nullptr;
    int mainSceneLoads = 0;

    void SetUp() override {
        // Plane 20 opens the questions that need plane 0 and stays short of the 30 of story 0's
        // last question, and of the 40 one test sets.
        CarRepository::lastFreeCar = 20;
        // The tutorial and story 0's intro count as seen before any screen exists, so that tests
        // start on the plain main menu. Tests about the intro unset the flag themselves.
        SaveSystem::MarkHasSeenMiniGameToturial();
        SaveSystem::SetDemoSeen(0, true);
        world.Object("LevelManager")->AddComponent<LevelManager>();
        ads = world.Object("Ads")->AddComponent<RecordingAds>();
        engine::GameObject* canvas = world.Object("Canvas");
        hud = test::TopBarWithTexts(world.Object("TopBar", canvas));
        hud->warningMsg = world.Object("WarningMsg", canvas);
        // Hidden at first, so that Message() gives an empty text until the game shows a warning.
        hud->warningMsg->SetActive(false);
        rules = world.Object("QuestManager")->AddComponent<QuestManager>();
        // The stories must be in place before the screens are built and the first frames run,
        // since the rules and the panels work from them.
        rules->stories = Stories();
        BuildQuizScreens(*world.Object("Managers"), *world.Object("Playfield"), *canvas);
        // Leaving the quiz loads this scene. The handler only counts, so the tests can tell one
        // exit from two without building the real main scene.
        engine::SceneManager::Get().Register(1, "mainScene", [this](engine::Scene&) { ++mainSceneLoads; });
        VuraDezMiniGameManager::Instance->MiniGamePanel->SetActive(true);
        world.Frames(2);
        // Read only after the panel is active and two frames have run, so that the quiz's
        // components have had their start.
        ui = UIManager::Instance;
        ASSERT_NE(ui, nullptr);
    }

    // Brings any panel to question q of story s by way of the main menu and the level list. Each
    // 0.4 seconds lets the running switch end; without the pause the next switch could be dropped.
    void Open(int s, int q) {
        if (Panel() != "mainMenu") {
            ui->SwitchAllToMain();
            world.Advance(0.4);
        }
        Press(ui->threadButtons[static_cast<size_t>(s)]);
        world.Advance(0.4);
        ui->OpenQuestion(q);
        world.Advance(0.4);
    }
    // Taps the button that shows `option`.
    void Answer(int option) {
        // optionOrder[p] is the option that button p shows, so the position of the option is the
        // button to press. With the order {2, 0, 1}, Answer(0) finds position 1 and presses the
        // second button.
        const auto at = std::find(ui->optionOrder.begin(), ui->optionOrder.end(), option);
        ASSERT_NE(at, ui->optionOrder.end());
        Press(ui->optionButtons[static_cast<size_t>(at - ui->optionOrder.begin())]);
        world.Advance(0.6);
    }
    std::string Panel() const { return ui->DumpState()["panel"]; }
    std::string Message() const { return hud->warningMsg->activeSelf() ? hud->messageText->text : ""; }
    static bool Active(const engine::Ref<engine::Button>& button) {
        return button->gameObject().activeSelf();
    }
};

// ---------------------------------------------------------------- video retries

TEST_F(QuizScreensTest, TheFirstQuestionRetriesForFreeAndTheSecondAfterAVideoInTheSameOrder) {
    Open(0, 0);
    Answer(1);
    ASSERT_EQ(Panel(), "retry");
    EXPECT_TRUE(Active(ui->FreeRetryAdButton));
    EXPECT_FALSE(Active(ui->watchAdButton));
    EXPECT_FALSE(Active(ui->waitButton));
    Press(ui->FreeRetryAdButton);
    EXPECT_TRUE(ads->videos.empty()) << "no video for story 0's first question";
    world.Advance(0.4);
    EXPECT_EQ(Panel(), "question");
    EXPECT_FALSE(SaveSystem::IsLevelFailed(0, 0));

    Open(0, 1);
    // Kept before the wrong answer, to show further down that the return from the video does not
    // shuffle the options again.
    const std::vector<int> order = ui->optionOrder;
    Answer(2);
    ASSERT_EQ(Panel(), "retry");
    EXPECT_TRUE(Active(ui->watchAdButton));
    EXPECT_TRUE(Active(ui->waitButton));
    EXPECT_FALSE(Active(ui->FreeRetryAdButton));
    Press(ui->watchAdButton);
    ASSERT_EQ(ads->videos.size(), 1u);
    // The callback is still unanswered, so five seconds of play must neither leave the retry panel
    // nor clear the failure.
    world.Advance(5);
    EXPECT_EQ(Panel(), "retry") << "nothing before the reward";
    EXPECT_TRUE(SaveSystem::IsLevelFailed(0, 1));
    ads->videos[0](true);
    world.Advance(0.4);
    EXPECT_EQ(Panel(), "question");
    EXPECT_FALSE(SaveSystem::IsLevelFailed(0, 1));
    EXPECT_EQ(ui->optionOrder, order) << "the panel as it was filled";
    Answer(0);
    EXPECT_EQ(Panel(), "correct");
}

// The false answer brings a message and hands the panel back: the question stays failed, and the
// same button can ask for another video.
TEST_F(QuizScreensTest, AVideoThatIsNotWatchedLeavesTheQuestionFailed) {
    Open(0, 1);
    Answer(1);
    Press(ui->watchAdButton);
    ASSERT_EQ(ads->videos.size(), 1u);
    ads->videos[0](false);
    world.Advance(0.4);
    EXPECT_EQ(Message(), AdManager::kNoVideo);
    EXPECT_EQ(Panel(), "retry");
    EXPECT_TRUE(SaveSystem::IsLevelFailed(0, 1));
    EXPECT_TRUE(ui->watchAdButton->IsInteractable()) << "the panel's buttons work again";
}

// A stored wait stays for a completed question, and goes for a failed one.
TEST_F(QuizScreensTest, AVideoForACompletedQuestionClearsNothingAndStillReturnsToTheQuestion) {
    // Two passes over the same question with the same two-hour wait, once completed and once
    // failed. The first reaches the video through the correct panel's button, the second asks the
    // ad manager directly.
    for (const bool completed : {true, false}) {
        SCOPED_TRACE(completed);
        SaveSystem::SetLevelCompleted(1, 0, completed);
        SaveSystem::SetLevelFailed(1, 0, !completed);
        SaveSystem::SetRetryTime(1, 0, engine::DeviceClock::UtcNow() + std::chrono::hours(2));
        ui->SwitchAllToMain();
        world.Advance(0.4);
        Open(1, 0);
        if (completed) {
            Answer(1);
            ASSERT_EQ(Panel(), "correct");
            ASSERT_TRUE(Active(ui->watchVideoAndRetryButton));
            Press(ui->watchVideoAndRetryButton);
            EXPECT_TRUE(SaveSystem::HasRetryChoiceBeenMade(1, 0));
        } else {
            AdManager::instance->ShowWatchVideoOption(1, 0);
        }
        ASSERT_FALSE(ads->videos.empty());
        // The list still holds the first pass's video, so the newest callback is the one to
        // answer.
        ads->videos.back()(true);
        world.Advance(0.4);
        EXPECT_EQ(Panel(), "question");
        // Only seconds pass in this test, so a kept wait is still well above an hour, and a
        // cleared one is 0.
        EXPECT_EQ(SaveSystem::GetRemainingWaitTime(1, 0) > seconds(3600), completed);
        EXPECT_FALSE(SaveSystem::IsLevelFailed(1, 0));
    }
}

TEST_F(QuizScreensTest, TheBannerWaitsForTheFirstIntroAndForTheSplash) {
    // The main menu asked once at start, its intro seen then.
    const int atStart = ads->bannerRequests;
    SaveSystem::SetDemoSeen(0, false);
    Press(ui->threadButtons[0]);
    world.Frames(3);
    EXPECT_EQ(ads->bannerRequests, atStart) << "story 0's intro not seen";

    SaveSystem::SetDemoSeen(0, true);
    engine::GameObject* splash = VuraDezMiniGameManager::Instance->SplashIdleGame.get();
    splash->SetActive(true);
    ui->SwitchAllToMain();
    world.Advance(0.4);
    Press(ui->threadButtons[0]);
    world.Advance(1);
    EXPECT_EQ(ads->bannerRequests, atStart) << "not over the splash";
    // The request was held back while the splash covered the screen. Once it is gone, exactly one
    // goes out within two frames, with no new tap.
    splash->SetActive(false);
    world.Frames(2);
    EXPECT_EQ(ads->bannerRequests, atStart + 1);

    const int hides = ads->bannerHides;
    ui->OpenQuestion(0);
    EXPECT_EQ(ads->bannerHides, hides + 2) << "the question and its switch both drop it";
}

// ---------------------------------------------------------------- screens

TEST_F(QuizScreensTest, ADroppedSwitchToTheMenuStillAsksForTheBanner) {
    Press(ui->threadButtons[0]);
    world.Frames(2);
    const int asked = ads->bannerRequests;
    // The test means something only while the first switch is still running; otherwise the next
    // call would be carried out instead of dropped.
    ASSERT_TRUE(ui->isAnimating);
    ui->Switch(ui->levelSelectPanel.get(), ui->mainMenuPanel.get());
    world.Frames(2);
    EXPECT_EQ(ads->bannerRequests, asked + 1);
    world.Advance(0.4);
    EXPECT_EQ(Panel(), "levelSelect") << "the switch itself did not happen";
}

// The first pause books the 100 points of option 0 before OK is pressed. The second pause and OK
// must both find them already booked, or the total would reach 200 or 300.
TEST_F(QuizScreensTest, TwoPausesOnTheCorrectPanelAddItsPointsOnce) {
    Open(0, 1);
    Answer(0);
    ASSERT_EQ(Panel(), "correct");
    world.runtime().Pause();
    world.runtime().Resume();
    world.runtime().Pause();
    world.runtime().Resume();
    EXPECT_EQ(SaveSystem::GetTotalRewards(0), 100);
    Press(ui->okButton);
    EXPECT_EQ(SaveSystem::GetTotalRewards(0), 100) << "OK after the pause adds nothing more";
}

TEST_F(QuizScreensTest, ClosingTheRetryPanelStoresTheFourHourWait) {
    Open(0, 1);
    Answer(1);
    ASSERT_EQ(Panel(), "retry");
    Press(ui->closeButton);
    EXPECT_TRUE(SaveSystem::HasRetryChoiceBeenMade(0, 1));
    // No time passes between the press and this read, so the full 14400 seconds remain. The 50
    // points that the wrong option costs are not taken off either.
    EXPECT_EQ(SaveSystem::GetRemainingWaitTime(0, 1), seconds(14400));
    EXPECT_EQ(SaveSystem::GetTotalRewards(0), 0) << "no points for leaving";
    world.Advance(0.4);
    EXPECT_EQ(Panel(), "mainMenu");
}

TEST_F(QuizScreensTest, ASecondCloseDuringTheExitHoldDoesNothing) {
    // Set by hand so that the exit has something to reset: the flag falls only when the hold is
    // over, which shows that the press itself did not end the quiz.
    VuraDezMiniGameManager::InDuriRarForRank = true;
    Press(ui->closeButton);
    world.Advance(0.2);
    Press(ui->closeButton);
    EXPECT_FALSE(ui->closeButton->IsInteractable());
    EXPECT_TRUE(VuraDezMiniGameManager::InDuriRarForRank) << "held for half a second";
    // This makes 0.7 seconds since the first press. Had the second press started a hold of its
    // own, it could have loaded the scene a second time.
    world.Advance(0.5);
    EXPECT_EQ(mainSceneLoads, 1);
    EXPECT_FALSE(VuraDezMiniGameManager::InDuriRarForRank);
}

// ---------------------------------------------------------------- question, correct and retry

TEST_F(QuizScreensTest, OptionsFillAtMostTheButtonsInAShuffledOrder) {
    struct Case {
        int s, q;
        size_t shown;
    };
    // Five options meet four buttons, so the first case shows options 0 to 3 and drops the last.
    // Question() puts the right answer at 0, so it stays among them. Sorting takes the shuffle out
    // of the comparison.
    for (const Case& c : {Case{0, 1, 4}, Case{0, 0, 3}, Case{1, 0, 2}}) {
        SCOPED_TRACE(c.shown);
        rules->StartStory(c.s);
        rules->LoadQuestion(c.q);
        std::vector<int> sorted = ui->optionOrder;
        std::sort(sorted.begin(), sorted.end());
        std::vector<int> expected(c.shown);
        for (size_t i = 0; i < c.shown; ++i) expected[i] = static_cast<int>(i);
        EXPECT_EQ(sorted, expected);
        for (size_t p = 0; p < ui->optionButtons.size(); ++p) {
            const auto& button = ui->optionButtons[p];
            ASSERT_EQ(Active(button), p < c.shown) << p;
            if (p < c.shown) {
                // Ties each button to the order list: position p must show the text of option
                // optionOrder[p], which is what Answer() relies on.
                EXPECT_EQ(button->gameObject().GetComponentInChildren<engine::Text>(true)->text,
                          "o" + std::to_string(ui->optionOrder[p]));
            }
        }
    }
}

TEST_F(QuizScreensTest, TheScenarioNumberPicksTheBoxAndFlagsWithoutTextShowIconsOnly) {
    struct Case {
        int number;
        size_t box;
    };
    // Numbers 1 and 2 pick the first and second box, and anything else, here 7 and 0, falls to the
    // third.
    for (const Case& c : {Case{1, 0}, Case{2, 1}, Case{7, 2}, Case{0, 2}}) {
        SCOPED_TRACE(c.number);
        QuestionSO::CharactersData cd;
        cd.ScenarioNumber = c.number;
        cd.QuestionAnswerText = "hello";
        cd.ScenarioPos = {40, 360};
        // Hides the box of the previous case, so that the check below sees only what this call
        // shows.
        ui->ResetScenarios();
        ui->ShowQuestionScenario(cd);
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(ui->questionScenarios[i]->activeSelf(), i == c.box) << i;
        EXPECT_EQ(ui->questionScenarios[c.box]->FindChild("Text")->GetComponent<engine::Text>()->text,
                  "hello");
        EXPECT_EQ(ui->questionScenarios[c.box]->transform().localPosition().y, 360);
    }

    QuestionSO::CharactersData icons;
    icons.ScenarioNumber = 2;
    icons.SadIcon = icons.LoveIcon = true;
    ui->ResetScenarios();
    ui->ShowWrongScenario(icons);
    engine::GameObject* box = ui->retryScenarios[1].get();
    EXPECT_TRUE(box->activeSelf());
    EXPECT_FALSE(box->FindChild("Text")->activeSelf());
    // Goes through the icons of all boxes by name, so an icon lit in the wrong box or for the
    // wrong feeling fails too.
    for (const auto& [name, icon] : ui->emotionIcons)
        EXPECT_EQ(icon->activeSelf(),
                  name == "secondRetryScenarioSadIcon" || name == "secondRetryScenarioLoveIcon")
            << name;

    // With neither a text nor a flag there is nothing to show, so no box may appear.
    QuestionSO::CharactersData nothing;
    ui->ResetScenarios();
    ui->ShowCorrectScenario(nothing);
    for (const auto& b : ui->correctScenarios) EXPECT_FALSE(b->activeSelf());
}

TEST_F(QuizScreensTest, TheRetryCountdownReadsTheStoredChoiceAndTime) {
    constexpr engine::Color kYellow{1, 235.f / 255, 4.f / 255, 1};
    struct Case {
        bool chosen;
        seconds remaining;
        const char* text;
        engine::Color color;
    };
    // The choice comes first: without one, the remaining time is not shown at all. After that, a
    // time in the past reads as ready. Seconds are cut off, not rounded, so 3:59:30 gives 03h:59m,
    // and hours start again after a day, so 27:05:30 gives 03h:05m.
    const Case cases[] = {
        {false, seconds(600), "Choose: Wait or Watch Ad", kYellow},
        {true, seconds(-5), "\u23F0 Ready to retry!", {0, 1, 0, 1}},
        {true, seconds(3 * 3600 + 59 * 60 + 30), "\u23F0 Wait 03h:59m", {1, 0, 0, 1}},
        {true, seconds(27 * 3600 + 5 * 60 + 30), "\u23F0 Wait 03h:05m", {1, 0, 0, 1}},
    };
    rules->StartStory(0);
    rules->LoadQuestion(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SaveSystem::SetRetryChoiceMade(0, 1, c.chosen);
        SaveSystem::SetRetryTime(0, 1, engine::DeviceClock::UtcNow() + c.remaining);
        ui->UpdateRetryDisplay();
        EXPECT_EQ(ui->retryTimerText->text, c.text);
        EXPECT_EQ(ui->retryTimerText->color, c.color);
    }
}

TEST_F(QuizScreensTest, OkAfterTheFirstQuestionGoesToTheMenuWhileTheSecondIsLocked) {
    struct Case {
        int plane;
        const char* panel;
    };
    // The device has plane 20, so the 0 leaves question 1 open and OK goes to the level list,
    // while the 40 locks it and OK goes back to the menu.
    for (const Case& c : {Case{0, "levelSelect"}, Case{40, "mainMenu"}}) {
        SCOPED_TRACE(c.panel);
        rules->stories[0].questions[1].levelConditions = c.plane;
        ui->SwitchAllToMain();
        world.Advance(0.4);
        Open(0, 0);
        Answer(0);
        ASSERT_EQ(Panel(), "correct");
        Press(ui->okButton);
        world.Advance(0.4);
        EXPECT_EQ(Panel(), c.panel);
    }
}

}  // namespace
