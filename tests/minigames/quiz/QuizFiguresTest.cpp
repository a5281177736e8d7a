/*
 * Plays the quiz panel on its real stories and checks what the player sees: figures walking in,
 * texts fading, options and rewards popping, and the layout on a wider screen. The fixture loads
 * the stories, builds the screens and shows the panel; a test then opens a question, may tap an
 * answer, and moves the clock to points just before and after an expected change. An answer takes
 * effect 0.2 s after the tap, so times on the answer panels count from there. Positions are read
 * relative to a figure's anchor, where 0 means arrived.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/scenes/QuizBuilder.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "minigames/quiz/QuestManager.h"
#include "minigames/quiz/SaveSystem.h"
#include "minigames/quiz/UIManager.h"
#include "minigames/quiz/VuraDezMiniGameManager.h"
#include "playfield/CarRepository.h"
#include "session/LevelManager.h"
#include "support/TestWorld.h"
#include "support/TopBarView.h"

namespace {

constexpr float kScreenW = 1080;

// Sends the click through the button's pointer handler, as a real tap would, instead of raising
// its event directly. A null button fails the test and returns from this helper only; the calling
// test goes on.
void Press(engine::Button* button) {
    ASSERT_TRUE(button);
    engine::PointerEventData data;
    button->OnPointerClick(data);
}

// The quiz panel as the main scene builds it, on the shipped stories, shown.
class QuizFiguresTest : public ::testing::Test {
  protected:
    test::TestWorld world;
    QuestManager* rules = nullptr;
    UIManager* ui = nullptr;

    void SetUp() override {
        engine::Screen::SetResolution(1080, 1920);
        // Vehicle 20 is well past the 7 that unlocks the quiz. With the tutorial and the first
        // demo also marked as seen, nothing gets in front of the questions.
        CarRepository::lastFreeCar = 20;
        SaveSystem::MarkHasSeenMiniGameToturial();
        SaveSystem::SetDemoSeen(0, true);
        world.Object("LevelManager")->AddComponent<LevelManager>();
        engine::GameObject* canvas = world.Object("Canvas");
        test::TopBarWithTexts(world.Object("TopBar", canvas));
        engine::GameObject* holder = world.Object("QuestManager");
        // The manager loads its stories on activation, so the paths are set while the holder is
        // inactive. The assertion below prints the loader's error if one of the four is missing.
        holder->SetActive(false);
        rules = holder->AddComponent<QuestManager>();
        rules->castAsset = "Quiz/Characters";
        for (int s = 0; s < 4; ++s) rules->storyAssets.push_back("Quiz/Story_" + std::to_string(s));
        holder->SetActive(true);
        ASSERT_EQ(rules->stories.size(), 4u) << rules->contentError;
        BuildQuizScreens(*world.Object("Managers"), *world.Object("Playfield"), *canvas);
        VuraDezMiniGameManager::Instance->MiniGamePanel->SetActive(true);
        // Gives the new screens two frames to start and lay themselves out before a test measures
        // them.
        world.Frames(2);
        ui = UIManager::Instance;
        ASSERT_NE(ui, nullptr);
    }

    void Open(int s, int q) {
        Press(ui->threadButtons[static_cast<size_t>(s)].get());
        // The switch to the story's menu has to finish before a question is opened.
        world.Advance(0.4);
        ui->OpenQuestion(q);
    }
    // Taps the button showing `option`.
    engine::Button* Answer(int option) {
        // The options are shown in a mixed order, where optionOrder[p] is the option at button p.
        // With the order 2, 0, 1, asking for option 0 presses the button at position 1.
        for (size_t p = 0; p < ui->optionOrder.size(); ++p)
            if (ui->optionOrder[p] == option) {
                Press(ui->optionButtons[p].get());
                return ui->optionButtons[p].get();
            }
        // Records a failure without stopping the test, so a caller that uses the returned button
        // must expect null here.
        ADD_FAILURE() << "no button shows option " << option;
        return nullptr;
    }
    engine::GameObject* Figure(const std::string& title) const { return ui->Figure(title); }
    float X(const std::string& title) const {
        // The offset is measured from the figure's placeholder, so 0 means it stands on its place
        // and a full screen width means it is still outside.
        return engine::RectTransform::Require(*Figure(title)).anchoredPosition().x;
    }
    // The panel and anchor a figure stands at, e.g. "QuestionPanel/CharacterPlace2".
    std::string Place(const std::string& title) const {
        const engine::GameObject* place = Figure(title)->parent();
        return place->parent()->name() + "/" + place->name();
    }
    std::string Animation(const std::string& title) const {
        // Inactive children are searched too, so the animation can be read while a figure is
        // hidden. An empty track gives an empty string.
        auto* skeleton = Figure(title)->GetComponentInChildren<engine::SkeletonAnimation>(true);
        const auto track = skeleton->state().GetCurrent(0);
        return track ? track->animation : "";
    }
    // Uses at(), so a mistyped icon name throws instead of adding an empty entry to the map.
    bool Icon(const std::string& name) const { return ui->emotionIcons.at(name)->activeSelf(); }
    static float ScaleOf(const engine::Component& c) { return c.transform().localScale().x; }
};

// ---------------------------------------------------------------- question panel

TEST_F(QuizFiguresTest, OnTheQuestionTheFiguresWalkInFromTheirSideAndSpeakOnArrival) {
    Open(1, 0);
    struct Case {
        const char* title;
        const char* place;
        float from;
        float scale;
    };
    // Placements 0 and 1 enter from the left, 2 from the right; Tina waits for the correct panel.
    for (const Case& c : {Case{"BoyCharacter", "QuestionPanel/CharacterPlace0", -kScreenW, 1},
                          Case{"Selena", "QuestionPanel/CharacterPlace1", -kScreenW, 0.9f},
                          Case{"Anna", "QuestionPanel/CharacterPlace2", kScreenW, 0.9f}}) {
        SCOPED_TRACE(c.title);
        ASSERT_TRUE(Figure(c.title)->activeSelf());
        EXPECT_EQ(Place(c.title), c.place);
        // Nothing has moved yet right after opening: figures from the left stand at -1080 and
        // those from the right at 1080.
        EXPECT_FLOAT_EQ(X(c.title), c.from);
        EXPECT_FLOAT_EQ(Figure(c.title)->transform().localScale().x, c.scale);
        EXPECT_EQ(Animation(c.title), "idle");
    }
    EXPECT_FALSE(Figure("Tina")->activeSelf());
    EXPECT_FALSE(Figure("Selena-right")->activeSelf()) << "the menu's figures are parked";
    for (const auto& box : ui->questionScenarios) EXPECT_FALSE(box->activeSelf()) << "before arrival";

    // Each walks 0.5 s after its placement x 0.2 s: Anna, third, arrives at 0.9 s.
    world.Advance(0.8);
    // At 0.8 s the boy, due at 0.5 s, and Selena, due at 0.7 s, have arrived, so their speech
    // boxes are open.
    EXPECT_TRUE(ui->questionScenarios[0]->activeSelf());
    EXPECT_TRUE(ui->questionScenarios[1]->activeSelf());
    EXPECT_FALSE(ui->questionScenarios[2]->activeSelf()) << "Anna is still on her way";
    EXPECT_NE(X("Anna"), 0);
    world.Advance(0.2);
    for (const char* title : {"BoyCharacter", "Selena", "Anna"}) EXPECT_FLOAT_EQ(X(title), 0) << title;
    EXPECT_TRUE(ui->questionScenarios[2]->activeSelf());
}

TEST_F(QuizFiguresTest, TheQuestionsTextsFadeInAndItsOptionsPopInOneAfterTheOther) {
    Open(0, 0);
    EXPECT_FLOAT_EQ(ui->scenarioText->color.a, 0);
    EXPECT_FLOAT_EQ(ui->questionText->color.a, 0);
    EXPECT_EQ(ui->questionBackground->sprite->name, "quiz_bg_0_0");
    // At 0.15 s the first option is growing, the third is still inside its wait and the scenario
    // text is half faded, so one moment catches all three stages.
    world.Advance(0.15);
    EXPECT_GT(ScaleOf(*ui->optionButtons[0]), 0);
    EXPECT_FLOAT_EQ(ScaleOf(*ui->optionButtons[2]), 0) << "the third waits 0.2 s";
    EXPECT_GT(ui->scenarioText->color.a, 0);
    EXPECT_LT(ui->scenarioText->color.a, 1);
    world.Advance(0.6);
    EXPECT_FLOAT_EQ(ui->scenarioText->color.a, 1);
    for (size_t p = 0; p < ui->optionOrder.size(); ++p)
        EXPECT_FLOAT_EQ(ScaleOf(*ui->optionButtons[p]), 1) << p;

    // The tapped option swings and settles while the answer waits its 0.2 s.
    engine::Button* tapped = Answer(0);
    world.Advance(0.05);
    EXPECT_NE(ScaleOf(*tapped), 1);
    // The buttons are locked from the tap on, so a second tap during the wait cannot give another
    // answer.
    EXPECT_FALSE(ui->optionButtons[0]->interactable());
    // Brings the time since the tap to 0.35 s, past both the swing and the answer's wait.
    world.Advance(0.3);
    EXPECT_FLOAT_EQ(ScaleOf(*tapped), 1);
    EXPECT_EQ(ui->DumpState()["panel"], "correct");
}

// ---------------------------------------------------------------- answer panels

TEST_F(QuizFiguresTest, OnTheCorrectPanelTinaWalksInTheMoodsShowAndThePictureSlides) {
    Open(1, 0);
    world.Advance(1);
    // Option 2 gives Selena 1, Anna 2 and Tina -1.
    Answer(2);
    // This is 0.05 s after the panel switch, early enough to catch Tina on her way and the burst
    // not yet begun.
    world.Advance(0.25);
    ASSERT_EQ(ui->DumpState()["panel"], "correct");
    EXPECT_EQ(Place("Tina"), "CorrectPanel/CharacterPlace3");
    EXPECT_GT(X("Tina"), 0) << "walking in from the right";
    EXPECT_FLOAT_EQ(X("Anna"), 0) << "already there";
    // A separate image carries the new picture while it slides. When it has arrived that image is
    // hidden and the panel's own background shows the picture, which the end of this test checks.
    EXPECT_TRUE(ui->SlidCorrectPanelBackgroundImage->gameObject().activeSelf());
    EXPECT_EQ(ui->SlidCorrectPanelBackgroundImage->sprite->name, "quiz_bg_1_0_done");
    // The sign of the mood picks icon and animation: Anna's 2 gives love and "happy", Tina's -1
    // gives angry and "sad".
    EXPECT_TRUE(Icon("secondCorrectScenarioLoveIcon")) << "Anna's mood 2";
    EXPECT_TRUE(Icon("thirdCorrectScenarioAngryIcon")) << "Tina's mood -1";
    EXPECT_EQ(Animation("Tina"), "sad");
    EXPECT_EQ(Animation("Anna"), "happy");
    EXPECT_FALSE(ui->DumpState()["correctEffect"].get<bool>()) << "the burst waits for the switch";

    world.Advance(0.3);
    EXPECT_TRUE(ui->DumpState()["correctEffect"].get<bool>());
    // Tina, fourth, walks from 0.6 s to 1.1 s.
    world.Advance(0.9);
    // By now 1.45 s have passed since the tap, or 1.25 s on the panel, which is beyond Tina's
    // arrival at 1.1 s.
    EXPECT_FLOAT_EQ(X("Tina"), 0);
    EXPECT_TRUE(Icon("thirdCorrectScenarioLoveIcon")) << "her own speech once she has arrived";
    EXPECT_FALSE(ui->SlidCorrectPanelBackgroundImage->gameObject().activeSelf());
    EXPECT_EQ(ui->correctPanelBackgroundImage->sprite->name, "quiz_bg_1_0_done");
}

TEST_F(QuizFiguresTest, TheCorrectPanelPopsItsRewardAndFadesItsFeedback) {
    Open(0, 0);
    world.Advance(1);
    Answer(0);
    // Stops right at the end of the answer's wait, so the panel has just opened and its animations
    // are at their start.
    world.Advance(0.2);
    ASSERT_EQ(ui->DumpState()["panel"], "correct");
    EXPECT_EQ(ui->rewardIcon->sprite->name, "quiz_coin");
    EXPECT_LT(ScaleOf(*ui->rewardIcon), 0.5f) << "growing from nothing";
    EXPECT_FLOAT_EQ(ScaleOf(*ui->rewardAmountText), 0) << "0.1 s later";
    EXPECT_FLOAT_EQ(ui->feedbackText->color.a, 0) << "0.2 s later";
    world.Advance(0.3);
    // The icon grows beyond its full size and then shrinks back to 1, so a plain growth that stops
    // at 1 would fail here.
    EXPECT_GT(ScaleOf(*ui->rewardIcon), 1.05f) << "past full size before it settles";
    EXPECT_GT(ScaleOf(*ui->rewardAmountText), 0);
    EXPECT_GT(ui->feedbackText->color.a, 0);
    world.Advance(0.5);
    EXPECT_FLOAT_EQ(ScaleOf(*ui->rewardIcon), 1);
    EXPECT_FLOAT_EQ(ScaleOf(*ui->rewardAmountText), 1);
    EXPECT_FLOAT_EQ(ui->feedbackText->color.a, 1);
    EXPECT_TRUE(ui->rewardDescriptionPanel->activeSelf());
}

TEST_F(QuizFiguresTest, OnTheRetryPanelTheFiguresStandAtOnceAndTheFeedbackFadesInLate) {
    Open(0, 1);
    world.Advance(1);
    // Option 1 of this question asks for a retry, which leads to the other answer panel.
    Answer(1);
    world.Advance(0.25);
    ASSERT_EQ(ui->DumpState()["panel"], "retry");
    EXPECT_EQ(Place("BoyCharacter"), "RetryPanel/CharacterPlace0");
    // Only 0.05 s after the switch the boy is at 0 already. A walk of 0.5 s could not be over, so
    // he was placed there directly.
    EXPECT_FLOAT_EQ(X("BoyCharacter"), 0);
    EXPECT_EQ(Animation("BoyCharacter"), "sad");
    EXPECT_TRUE(ui->retryScenarios[0]->activeSelf());
    EXPECT_EQ(ui->retryPanelBackgroundImage->sprite->name, "quiz_bg_0_1");
    EXPECT_EQ(ui->rewardLostIcon->sprite->name, "quiz_coin");
    world.Advance(0.1);
    // About 0.15 s have passed on the panel, still inside the feedback's wait, so its alpha has
    // not moved.
    EXPECT_FLOAT_EQ(ui->wrongFeedbackText->color.a, 0) << "it waits 0.2 s before it fades";
    EXPECT_FALSE(ui->DumpState()["wrongEffect"].get<bool>()) << "the burst waits for the switch";
    world.Advance(0.6);
    EXPECT_FLOAT_EQ(ui->wrongFeedbackText->color.a, 1);
    EXPECT_TRUE(ui->DumpState()["wrongEffect"].get<bool>());
}

// ---------------------------------------------------------------- screen fit

TEST_F(QuizFiguresTest, OnAWiderScreenTheQuizShrinksToFitOverABackdropThatFillsTheScreen) {
    engine::Screen::SetResolution(1536, 2048);
    world.Frames(2);
    engine::GameObject* panel = VuraDezMiniGameManager::Instance->MiniGamePanel.get();
    // The canvas keeps a width of 1080 units, so 1536 by 2048 pixels make it 2048 x 1080 / 1536 =
    // 1440 units high. The layout needs 1920, and 1440/1920 gives a scale of 0.75.
    EXPECT_NEAR(panel->transform().localScale().x, 0.75f, 1e-3) << "1440 canvas units of a 1920 layout";
    Open(0, 0);
    world.Advance(1);
    const engine::Rect screen{0, 0, 1536, 2048};
    // Compares all four edges, so an element that sticks out on just one side is caught.
    const auto inside = [&screen](const engine::Rect& r) {
        return r.x >= screen.x && r.y >= screen.y && r.xMax() <= screen.xMax() && r.yMax() <= screen.yMax();
    };
    for (size_t p = 0; p < ui->optionOrder.size(); ++p)
        EXPECT_TRUE(inside(engine::RectTransform::Require(ui->optionButtons[p]->gameObject()).screenRect()))
            << p;
    EXPECT_TRUE(inside(engine::RectTransform::Require(ui->scenarioText->gameObject()).screenRect()));
    EXPECT_TRUE(inside(engine::RectTransform::Require(ui->closeButton->gameObject()).screenRect()));
    // The backdrop is a child of the panel that was shrunk to 0.75, yet it must still reach every
    // edge of the screen, so it has to be larger than the layout it lies behind.
    const engine::Rect back = engine::RectTransform::Require(*panel->FindChild("Backdrop")).screenRect();
    EXPECT_TRUE(back.x <= 0 && back.y <= 0 && back.xMax() >= 1536 && back.yMax() >= 2048);
}

}  // namespace
