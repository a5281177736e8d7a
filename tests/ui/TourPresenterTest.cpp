#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TutorialScene.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Screen.h"
#include "engine/world/Camera.h"
#include "minigames/quiz/VuraDezMiniGameManager.h"
#include "minigames/rescue/MiniGameManager.h"
#include "services/BannerManager.h"
#include "session/DiamondManager.h"
#include "session/UfoAnimationResizer.h"
#include "session/UfoController.h"
#include "session/UfoManager.h"
#include "ui/DriverPackController.h"

namespace {

using test::Step;
using test::TutorialScene;

constexpr int kHud = 1, kText = 0;
constexpr int kAtFirstCheck = TutorialStep::kTriggerAtFirstCheck;

engine::Vector2 Centre(const engine::RectTransform& rect) {
    const auto corners = rect.GetWorldCorners();
    return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
}

// A row of the HUD pointer table: the step, the element the hand and the spotlight go to, the
// element whose size the catcher takes four times, and whether a tap on the catcher runs the
// pointed control's own click (the purchases call the quick-buy instead).
struct UiRow {
    int id;
    int hand;
    int catcher;
    bool controlClick;
};

// Every step of the table, driven through the catcher as a player taps it: the hand stands on
// the control named, the spotlight closes on it from far out, the catcher lies over it sized from
// the element named, and the tap runs the step's action, hides hand, spotlight and catcher and
// moves the tutorial on.
TEST(TourPresenterUi, EveryTableRowPointsSizesTheCatcherAndEndsThroughTheTap) {
    const std::vector<UiRow> rows = {
        {3, 0, 1, false},   {15, 1, 1, true},   {16, 2, 2, true}, {17, 3, 3, true},   {25, 5, 5, true},
        {27, 19, 19, true}, {31, 6, 6, true},   {33, 8, 8, true}, {34, 9, 9, true},   {35, 10, 10, true},
        {36, 11, 11, true}, {37, 12, 12, true}, {41, 9, 9, true}, {42, 17, 17, true},
    };
    for (const UiRow& row : rows) {
        SCOPED_TRACE("step " + std::to_string(row.id));
        TutorialScene scene;
        scene.UseSteps({Step(row.id, kHud, 0, 1), Step(row.id + 1, kText, kAtFirstCheck, 1)});
        // The hand's control off centre, and the catcher's source of another size.
        engine::Button* target = scene.Control(row.hand);
        auto& rect = engine::RectTransform::Require(target->gameObject());
        rect.SetAnchoredPosition({-250, 300});
        rect.SetSizeDelta({200, 100});
        scene.elements->elementPosition[static_cast<size_t>(row.hand)].scale = {1.5f, 0.75f, 1};
        engine::Vector2 catcherFrom{200, 100};
        if (row.catcher != row.hand) {
            engine::Button* other = scene.Control(row.catcher, false);
            engine::RectTransform::Require(other->gameObject()).SetSizeDelta({90, 60});
            catcherFrom = {90, 60};
        }
        target->gameObject().SetActive(false);
        scene.ShowStep(row.id);
        scene.world.Advance(TourElementHandler::kDarkZoomSeconds);
        ASSERT_EQ(scene.tour->tutorialId, row.id);
        EXPECT_TRUE(target->gameObject().activeSelf()) << "the pointed control is shown";
        ASSERT_TRUE(scene.PointerShows());
        ASSERT_TRUE(scene.tour->SpotlightShows());
        ASSERT_TRUE(scene.CatcherShows());
        if (row.id == 25) {
            EXPECT_EQ(UplayerPrefs::GetInt(RaceKey(ENUM_prefsKeys::LeaderBoardToturial), 0), 1)
                << "the rank step stands for the leaderboard tour";
        }

        // The fingertip on the control's centre, the close of the speed page included.
        const engine::Vector2 aim = Centre(rect);
        const engine::Vector3 tip = scene.tour->handPicture->position();
        EXPECT_NEAR(tip.x, aim.x, 0.5f);
        EXPECT_NEAR(tip.y, aim.y, 0.5f);
        EXPECT_TRUE(scene.tour->stepHint->activeSelf()) << "the pointer says what to do";
        EXPECT_EQ(scene.tour->stepHintText->text, "Step " + std::to_string(row.id));
        EXPECT_TRUE(scene.tour->pointerTap->activeSelf()) << "a tap hand shows its tap mark";
        const engine::Vector3 spot = scene.tour->darkPanel->position();
        EXPECT_NEAR(spot.x, tip.x, 0.5f);
        EXPECT_NEAR(spot.y, tip.y, 0.5f);
        EXPECT_FLOAT_EQ(scene.tour->darkPanel->transform().localScale().x, 3) << "twice the element's factor";
        EXPECT_FLOAT_EQ(scene.tour->darkPanel->transform().localScale().y, 1.5f);

        auto& catcher = engine::RectTransform::Require(scene.tour->buttonHandler->gameObject());
        EXPECT_FLOAT_EQ(catcher.size().x, catcherFrom.x * 4);
        EXPECT_FLOAT_EQ(catcher.size().y, catcherFrom.y * 4);
        const engine::Vector2 over = Centre(catcher);
        EXPECT_NEAR(over.x, tip.x, 0.5f);
        EXPECT_NEAR(over.y, tip.y, 0.5f);

        scene.TapCatcher();
        scene.world.Advance(0.5);
        EXPECT_EQ(scene.controlClicks, row.controlClick ? 1 : 0);
        EXPECT_FALSE(scene.CatcherShows());
        EXPECT_FALSE(scene.PointerShows());
        EXPECT_FALSE(scene.tour->SpotlightShows());
        EXPECT_FLOAT_EQ(scene.tour->darkPanel->transform().localScale().x,
                        TourElementHandler::kDarkRestScale);
        EXPECT_EQ(scene.tour->buttonHandler->onClick.listenerCount(), 0u) << "the tap removed every listener";
        EXPECT_EQ(scene.tutorial->GetCurrentTutorialId(), row.id + 1);
    }
}

TEST(TourPresenterUi, SpeedForDiamondsTopsUpOnlyBelowThreeAndTheDailyStepPointsAtNothing) {
    for (const double start : {1.0, 5.0}) {
        SCOPED_TRACE(start);
        TutorialScene scene;
        DiamondManager::quantity = start;
        scene.UseSteps({Step(16, kHud, 0, 1), Step(24, kHud, 0, 1)});
        scene.ShowStep(16);
        EXPECT_DOUBLE_EQ(DiamondManager::quantity, start < 3 ? start + 3 : start);
        EXPECT_FALSE(scene.tour->speedTutorial) << "lives only through the call";
        scene.tour->DeactiveTutorial(true);

        scene.tour->SetUiHandler(24);
        EXPECT_EQ(scene.tour->tutorialId, 24);
        EXPECT_FALSE(scene.PointerShows());
        EXPECT_FALSE(scene.tour->SpotlightShows());
    }
}

// The speech panel closes through its controller: after a step's text it moves the tutorial on,
// after a feature explanation it leaves it, and the stop control moves on whatever was shown.
TEST(TourPresenterPanel, CloseMovesOnAfterATextAndNotAfterAnExplanation) {
    TutorialScene scene;
    auto* panel = scene.tour->driverPack->GetComponent<DriverPackController>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->driverPack.get(), scene.tour->driverPack.get());
    scene.UseSteps(
        {Step(2, kText, 0, 1), Step(3, kText, kAtFirstCheck, 1), Step(4, kText, kAtFirstCheck, 1)});
    scene.ShowStep(2);
    ASSERT_TRUE(scene.PanelShows());
    scene.tour->SetUnlockedItemState(true);
    scene.TapPanel();
    EXPECT_FALSE(scene.PanelShows());
    EXPECT_FALSE(scene.tour->GetUnlockedItemState());
    EXPECT_EQ(scene.tutorial->GetCurrentTutorialId(), 2);

    scene.ShowStep(2);
    scene.TapPanel();
    scene.world.Advance(0.5);
    EXPECT_EQ(scene.tutorial->GetCurrentTutorialId(), 3);

    scene.tour->SetUnlockedItemState(true);
    panel->CloseJustinStop();
    scene.world.Advance(0.5);
    EXPECT_EQ(scene.tutorial->GetCurrentTutorialId(), 4);
}

// Step 24 points at nothing through the table: a frame later the daily reward tour points at its
// icon with a catcher five times its size, and the tap opens the daily rewards and moves on.
TEST(TourPresenterTours, DailyTourWaitsAFrameThenPointsWithAFiveTimesCatcher) {
    TutorialScene scene;
    engine::GameObject* window = scene.world.Object("DailyRewardsWindow");
    window->SetActive(false);
    scene.hud->dailyRewardsWindow = window;
    scene.UseSteps({Step(24, kHud, 0, 1), Step(25, kText, kAtFirstCheck, 1)});
    engine::Button* icon = scene.Control(18);
    engine::RectTransform::Require(icon->gameObject()).SetSizeDelta({100, 80});
    scene.tutorial->SetCurrentTutorial(24);
    scene.tour->SetUiHandler(24);
    EXPECT_FALSE(scene.PointerShows()) << "not before the next frame";
    scene.world.Frames(2);
    ASSERT_TRUE(scene.PointerShows());
    EXPECT_TRUE(scene.tour->SpotlightShows());
    EXPECT_TRUE(scene.tour->stepHint->activeSelf()) << "the pointer says what to do";
    EXPECT_EQ(scene.tour->stepHintText->text, "Step 24");
    const engine::Vector2 aim = Centre(engine::RectTransform::Require(icon->gameObject()));
    EXPECT_NEAR(scene.tour->handPicture->position().x, aim.x, 0.5f);
    EXPECT_NEAR(scene.tour->handPicture->position().y, aim.y, 0.5f);
    auto& catcher = engine::RectTransform::Require(scene.tour->buttonHandler->gameObject());
    EXPECT_FLOAT_EQ(catcher.size().x, 500);
    EXPECT_FLOAT_EQ(catcher.size().y, 400);
    scene.TapCatcher();
    scene.world.Advance(0.5);
    EXPECT_TRUE(window->activeSelf()) << "the tap opened the daily rewards";
    EXPECT_FALSE(scene.PointerShows());
    EXPECT_EQ(scene.tutorial->GetCurrentTutorialId(), 25);
}

// The leaderboard tour waits for the guide's words to go, points at the rank control once, and
// its tap hides the pointer without moving the tutorial; once done it never points again.
TEST(TourPresenterTours, LeaderboardTourPointsOnceAfterTheTextAndLeavesTheStep) {
    TutorialScene scene;
    scene.UseSteps({Step(25, kHud, 0, 1), Step(27, kText, 0, 1), Step(28, kText, kAtFirstCheck, 1)});
    scene.Control(5);
    scene.tutorial->SetCurrentTutorial(27);
    scene.tour->SetJustinInfo("The leaderboard", 26, 0);
    scene.world.Advance(0.5);
    EXPECT_FALSE(scene.PointerShows()) << "not over the guide's words";
    VuraDezMiniGameManager::InDuriRarForRank = true;
    scene.tour->driverPack->SetActive(false);
    scene.world.Advance(0.5);
    EXPECT_FALSE(scene.PointerShows()) << "not while the story quiz holds the rank view";
    engine::GameObject* offline = scene.world.Object("OfflineEarningPage");
    scene.world.Object("Banners")->AddComponent<IAP::BannerManager>()->offlineEarningPage = offline;
    scene.hud->MemberWindow = scene.world.Object("MemberWindow");
    VuraDezMiniGameManager::InDuriRarForRank = false;
    scene.world.Advance(0.5);
    EXPECT_FALSE(scene.PointerShows()) << "not under the offline earnings";
    offline->SetActive(false);
    scene.world.Advance(0.5);
    EXPECT_FALSE(scene.PointerShows()) << "not under the membership window";
    scene.hud->MemberWindow->SetActive(false);
    scene.world.Advance(0.2);
    ASSERT_TRUE(scene.PointerShows());
    EXPECT_TRUE(scene.tour->FromTour);
    EXPECT_TRUE(scene.tour->stepHint->activeSelf()) << "it says what the rank step says";
    EXPECT_EQ(scene.tour->stepHintText->text, "Step 25");
    EXPECT_EQ(UplayerPrefs::GetInt(RaceKey(ENUM_prefsKeys::LeaderBoardToturial), 0), 1);
    scene.TapCatcher();
    EXPECT_FALSE(scene.PointerShows());
    EXPECT_FALSE(scene.tour->FromTour);
    EXPECT_EQ(scene.controlClicks, 0) << "the tap opens the rank view, not the control";
    scene.world.Advance(0.5);
    EXPECT_EQ(scene.tutorial->GetCurrentTutorialId(), 27);

    scene.tour->SetJustinInfo("The leaderboard", 26, 0);
    scene.tour->driverPack->SetActive(false);
    scene.world.Advance(0.5);
    EXPECT_FALSE(scene.PointerShows()) << "done once already";
    EXPECT_FALSE(scene.tour->FromTour);
}

// The rescue game's introduction: the panel's close leads to its entry button instead of the next
// step; the catcher's tap enters through the button and leaves the hand where it is.
TEST(TourPresenterTours, RescueIntroductionCloseLeadsToTheEntryButton) {
    TutorialScene scene;
    auto* mini = scene.world.Object("MiniGameManager")->AddComponent<MiniGameManager>();
    engine::Button* entry = uikit::ButtonBox(scene.canvas, "MiniGameButton", uikit::kBottomLeft, {150, 400},
                                             {120, 120}, "Rescue");
    int entered = 0;
    entry->onClick.AddListener([&entered] { ++entered; });
    mini->miniGameButton = &entry->gameObject();
    engine::RectTransform::Require(scene.Control(18)->gameObject()).SetSizeDelta({100, 80});
    scene.UseSteps({Step(44, kText, 0, 1), Step(45, kText, kAtFirstCheck, 1)});
    scene.tutorial->SetCurrentTutorial(44);
    MiniGameManager::showNextMini = true;
    scene.tour->SetJustinInfo("Rescue them", 44, 1);
    scene.TapPanel();
    EXPECT_FALSE(MiniGameManager::showNextMini) << "cleared by the close";
    EXPECT_FALSE(scene.PanelShows());
    scene.world.Frames(2);
    ASSERT_TRUE(scene.PointerShows());
    EXPECT_TRUE(scene.tour->SpotlightShows());
    EXPECT_TRUE(scene.tutorial->lockObject);
    const engine::Vector2 aim = Centre(engine::RectTransform::Require(entry->gameObject()));
    EXPECT_NEAR(scene.tour->handPicture->position().x, aim.x, 0.5f);
    EXPECT_NEAR(scene.tour->handPicture->position().y, aim.y, 0.5f);
    auto& catcher = engine::RectTransform::Require(scene.tour->buttonHandler->gameObject());
    EXPECT_FLOAT_EQ(catcher.size().x, 500) << "five times the daily reward's element";
    EXPECT_FLOAT_EQ(catcher.size().y, 400);
    scene.TapCatcher();
    EXPECT_EQ(entered, 1);
    EXPECT_FALSE(scene.CatcherShows());
    EXPECT_EQ(scene.tour->buttonHandler->onClick.listenerCount(), 0u);
    EXPECT_TRUE(scene.PointerShows()) << "the game takes over the screen";
    scene.world.Advance(0.5);
    EXPECT_EQ(scene.tutorial->GetCurrentTutorialId(), 44) << "the tutorial stays";
}

// The guide's words come with the figure who says them: that figure alone shows and starts its
// animation once; step 2's figure is talking from the start and stays until tapped; the
// welcome's tap makes the guide talk before the panel goes.
TEST(TourPresenterPanel, TheSpeakingFigureShowsAndTheWelcomeTalksBeforeItGoes) {
    TutorialScene scene;
    scene.UseSteps({Step(1, kText, 0, 1, 2), Step(2, kText, kAtFirstCheck, 1, 1),
                    Step(3, kText, kAtFirstCheck, 1, -1), Step(4, kText, kAtFirstCheck, 1)});
    scene.tutorial->SetCurrentTutorial(1);
    scene.Check(1);
    ASSERT_TRUE(scene.PanelShows());
    const auto shownFigures = [&scene] {
        std::vector<int> shown;
        for (int i = 0; i < 3; ++i)
            if (scene.tour->justinFigures[static_cast<size_t>(i)]->activeSelf()) shown.push_back(i);
        return shown;
    };
    EXPECT_EQ(shownFigures(), std::vector<int>{2});
    EXPECT_EQ(scene.tour->justinAnimator->currentStateName(), "JustinSlide");
    auto* skeleton = scene.tour->justinFigures[2]->GetComponentInChildren<engine::SkeletonAnimation>(true);
    ASSERT_NE(skeleton, nullptr);
    ASSERT_NE(skeleton->state().GetCurrent(0), nullptr);
    EXPECT_EQ(skeleton->state().GetCurrent(0)->animation, "animation");
    EXPECT_FALSE(skeleton->state().GetCurrent(0)->loop);
    EXPECT_EQ(scene.PanelText(), "Step 1");

    scene.TapPanel();
    EXPECT_TRUE(scene.PanelShows()) << "the tap makes the guide talk first";
    EXPECT_EQ(scene.tour->justinAnimator->currentStateName(), "JustinTalkOnce");
    EXPECT_EQ(scene.tutorial->GetCurrentTutorialId(), 1);
    scene.world.Advance(1.2);
    EXPECT_EQ(scene.tutorial->GetCurrentTutorialId(), 2);
    ASSERT_TRUE(scene.PanelShows());
    EXPECT_EQ(shownFigures(), std::vector<int>{1});
    EXPECT_EQ(scene.tour->justinAnimator->currentStateName(), "JustinTalk") << "talking from the start";
    EXPECT_FLOAT_EQ(
        engine::RectTransform::Require(scene.tour->justinAnimator->gameObject()).anchoredPosition().x, 0)
        << "in its place, not where the last exit left it";
    scene.world.Advance(3);
    EXPECT_EQ(scene.tutorial->GetCurrentTutorialId(), 2) << "until the player taps";

    scene.TapPanel();
    scene.world.Advance(0.5);
    EXPECT_EQ(scene.tutorial->GetCurrentTutorialId(), 3) << "one tap lets step 2 go";
    ASSERT_TRUE(scene.PanelShows());
    EXPECT_FALSE(scene.tour->justinAnimator->gameObject().activeSelf()) << "the plain panel, no figure";
    EXPECT_TRUE(scene.tour->animator->gameObject().activeSelf());
    EXPECT_EQ(scene.tour->animator->currentStateName(), "Slide");
    EXPECT_EQ(scene.PanelText(), "Step 3");
    scene.TapPanel();
    EXPECT_FALSE(scene.PanelShows()) << "slid out to the left";
    scene.world.Advance(0.5);
    EXPECT_EQ(scene.tutorial->GetCurrentTutorialId(), 4);
}

// The guide's announcement of the UFO closes every window and lets the first UFO fly; step 21
// then puts hand and spotlight on it once its flight has placed it, and hurries the flight on.
TEST(TourPresenterTours, UfoAnnouncementLetsTheFirstUfoFlyAndTheUfoTourPointsAtIt) {
    TutorialScene scene;
    engine::GameObject* shop = scene.world.Object("ShopWindow", scene.canvas);
    scene.hud->shopWindow = shop;
    scene.world.Object("Main Camera")->SetTag("MainCamera");
    engine::GameObject::Find("Main Camera")->AddComponent<engine::Camera>()->orthographicSize = 5;
    auto* ufos = scene.world.Object("UfoManager")->AddComponent<UfoManager>();
    ufos->transform().SetPosition({-1, 2, 0});
    ufos->ufoPrefab = [](engine::GameObject& ufo) {
        ufo.SetName("Ufo");
        auto* animator = ufo.AddComponent<engine::Animator>();
        animator->AddState("Fly", 5, false);
        animator->AddState("FirstTime", 5, false);
        ufo.AddComponent<UfoController>()->animator = animator;
        ufo.AddComponent<UfoAnimationResizer>();
    };
    scene.UseSteps({Step(20, kText, 0, 1), Step(21, 2, kAtFirstCheck, 1), Step(22, kText, kAtFirstCheck, 1)});
    scene.tutorial->SetCurrentTutorial(20);
    scene.Check(1);
    ASSERT_TRUE(scene.PanelShows());
    EXPECT_FALSE(shop->activeSelf()) << "every window closed";
    auto* ufo = engine::GameObject::FindObjectOfType<UfoController>();
    ASSERT_NE(ufo, nullptr) << "the first UFO flies";
    EXPECT_EQ(ufo->animator->currentStateName(), "FirstTime");
    EXPECT_FLOAT_EQ(ufo->transform().position().x, -1);

    scene.TapPanel();
    scene.world.Advance(0.5);
    ASSERT_EQ(scene.tutorial->GetCurrentTutorialId(), 21);
    EXPECT_TRUE(scene.tour->FromHelitutorial);
    EXPECT_TRUE(scene.tutorial->lockObject);
    EXPECT_FLOAT_EQ(ufo->animator->speed, 5) << "the first flight hurried on";
    EXPECT_FALSE(scene.PointerShows()) << "not before the flight has placed the UFO";
    ufo->transform().SetPosition({1, -1, 0});
    ufo->gameObject().GetComponent<UfoAnimationResizer>()->GetHeliPosition();
    scene.world.Frames(2);
    ASSERT_TRUE(scene.PointerShows());
    ASSERT_TRUE(scene.tour->SpotlightShows());
    const engine::Vector3 at = engine::Camera::main()->WorldToScreenPoint({1, -1, 0});
    EXPECT_NEAR(scene.tour->handObject->position().x, at.x, 0.5f);
    EXPECT_NEAR(scene.tour->handObject->position().y, at.y, 0.5f);
    EXPECT_NEAR(scene.tour->darkPanel->position().x, at.x, 0.5f);
    scene.world.Advance(TourElementHandler::kDarkZoomSeconds);
    EXPECT_FLOAT_EQ(scene.tour->darkPanel->transform().localScale().x, 4.6f);
    // The UFO moves on: hand and spotlight stay on it.
    ufo->transform().SetPosition({-2, 1.5f, 0});
    scene.world.Frames(2);
    const engine::Vector3 moved = engine::Camera::main()->WorldToScreenPoint({-2, 1.5f, 0});
    EXPECT_NEAR(scene.tour->handObject->position().x, moved.x, 0.5f);
    EXPECT_NEAR(scene.tour->handObject->position().y, moved.y, 0.5f);
    EXPECT_NEAR(scene.tour->darkPanel->position().x, moved.x, 0.5f);
    EXPECT_NEAR(scene.tour->darkPanel->position().y, moved.y, 0.5f);
}

// The idle quick-buy hand stands 50 under the button and presses it again and again: the hand
// shrinks from 0.35 to 0.25, the tap mark grows from 0.2 to 0.6 and goes, the hand comes back.
TEST(TourPresenterHint, IdleHandPressesTheQuickBuyButtonWithoutEnd) {
    TutorialScene scene;
    TourElementHandler* tour = scene.tour;
    engine::RectTransform& quickBuy = engine::RectTransform::Require(scene.Control(0)->gameObject());
    quickBuy.SetAnchoredPosition({100, -400});
    tour->SetIdleHand();
    ASSERT_TRUE(tour->handObjectTween->gameObject().activeSelf());
    const engine::Vector2 centre = Centre(quickBuy);
    EXPECT_NEAR(tour->handObjectTween->position().x, centre.x, 0.5f);
    EXPECT_NEAR(tour->handObjectTween->position().y, centre.y - 50, 0.5f);
    EXPECT_FLOAT_EQ(tour->pointerTapSelfTween->transform().localPosition().y, 88);
    const auto handScale = [tour] { return tour->handObjectSelfTween->transform().localScale().x; };
    const auto tapShows = [tour] { return tour->pointerTapTween->activeSelf(); };
    EXPECT_FLOAT_EQ(handScale(), 0.35f);
    EXPECT_FALSE(tapShows());
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        scene.world.Advance(0.36);
        EXPECT_NEAR(handScale(), 0.25f, 0.01f);
        EXPECT_TRUE(tapShows());
        scene.world.Advance(0.98);
        EXPECT_NEAR(tour->pointerTapTween->transform().localScale().x, 0.6f, 0.02f);
        scene.world.Advance(0.05);
        EXPECT_FALSE(tapShows());
        scene.world.Advance(0.33);
        EXPECT_NEAR(handScale(), 0.35f, 0.02f);
    }
    tour->SetHandState(1, {}, {}, {}, false);
    tour->DeactiveHand();
    EXPECT_FALSE(tour->handObjectTween->gameObject().activeSelf());
    EXPECT_FALSE(scene.PointerShows());
}

// A tour's pointer hides without moving the tutorial, once; the next hide moves it.
TEST(TourPresenterPanel, TourPointerHidesWithoutMovingTheTutorial) {
    TutorialScene scene;
    scene.UseSteps({Step(5, kText, 0, 1), Step(6, kText, kAtFirstCheck, 1)});
    scene.tutorial->SetCurrentTutorial(5);
    scene.tour->FromTour = true;
    scene.tour->SetHandState(1, {10, 20, 0}, {}, {}, false);
    scene.tour->SetDarkPanel({2, 2, 2}, {10, 20, 0}, false);
    scene.tour->DeactiveTutorial(false);
    EXPECT_FALSE(scene.tour->FromTour);
    EXPECT_FALSE(scene.PointerShows());
    EXPECT_FALSE(scene.tour->SpotlightShows());
    EXPECT_EQ(scene.tutorial->GetCurrentTutorialId(), 5);
    scene.tour->DeactiveTutorial(false);
    EXPECT_EQ(scene.tutorial->GetCurrentTutorialId(), 6);
}

}  // namespace
