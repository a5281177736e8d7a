/*
 * Drives the quiz's demo slides and its screen-fitting components in a simulated world whose clock
 * moves only when a test advances it. The demo fixture wires a quest manager, a UI manager and an
 * overlay by hand; tests start a story, tap through it and read the result from the dumped state.
 * The end of a demo is seen from several sides: the listener's index, the saved flag, the logged
 * event and the hand. The fitting tests need none of that wiring and build a world of their own.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Screen.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "minigames/quiz/AnimationManager.h"
#include "minigames/quiz/DemoManager.h"
#include "minigames/quiz/QuestManager.h"
#include "minigames/quiz/SafeAreaManager.h"
#include "minigames/quiz/SaveSystem.h"
#include "minigames/quiz/SplashRatioManager.h"
#include "minigames/quiz/UIManager.h"
#include "minigames/quiz/VuraDezMiniGameManager.h"
#include "services/FirebaseAnalytics.h"
#include "support/TestWorld.h"

namespace {

// One builder serves all five figure tags in SetUp, so the demo can create any of them. It gives a
// figure a size and a skeleton that knows the "idle" animation.
void Figure(engine::GameObject& go) {
    go.AddComponent<engine::RectTransform>()->SetSizeDelta({300, 450});
    go.AddComponent<engine::SkeletonAnimation>()->skeletonData.AddAnimation("idle", 1);
}

class QuizDemoTest : public ::testing::Test {
  protected:
    test::TestWorld world;
    UIManager* ui = nullptr;
    DemoManager* demo = nullptr;
    engine::GameObject* overlay = nullptr;
    // Stays at -1 until the demo's end listener writes the story index, so an ended story 0 can be
    // told from no end at all.
    int ended = -1;

    engine::Image* Picture(const std::string& name, engine::GameObject* parent) {
        engine::GameObject* object = world.Object(name, parent);
        object->AddComponent<engine::RectTransform>()->SetSizeDelta({1080, 1920});
        return object->AddComponent<engine::Image>();
    }

    void SetUp() override {
        // The event list is static and outlives a test, so old entries would spoil the count of
        // finished demos.
        FirebaseAnalytics::loggedEvents.clear();
        engine::GameObject* holder = world.Object("QuestManager");
        // The holder is inactive while its asset paths are filled in, because the manager loads
        // its content when it becomes active. Adding the component to an active object would start
        // it with empty paths.
        holder->SetActive(false);
        auto* rules = holder->AddComponent<QuestManager>();
        rules->castAsset = "Quiz/Characters";
        for (int s = 0; s < 4; ++s) rules->storyAssets.push_back("Quiz/Story_" + std::to_string(s));
        holder->SetActive(true);
        world.Object("Animation")->AddComponent<AnimationManager>();
        ui = world.Object("Quiz")->AddComponent<UIManager>();
        for (const char* tag : {"Boy", "Selena", "Anna", "Tina", "Effect"}) ui->figurePrefabs[tag] = Figure;
        ui->HandObject = world.Object("Hand");
        // The hand starts hidden, so finding it active later proves that the end of the demo
        // switched it on.
        ui->HandObject->SetActive(false);
        for (int i = 0; i < 4; ++i)
            ui->demoCharacterPlaceHolder.emplace_back(
                world.Object("Place" + std::to_string(i))->AddComponent<engine::RectTransform>());
        overlay = world.Object("Demo");
        // The overlay follows the same order as the quest manager: inactive while its fields and
        // listener are set, then activated once the wiring is complete.
        overlay->SetActive(false);
        overlay->AddComponent<engine::RectTransform>()->SetSizeDelta({1080, 1920});
        overlay->AddComponent<engine::CanvasGroup>();
        demo = overlay->AddComponent<DemoManager>();
        demo->demoAssets = {"Quiz/LiveDemo_0"};
        engine::GameObject* pictures = world.Object("Pictures", overlay);
        pictures->AddComponent<engine::RectTransform>()->SetSizeDelta({1080, 1920});
        demo->slideImage = Picture("Slide", pictures);
        demo->slideImage->gameObject().AddComponent<engine::AspectRatioFitter>();
        demo->slideImage2 = Picture("Slide2", pictures);
        demo->scenarioArea = world.Object("Talk", overlay);
        demo->slideText = world.Object("Text", demo->scenarioArea.get())->AddComponent<engine::Text>();
        // Loops over the addresses of both fields, so the next and skip buttons are built alike,
        // with a text child under each.
        for (auto* field : {&demo->nextButtonDemoLive, &demo->skipButtonDemoLive}) {
            engine::GameObject* button = world.Object("Button", overlay);
            *field = button->AddComponent<engine::Button>();
            world.Object("Label", button)->AddComponent<engine::Text>();
        }
        demo->OnDemoDeactivated.AddListener([this](int index) { ended = index; });
        overlay->SetActive(true);
        ui->demoManager = demo;
    }
    nlohmann::json State() const { return demo->DumpState(); }
};

TEST_F(QuizDemoTest, TapsWalkTheSlidesToFinishAndTheEndIsStoredWithTheHand) {
    // ShowStory returns false when a demo starts and true when there is nothing to show, so false
    // is the wanted result here.
    ASSERT_FALSE(demo->ShowStory(0));
    EXPECT_TRUE(State()["sliding"].get<bool>()) << "the first slide always slides its picture in";
    EXPECT_EQ(State()["next"], "Next");
    // This tap comes while the first picture is still sliding and must be dropped, which leaves
    // the slide index at 0.
    demo->Advance();
    EXPECT_EQ(State()["slide"], 0) << "no tap before the figures have arrived";
    world.Advance(0.1);
    EXPECT_FLOAT_EQ(demo->demoLivePanel->alpha, 1) << "opaque within a twentieth of the fade";
    world.Advance(1);
    EXPECT_TRUE(State()["canTouch"].get<bool>());
    EXPECT_TRUE(demo->scenarioArea->activeSelf());
    // With at least three slides the loop below takes two or more steps before the last slide is
    // reached.
    const int slides = static_cast<int>(demo->demoLiveContent[0].slides.size());
    ASSERT_GE(slides, 3);
    std::string previous = State()["picture"];
    for (int i = 1; i < slides; ++i) {
        demo->Advance();
        EXPECT_EQ(State()["slide"], i);
        // A picture slides in only when its name differs from that of the slide before. For
        // pictures x, x, y the second slide stays still and the third one slides.
        const bool samePicture = demo->demoLiveContent[0].slides[i].image == previous;
        EXPECT_EQ(State()["sliding"].get<bool>(), !samePicture) << i;
        previous = demo->demoLiveContent[0].slides[i].image;
        // A second lets the slide-in finish; without it the next tap would be ignored and the
        // index would lag behind i.
        world.Advance(1);
    }
    EXPECT_EQ(State()["next"], "Finish");
    // On the last slide the same button that stepped forward ends the demo, so its click must
    // reach the listener with index 0.
    demo->nextButtonDemoLive->onClick.Invoke();
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(SaveSystem::HasSeenDemo(0));
    EXPECT_TRUE(ui->HandObject->activeSelf());
    EXPECT_FALSE(overlay->activeSelf());
    int done = 0;
    // Adds the comparison as 0 or 1, which counts the matching events. A demo that reported its
    // end twice would give 2.
    for (const auto& logged : FirebaseAnalytics::loggedEvents) done += logged.name == "durirar_demo_done";
    EXPECT_EQ(done, 1);
    world.Advance(0.5);
    const float pulse = ui->HandObject->transform().localScale().x;
    EXPECT_LT(pulse, 0.95f) << "the hand pulses";
    EXPECT_GE(pulse, 0.9f);
}

TEST_F(QuizDemoTest, ASeenDemoDoesNotStartAndShowsNoHand) {
    SaveSystem::SetDemoSeen(0, true);
    EXPECT_TRUE(demo->ShowStory(0));
    // Only one demo asset is set, so index 5 is out of range. It gives the same answer as a seen
    // demo, and the caller can carry on in both cases.
    EXPECT_TRUE(demo->ShowStory(5)) << "no such demo";
    EXPECT_FALSE(ui->HandObject->activeSelf());
    // The panel's alpha is still 0, so neither call began the fade-in.
    EXPECT_FLOAT_EQ(demo->demoLivePanel->alpha, 0);
}

TEST_F(QuizDemoTest, SkipEndsDuringASlideAndATapDuringTheSplashDoesNothing) {
    engine::GameObject* entryObject = world.Object("Entry");
    auto* entry = entryObject->AddComponent<VuraDezMiniGameManager>();
    entry->SplashIdleGame = world.Object("Splash");
    ASSERT_FALSE(demo->ShowStory(0));
    // After a second the slide-in is over, so only the active splash can be what blocks the next
    // tap.
    world.Advance(1);
    demo->Advance();
    EXPECT_EQ(State()["slide"], 0) << "the splash covers the demo";
    entry->SplashIdleGame->SetActive(false);
    demo->Advance();
    EXPECT_EQ(State()["slide"], 1);
    // Makes sure the skip below really comes in the middle of a slide-in.
    ASSERT_TRUE(State()["sliding"].get<bool>());
    demo->skipButtonDemoLive->onClick.Invoke();
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(SaveSystem::HasSeenDemo(0));
    // Runs the clock past the interrupted slide to show that nothing left over from it brings the
    // overlay back.
    world.Advance(1);
    EXPECT_FALSE(overlay->activeSelf());
}

TEST(QuizScreenFitTest, TheSafeAreaSetsTheAnchorsAndARefitFollowsAChange) {
    test::TestWorld world;
    engine::Screen::SetResolution(1000, 2000);
    engine::GameObject* frame = world.Object("Frame");
    frame->AddComponent<engine::RectTransform>();
    auto* safe = frame->AddComponent<SafeAreaManager>();
    EXPECT_EQ(safe->rectTransform->anchorMin(), (engine::Vector2{0, 0}));
    EXPECT_EQ(safe->rectTransform->anchorMax(), (engine::Vector2{1, 1}));
    // The rectangle is x, y, width, height in pixels of a 1000 by 2000 screen. The lower corner
    // becomes 50/1000 and 100/2000, both 0.05; the upper one (50+900)/1000 and (100+1800)/2000,
    // both 0.95. No call announces the change, so the manager has to notice it in the next frame.
    engine::Screen::safeArea = {50, 100, 900, 1800};
    world.Frames(1);
    EXPECT_EQ(safe->rectTransform->anchorMin(), (engine::Vector2{0.05f, 0.05f}));
    EXPECT_EQ(safe->rectTransform->anchorMax(), (engine::Vector2{0.95f, 0.95f}));

    auto* ratio = world.Object("Splash")->AddComponent<SplashRatioManager>();
    ratio->ScaleTheBackground();
    EXPECT_EQ(ratio->gameObject().GetComponent<engine::AspectRatioFitter>(), nullptr)
        << "without an image it only logs";
    engine::GameObject* pictureObject = world.Object("Picture");
    pictureObject->AddComponent<engine::RectTransform>();
    ratio->img = pictureObject->AddComponent<engine::Image>();
    // The ratio is width over height, 300/100 = 3. The fitter is added to the image's object, not
    // to the one that holds the ratio manager.
    ratio->img->sprite = engine::Sprite{"wide", {300, 100}};
    ratio->ScaleTheBackground();
    auto* fitter = pictureObject->GetComponent<engine::AspectRatioFitter>();
    ASSERT_NE(fitter, nullptr);
    EXPECT_FLOAT_EQ(fitter->aspectRatio, 3);
}

TEST(AspectRatioFitterTest, FitsInsideOrCoversItsParent) {
    test::TestWorld world;
    engine::GameObject* parent = world.Object("Parent");
    parent->AddComponent<engine::RectTransform>()->SetSizeDelta({1000, 2000});
    struct Case {
        engine::AspectMode mode;
        engine::Vector2 size;
    };
    // The parent is 1000 by 2000 and the ratio is 2. Fitting inside takes the full width, giving
    // 1000 by 500, as the full height would need a width of 4000. Covering takes the full height,
    // giving 4000 by 2000, as the full width would leave most of the height bare.
    for (const Case& c : {Case{engine::AspectMode::FitInParent, {1000, 500}},
                          Case{engine::AspectMode::EnvelopeParent, {4000, 2000}}}) {
        engine::GameObject* child = world.Object("Child", parent);
        auto& rect = *child->AddComponent<engine::RectTransform>();
        auto* fitter = child->AddComponent<engine::AspectRatioFitter>();
        fitter->aspectMode = c.mode;
        fitter->SetAspectRatio(2);
        EXPECT_EQ(rect.size(), c.size);
    }
}

}  // namespace
