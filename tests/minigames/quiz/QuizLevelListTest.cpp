/*
 * Checks the quiz's level list against a scene built in code: three stories of twelve questions,
 * plain functions used as prefabs, and one UIManager wired to panels, a grid and progress bars. A
 * test writes its starting state to SaveSystem and to the static CarRepository::lastFreeCar,
 * builds the buttons with PopulateLevels or OpenLevelSelect, then reads the result from the JSON
 * of DumpState or from the UI objects. World time is moved by hand, so waits, refreshes and
 * animations end at known moments. State must be written before the build, except where a test is
 * about the refresh itself.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/PrefsKeyExtensions.h"
#include "minigames/quiz/AnimationManager.h"
#include "minigames/quiz/GameEvents.h"
#include "minigames/quiz/QuestManager.h"
#include "minigames/quiz/SaveSystem.h"
#include "minigames/quiz/UICharacterItem.h"
#include "minigames/quiz/UILevelItem.h"
#include "minigames/quiz/UIManager.h"
#include "playfield/CarRepository.h"
#include "session/LevelManager.h"
#include "support/TestWorld.h"

namespace {

// Question i needs plane 3 + i; question 11 is coming soon.
StorySO Story(int target, std::vector<StorySO::characterIcon> characters = {}) {
    StorySO story;
    story.storyTitle = "Story";
    story.targetRewardAmount = target;
    story.characters = std::move(characters);
    for (int q = 0; q < 12; ++q) {
        QuestionSO question;
        question.Title = "q" + std::to_string(q);
        question.options = {"a", "b"};
        question.requiresRetry = {false, true};
        question.nextQuestionIndices = {q + 1, q + 1};
        // Runs from 3 to 14, so the plane 20 given in SetUp meets every condition; a test that
        // wants a plane lock has to lower lastFreeCar.
        question.levelConditions = 3 + q;
        question.IsComingSoon = q == 11;
        story.questions.push_back(question);
    }
    return story;
}

engine::Text* TextChild(engine::GameObject& parent, const std::string& name) {
    return engine::GameObject::Create(name, &parent)->AddComponent<engine::Text>();
}

// Starts inactive, so a state marker counts as shown only if the item under test turned it on.
engine::GameObject* StateChild(engine::GameObject& parent, const std::string& name) {
    engine::GameObject* object = engine::GameObject::Create(name, &parent);
    object->SetActive(false);
    return object;
}

// Used as levelButtonPrefab: it receives a bare object and fills in the parts UILevelItem writes
// to. A field left unset here would be null in each button built from it.
void LevelButton(engine::GameObject& go) {
    go.AddComponent<engine::RectTransform>();
    go.AddComponent<engine::Image>();
    go.AddComponent<engine::Button>();
    auto* item = go.AddComponent<UILevelItem>();
    item->titleText = TextChild(go, "Title");
    item->stateText = TextChild(go, "State");
    item->backgroundImage = engine::GameObject::Create("Picture", &go)->AddComponent<engine::Image>();
    item->Completed = StateChild(go, "Completed");
    item->Locked = StateChild(go, "Locked");
    // Sits under Locked, and timerText likewise under Timer, so switching the parent off hides the
    // text with it.
    item->lockText = TextChild(*item->Locked, "LockText");
    item->Timer = StateChild(go, "Timer");
    item->timerText = TextChild(*item->Timer, "TimerText");
    item->gemReward = StateChild(go, "gemReward");
    item->gemRewardText = TextChild(*item->gemReward, "GemText");
}

// Used as characterItemPrefab; one call builds the bar of one character of a story.
void CharacterBar(engine::GameObject& go) {
    go.AddComponent<engine::RectTransform>();
    auto* item = go.AddComponent<UICharacterItem>();
    item->Title = TextChild(go, "Title");
    item->progressText = TextChild(go, "Value");
    engine::GameObject* bar = engine::GameObject::Create("Bar", &go);
    bar->AddComponent<engine::RectTransform>();
    item->progressBar = bar->AddComponent<engine::Slider>();
    item->image = engine::GameObject::Create("Face", &go)->AddComponent<engine::Image>();
}

// The raw pointers refer to objects created through world, so they must not be used once it is
// gone. The two counters are raised by the listeners added in SetUp.
class QuizLevelListTest : public ::testing::Test {
  protected:
    test::TestWorld world;
    QuestManager* rules = nullptr;
    UIManager* ui = nullptr;
    engine::GameObject* grid = nullptr;
    engine::GameObject* barFrame = nullptr;
    int alreadyCompleted = 0, videos = 0;

    // Builds a panel and returns its CanvasGroup, the handle UIManager::Set takes to show or hide
    // it. The overload without arguments does the opposite job and reads which panel is open.
    engine::CanvasGroup* Panel(const std::string& name) {
        engine::GameObject* object = world.Object(name);
        object->AddComponent<engine::RectTransform>();
        return object->AddComponent<engine::CanvasGroup>();
    }

    void SetUp() override {
        world.Object("LevelManager")->AddComponent<LevelManager>();
        rules = world.Object("QuestManager")->AddComponent<QuestManager>();
        // The three targets cover the three progress displays: 0 shows no bar, 20 with two
        // characters shows a bar for each, and 300 without characters shows the points bar.
        rules->stories = {Story(0), Story(20, {{"Selena", "face_s", 6}, {"Anna", "face_a", 6}}), Story(300)};
        world.Object("Animation")->AddComponent<AnimationManager>();
        ui = world.Object("Quiz")->AddComponent<UIManager>();
        ui->mainMenuPanel = Panel("Menu");
        ui->levelSelectPanel = Panel("Levels");
        ui->retryPanel = Panel("Retry");
        ui->questionPanel = Panel("Question");
        // Leaves the menu as the one panel not switched off, so a later panel name in the dump
        // comes from the call under test.
        ui->Set(ui->levelSelectPanel.get(), false);
        ui->Set(ui->retryPanel.get(), false);
        ui->Set(ui->questionPanel.get(), false);
        grid = world.Object("Grid", &ui->levelSelectPanel->gameObject());
        ui->levelGrid = grid->AddComponent<engine::RectTransform>();
        // These two are in the grid before the first build and are not buttons; a rebuild has to
        // clear the old buttons around them.
        world.Object("Image_line", grid);
        world.Object("LevelUnlockEffect", grid);
        ui->levelButtonPrefab = LevelButton;
        ui->characterHolder = world.Object("Characters");
        ui->characterItemPrefab = CharacterBar;
        barFrame = world.Object("BarFrame");
        // The slider hangs under a frame that UIManager is not given directly; the tests expect
        // the frame, reached from the bar, to be switched on and off.
        engine::GameObject* bar = world.Object("Bar", barFrame);
        bar->AddComponent<engine::RectTransform>();
        ui->progressBar = bar->AddComponent<engine::Slider>();
        ui->progressText = world.Object("BarText")->AddComponent<engine::Text>();
        ui->HandObject = world.Object("Hand");
        // The listeners capture this, and GameEvents outlives the fixture. The pair of this and
        // "count" is the key that TearDown needs to remove them again.
        GameEvents::OnLevelAlreadyCompleted.AddListener(this, "count", [this] { ++alreadyCompleted; });
        GameEvents::OnShowVideo.AddListener(this, "count", [this] { ++videos; });
        CarRepository::lastFreeCar = 20;
        world.Frames(1);
    }
    void TearDown() override {
        // Without the removal, an event raised in a later test would call into a destroyed
        // fixture.
        GameEvents::OnLevelAlreadyCompleted.RemoveListener(this, "count");
        GameEvents::OnShowVideo.RemoveListener(this, "count");
    }

    // Takes a new dump on every call, so it shows the present state, and returns a copy because
    // the dump itself is a temporary. The index is the question's index in the story.
    const nlohmann::json Button(int i) const { return ui->DumpState()["levelButtons"][i]; }
    // Records a failed question whose wait ends waitSeconds from now on the device clock. A
    // negative value puts the end in the past: -5 is a wait that ran out five seconds ago.
    void Fail(int s, int q, bool choice, double waitSeconds) {
        SaveSystem::SetLevelFailed(s, q, true);
        SaveSystem::SetRetryChoiceMade(s, q, choice);
        SaveSystem::SetRetryTime(
            s, q,
            engine::DeviceClock::UtcNow() + std::chrono::duration_cast<engine::SystemTime::duration>(
                                                std::chrono::duration<double>(waitSeconds)));
    }
    std::string Panel() const { return ui->DumpState()["panel"]; }
};

TEST_F(QuizLevelListTest, LocksFollowProgressAndPlanesAndRebuildsKeepTheDecoration) {
    struct Case {
        const char* name;
        int plane, progress;
        // question -> expected lock text ("" = playable)
        std::vector<std::pair<int, std::string>> locks;
    };
    // Progress p is the last question done, so p + 1 is next and -1 leaves question 0 open to
    // play. In the second row question 1 fails both tests, the order and plane 4 against 3, and
    // the plane text wins. In the fourth, progress 2 makes question 3 next, but it needs plane 6
    // and the player has 5. In the last, both conditions hold for question 11 and it still stays
    // shut.
    const std::vector<Case> cases = {
        {"nothing done, plane holds", 20, -1, {{0, ""}, {1, "Complete the previous question."}}},
        {"nothing done, plane short", 3, -1, {{0, ""}, {1, "Unlocks at Plane 4"}}},
        {"nothing done, first plane short", 2, -1, {{0, "Unlocks at Plane 3"}}},
        {"previous done but plane short", 5, 2, {{2, ""}, {3, "Unlocks at Plane 6"}}},
        {"coming soon stays shut", 20, 10, {{11, "Coming soon"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CarRepository::lastFreeCar = c.plane;
        SaveSystem::SaveProgress(0, c.progress);
        ui->PopulateLevels(0);
        world.Frames(1);
        // Stops the test here on a wrong count, since the checks below index the buttons by
        // question.
        ASSERT_EQ(ui->levelButtons.size(), 12u);
        for (const auto& [q, lock] : c.locks) {
            EXPECT_EQ(Button(q)["interactable"], lock.empty()) << q;
            EXPECT_EQ(Button(q)["lockText"], lock) << q;
            EXPECT_EQ(Button(q)["colour"], lock.empty() ? "#FFFFFF" : "#808080") << q;
        }
    }
    // Five rebuilds leave the two decoration children and one set of buttons.
    EXPECT_EQ(grid->childCount(), 14u);
    // The count of 14 is twelve buttons plus two; the names prove that the two extra children are
    // still the decoration.
    EXPECT_NE(grid->FindChild("Image_line"), nullptr);
    EXPECT_NE(grid->FindChild("LevelUnlockEffect"), nullptr);
}

TEST_F(QuizLevelListTest, ComingSoonSpeaksTheStoredQuizLanguage) {
    // Makes question 11 next in order, and plane 20 exceeds the 14 it needs, which leaves coming
    // soon as its sole lock.
    SaveSystem::SaveProgress(0, 10);
    // The Spanish row shows the fallback: a language without its own text gets the English one.
    for (const auto& [language, text] : std::vector<std::pair<std::string, std::string>>{
             {"German", "Demn\u00e4chst verf\u00fcgbar"},
             {"Russian", "\u0421\u043a\u043e\u0440\u043e \u0431\u0443\u0434\u0435\u0442"},
             {"Italian", "Prossimamente"},
             {"French", "Bient\u00f4t disponible"},
             {"Spanish", "Coming soon"}}) {
        // No restart follows, so the list has to read the stored language again at each build.
        PrefsKeyExtensions::SetString(ENUM_prefsKeys::DuriRarLanguage, language);
        ui->PopulateLevels(0);
        EXPECT_EQ(Button(11)["lockText"], text) << language;
        EXPECT_FALSE(Button(11)["interactable"].get<bool>()) << language;
    }
}

TEST_F(QuizLevelListTest, CompletedFailedAndBadgesDrawTheirStates) {
    // Progress 9 puts questions 2, 4 and 9 within reach, so their looks below come from their own
    // records and not from a lock.
    SaveSystem::SaveProgress(1, 9);
    SaveSystem::SetLevelCompleted(1, 4, true);
    // The wait is 14370 seconds, or 3 h 59 min 30 s; the timer text drops the seconds instead of
    // rounding up to four hours.
    Fail(1, 2, true, 4 * 3600 - 30);
    ui->PopulateLevels(1);
    EXPECT_EQ(Button(4)["colour"], "#00FF00");
    EXPECT_TRUE(Button(4)["completed"].get<bool>());
    EXPECT_EQ(Button(4)["badge"], "") << "a completed question hides its badge";
    EXPECT_EQ(Button(9)["badge"], "20");
    EXPECT_EQ(Button(2)["colour"], "#FF0000");
    EXPECT_EQ(Button(2)["timer"], "Remaining Time: \u23F0 03h:59m");

    // Question 0 of story 0 is never red, even while it waits.
    SaveSystem::SaveProgress(0, 5);
    Fail(0, 0, true, 3600);
    // Question 1 gets the same failure and wait as question 0, so the difference in colour below
    // can come from nothing but the question's index.
    Fail(0, 1, true, 3600);
    ui->PopulateLevels(0);
    EXPECT_EQ(Button(0)["colour"], "#FFFFFF");
    EXPECT_FALSE(Button(0)["timerShown"].get<bool>());
    EXPECT_EQ(Button(1)["colour"], "#FF0000");
    EXPECT_EQ(Button(4)["badge"], "10") << "an open question carries its badge";
}

TEST_F(QuizLevelListTest, TheRefreshTurnsAnEndedWaitWhiteAndKeepsItsTimer) {
    SaveSystem::SaveProgress(0, 4);
    // Ninety seconds is read as 00h:01m after one second has passed, with 89 left. The later
    // advance brings the total to 92, two seconds past the end.
    Fail(0, 3, true, 90);
    ui->OpenLevelSelect(0);
    world.Advance(1);
    EXPECT_EQ(Panel(), "levelSelect");
    EXPECT_EQ(Button(3)["timer"], "Remaining Time: \u23F0 00h:01m");
    world.Advance(91);
    // PopulateLevels has not been called again, so the new colour and the tap come from the
    // running refresh.
    EXPECT_EQ(Button(3)["colour"], "#FFFFFF");
    EXPECT_TRUE(Button(3)["interactable"].get<bool>());
    EXPECT_TRUE(Button(3)["timerShown"].get<bool>()) << "the timer object stays until the next rebuild";
    // Unlocks appear without a rebuild too.
    SaveSystem::SaveProgress(0, 5);
    // Slightly more than a second is enough for the refresh to pick up the new progress. Progress
    // 5 makes question 6 next, and its plane 9 is below 20.
    world.Advance(1.1);
    EXPECT_TRUE(Button(6)["interactable"].get<bool>());
}

TEST_F(QuizLevelListTest, TapsOpenTheQuestionTheRetryPanelOrTheVideo) {
    struct Case {
        const char* name;
        int story, question;
        bool completed, failed, choice;
        double wait;
        std::string panel;
        int alreadyCompleted, videos;
    };
    // Both completed rows raise the already-completed event, but just story 1 also opens the retry
    // panel. For a failed question the retry choice is looked at first: without one the retry
    // panel opens even with 600 seconds left. With a choice made, a running wait raises the video
    // event and stays on the list, while a wait that ended opens the question.
    const std::vector<Case> cases = {
        {"open question", 0, 2, false, false, false, 0, "question", 0, 0},
        {"completed, story 0", 0, 1, true, false, false, 0, "levelSelect", 1, 0},
        {"completed, story 1 opens the retry panel", 1, 1, true, false, false, 0, "retry", 1, 0},
        {"waiting offers the video", 0, 2, false, true, true, 600, "levelSelect", 0, 1},
        {"wait over with a choice", 0, 2, false, true, true, -5, "question", 0, 0},
        {"no choice opens the retry panel", 0, 2, false, true, false, 600, "retry", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one world and one save, so each starts from the main menu and gets a
        // second for the panel change to settle.
        ui->SwitchAllToMain();
        world.Advance(1);
        alreadyCompleted = videos = 0;
        SaveSystem::SaveProgress(c.story, 5);
        SaveSystem::SetLevelCompleted(c.story, c.question, c.completed);
        // Four rows use question 2 of story 0. Clearing the failure, its wait and the choice keeps
        // one row's record out of the next; Fail then writes the new one, so it must come after.
        SaveSystem::SetLevelFailed(c.story, c.question, false);
        SaveSystem::ClearFailedStatus(c.story, c.question);
        SaveSystem::SetRetryChoiceMade(c.story, c.question, false);
        if (c.failed) Fail(c.story, c.question, c.choice, c.wait);
        ui->OpenLevelSelect(c.story);
        world.Advance(1);
        // Switched on by hand so that the last check proves the tap hides it, whatever the tap
        // leads to.
        ui->HandObject->SetActive(true);
        ui->levelButtons[c.question]->onClick.Invoke();
        world.Advance(1);
        EXPECT_EQ(Panel(), c.panel);
        EXPECT_EQ(alreadyCompleted, c.alreadyCompleted);
        EXPECT_EQ(videos, c.videos);
        EXPECT_FALSE(ui->HandObject->activeSelf());
    }
}

TEST_F(QuizLevelListTest, TheProgressShowsOneBarPerCharacterOrThePointsBarOrNothing) {
    // The two characters get opposite signs to show that a bar can go below zero.
    SaveSystem::AddCharacterReward(1, 0, 4);
    SaveSystem::AddCharacterReward(1, 1, -2);
    ui->PopulateLevels(1);
    ASSERT_EQ(ui->characterItems.size(), 2u);
    EXPECT_EQ(ui->characterItems[0]->Title->text, "Selena");
    // The lower end mirrors the story's target of 20, so a character's bar runs on both sides of
    // zero.
    EXPECT_EQ(ui->characterItems[1]->progressBar->minValue(), -20);
    EXPECT_TRUE(ui->characterHolder->activeSelf());
    EXPECT_FALSE(barFrame->activeSelf());

    // Names and limits are ready right after the build; values and value texts are read a second
    // later, when any movement of the bar has ended.
    world.Advance(1);
    EXPECT_FLOAT_EQ(ui->characterItems[1]->progressBar->value(), -2);
    EXPECT_EQ(ui->characterItems[0]->progressText->text, "4");

    SaveSystem::AddReward(2, 120);
    // Changing from story 1 to story 2 must also put away the character bars left by the previous
    // build.
    ui->PopulateLevels(2);
    world.Advance(1);
    EXPECT_TRUE(barFrame->activeSelf());
    EXPECT_FALSE(ui->characterHolder->activeSelf());
    EXPECT_EQ(ui->progressText->text, "120/300");
    EXPECT_FLOAT_EQ(ui->progressBar->value(), 120);
    EXPECT_FLOAT_EQ(ui->progressBar->transform().localScale().x, 1) << "the punch returns to rest";

    ui->PopulateLevels(0);
    EXPECT_FALSE(ui->characterHolder->activeSelf()) << "a target of 0 shows no bar";
    EXPECT_FALSE(barFrame->activeSelf());
}

}  // namespace
