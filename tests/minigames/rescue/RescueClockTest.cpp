/*
 * Checks the level's clock, its alarm, the extra-time offers at zero and the experience bar that
 * wins the level. The fixture builds the whole game with a scripted network state and an ad
 * service that keeps each request until the test answers it, so a test decides when and how a
 * break ends. Each run then follows one path: time is moved forward, the clock reaches zero, a
 * popup asks, and the answer either gives more seconds or ends the level. Whether the popup offers
 * a sponsored or a free extension depends on the stored pack, which is set before the run starts.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/scenes/RescueBuilder.h"
#include "engine/ui/Text.h"
#include "engine/world/Camera.h"
#include "engine/world/WorldText.h"
#include "foundations/UplayerPrefs.h"
#include "minigames/rescue/Box.h"
#include "minigames/rescue/ButtonHandle.h"
#include "minigames/rescue/Drag.h"
#include "minigames/rescue/Exp.h"
#include "minigames/rescue/MergeItem.h"
#include "minigames/rescue/MiniSave.h"
#include "minigames/rescue/Parking.h"
#include "minigames/rescue/ParkingItem.h"
#include "minigames/rescue/SoundPlayer.h"
#include "minigames/rescue/Timer.h"
#include "minigames/rescue/XpEffect.h"
#include "platform/Reachability.h"
#include "services/AppLovinAds.h"
#include "services/FirebaseAnalytics.h"
#include "session/DiamondManager.h"
#include "support/RescueBoard.h"
#include "support/TestWorld.h"

namespace {

using MiniMergeGame::Scripts::MiniSave;

// Sponsored breaks the test answers itself.
class HeldAds : public AppLovinAds {
  public:
    std::vector<std::function<void(bool)>> asked;
    // The callback is kept and not called, so a test can answer with true or false at any later
    // moment, even after the level that asked has ended.
    void ShowRewardBasedAd(std::function<void(bool)> callBack) override {
        asked.push_back(std::move(callBack));
    }
};

int Events(const std::string& name) {
    int n = 0;
    for (const auto& logged : FirebaseAnalytics::loggedEvents) n += logged.name == name;
    return n;
}

std::vector<std::string> FloatingTexts() {
    std::vector<std::string> texts;
    for (XpEffect* effect : engine::GameObject::FindObjectsOfType<XpEffect>())
        if (effect->text) texts.push_back(effect->text->text);
    return texts;
}

bool Has(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

class RescueClockTest : public ::testing::Test {
  protected:
    test::TestWorld world;
    Parking* parking = nullptr;
    Timer* timer = nullptr;
    Exp* exp = nullptr;
    HeldAds* ads = nullptr;

    // The event list is static and outlives a test, so it is emptied first. The network state and
    // the ad service are in place before the game is switched on.
    void SetUp() override {
        FirebaseAnalytics::loggedEvents.clear();
        world.Object("Prefs")->AddComponent<UplayerPrefs>();
        world.Object("DiamondManager")->AddComponent<DiamondManager>();
        ads = world.Object("AppLovinAds")->AddComponent<HeldAds>();
        engine::GameObject* eye = world.Object("Main Camera");
        eye->SetTag("MainCamera");
        eye->transform().SetLocalPosition({0, 0, -10});
        eye->AddComponent<engine::Camera>();
        platform::Reachability::Script(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
        test::RescueGameWithoutMap(*world.Object("Playfield"), *world.Object("Canvas"))->SetActive(true);
        parking = Parking::Instance;
        timer = engine::GameObject::FindObjectOfType<Timer>();
        exp = engine::GameObject::FindObjectOfType<Exp>();
        world.Advance(0.1);
    }
    // The scripted network state is shared by the whole process and would otherwise carry over
    // into later tests.
    void TearDown() override { platform::Reachability::Script(std::nullopt); }

    // The pack is written on each start, so a run does not inherit it from an earlier one. Time is
    // not moved on here, so the full starting time can still be read.
    void Play(int seconds, bool pack = false) {
        MiniSave::MiniGamePackPurchased(pack ? 1 : 0);
        MiniConfig config = MiniConfig::Gentle();
        config.duration = seconds;
        config.maxProgressRequired = 100;
        parking->SetGameInfo(config);
        parking->ContinuePlaying();
    }
    std::string Clock() const { return timer->timerText->text; }
    bool AdPopup() const { return ButtonHandle::ins->ExtraTimePopup->activeSelf(); }
    bool FreePopup() const { return ButtonHandle::ins->PurchaseExtraTimePopup->activeSelf(); }
    std::string State() const { return parking->DumpState()["state"]; }
    bool AlarmSounds() const {
        const auto& alert = SoundPlayer::instance->alertAudioSource;
        return alert->isPlaying() && alert->loop && alert->clip && alert->clip->name() == "rescue_alert";
    }
};

// The clock moves in steps of 0.1 s and its text drops the fraction, so 59.9 s shows as 00:59.
// After 49.95 s the last full step has left 10.1 s, and the alarm is still silent. The next 0.1 s
// brings the step to exactly 10.0 s, where it starts; the exact comparison shows that the steps
// gather no rounding error.
TEST_F(RescueClockTest, TheClockCountsInTenthsAndSoundsTheAlarmFromTenSeconds) {
    Play(60);
    EXPECT_EQ(Clock(), "01:00");
    world.Advance(0.1);
    EXPECT_EQ(Clock(), "00:59");
    EXPECT_FALSE(timer->AlarmOn());
    world.Advance(49.85);
    EXPECT_GT(timer->RemainingSeconds(), 10);
    EXPECT_FALSE(timer->AlarmOn());
    EXPECT_FALSE(AlarmSounds());
    EXPECT_EQ(timer->timerText->color, engine::Color::White());
    world.Advance(0.1);
    EXPECT_DOUBLE_EQ(timer->RemainingSeconds(), 10);
    EXPECT_TRUE(timer->AlarmOn()) << "from the step that reaches 10.0 s";
    EXPECT_TRUE(AlarmSounds());
    EXPECT_EQ(timer->timerText->color, (engine::Color{1, 0, 0, 1}));
    EXPECT_TRUE(timer->alertImage->activeSelf());

    world.Advance(2);
    // The clock stands at 8.0 s, so the 5 s make 13.0 and the next step 12.9. The alarm is
    // switched off by that step and comes back when time falls to 10 s again.
    parking->ModifyRemainingTime(5);
    world.Advance(0.1);
    EXPECT_NEAR(timer->RemainingSeconds(), 12.9, 1e-9);
    EXPECT_FALSE(timer->AlarmOn()) << "a timer box at 8 s: off at the next step";
    EXPECT_FALSE(timer->alertImage->activeSelf());
    EXPECT_FALSE(AlarmSounds());
    world.Advance(0.5);
    EXPECT_TRUE(Has(FloatingTexts(), "+5 Sec"));

    world.Advance(3);
    ASSERT_TRUE(AlarmSounds());
    exp->Add(100);
    EXPECT_FALSE(AlarmSounds()) << "a win stops the clock and its alarm";
    Play(12);
    world.Advance(2.5);
    ASSERT_TRUE(AlarmSounds());
    world.Advance(10);
    EXPECT_TRUE(AdPopup());
    EXPECT_FALSE(AlarmSounds()) << "silent at zero";
}

// The run is paused at about 9 s, already inside the alarm's range. The resume must switch the
// alarm on again even though the clock does not cross 10 s a second time.
TEST_F(RescueClockTest, APauseBelowTenSecondsTurnsTheAlarmOnAgainOnResuming) {
    Play(12);
    world.Advance(3);
    ASSERT_TRUE(timer->AlarmOn());
    parking->PauseGameOnTutorial();
    EXPECT_FALSE(timer->alertImage->activeSelf());
    world.Advance(5);
    EXPECT_NEAR(timer->RemainingSeconds(), 9, 0.05) << "the clock stood still";
    parking->ResumeGameOnHideTutorial();
    world.Advance(0.15);
    EXPECT_TRUE(timer->AlarmOn());
    EXPECT_TRUE(timer->alertImage->activeSelf());
}

TEST_F(RescueClockTest, ATrapThatEmptiesTheClockShowsZeroAndTheOfferFollows) {
    Play(60);
    world.Advance(57);
    // Only about 3 s are left, so taking 5 would give -2; the clock stops at zero and its text
    // follows at once, before the next step.
    parking->ModifyRemainingTime(-5);
    EXPECT_EQ(Clock(), "00:00");
    world.Advance(0.5);
    EXPECT_TRUE(Has(FloatingTexts(), "-5 Sec"));
    EXPECT_TRUE(AdPopup());
    EXPECT_EQ(State(), "Running") << "the offer keeps the level running";
    EXPECT_EQ(timer->Tracker(), 1);
}

// Without the pack: one sponsored 15 s, a refusal leaves the popup, the second zero loses.
TEST_F(RescueClockTest, WithoutThePackOneSponsoredExtensionThenTheLevelIsLost) {
    // The popup opens at the first zero, and each request waits in the asked list. A second press
    // before the answer adds no request, but a refusal frees the button to ask again. Only the
    // granted break logs the life extension and starts the clock at 15 s. The next zero ends the
    // level without another popup.
    Play(2);
    world.Advance(2.2);
    ASSERT_TRUE(AdPopup());
    timer->ExtraTime();
    ASSERT_EQ(ads->asked.size(), 1u);
    EXPECT_EQ(Events("req_ad_miniGame"), 1);
    EXPECT_EQ(Events("req_ad_total"), 1);
    timer->ExtraTime();
    EXPECT_EQ(ads->asked.size(), 1u) << "one request at a time";
    ads->asked[0](false);
    world.Advance(0.1);
    EXPECT_TRUE(AdPopup()) << "a refused break leaves the popup open";
    EXPECT_FALSE(timer->Counting());
    timer->ExtraTime();
    ASSERT_EQ(ads->asked.size(), 2u);
    ads->asked[1](true);
    world.Advance(0.1);
    EXPECT_FALSE(AdPopup());
    EXPECT_EQ(Events("req_ad_minigame_lifeExtend"), 1);
    EXPECT_TRUE(timer->Counting());
    EXPECT_NEAR(timer->RemainingSeconds(), 15, 0.15);
    world.Advance(15);
    EXPECT_EQ(State(), "GameOver");
    EXPECT_EQ(Clock(), "00:00");
    EXPECT_FALSE(AdPopup());
}

TEST_F(RescueClockTest, WithThePackTwoFreeExtensionsThenTheLevelIsLost) {
    Play(2, true);
    for (int free = 0; free < 2; ++free) {
        // The first round waits for the 2 s level to run out. The second waits 2.2 + 13 = 15.2 s,
        // just over the 15 s given by the first extension.
        world.Advance(2.2 + free * 13);
        ASSERT_TRUE(FreePopup()) << free;
        EXPECT_FALSE(AdPopup());
        timer->ExtraTime();
        EXPECT_FALSE(FreePopup());
        EXPECT_TRUE(timer->Counting());
    }
    EXPECT_TRUE(ads->asked.empty());
    world.Advance(15.2);
    EXPECT_EQ(State(), "GameOver");
}

// While an extra-time popup asks, the board under it takes no tap and no drag; the time given
// gives the board back.
TEST_F(RescueClockTest, TheBoardUnderAnExtraTimePopupTakesNoTapsOrDragsUntilTimeIsGiven) {
    Play(3, true);
    auto slot = [this](size_t i) { return parking->ParkingItems().at(i).get(); };
    // The box is dropped with about 1 s left, so it has landed before the popup opens. A refused
    // tap is then due to the popup and not to the fall.
    world.Advance(2);
    slot(0)->DestroyItemInParking();
    slot(0)->GenerateBox(slot(0));
    for (size_t i : {1, 2}) {
        slot(i)->DestroyItemInParking();
        slot(i)->GenerateSpecificItem(parking->mergeItem, 1, false);
    }
    world.Advance(1.2);
    ASSERT_TRUE(FreePopup());
    ASSERT_EQ(State(), "Running");
    Box* box = slot(0)->HeldBox();
    ASSERT_NE(box, nullptr);
    box->OnMouseDown();
    EXPECT_FALSE(box->Consumed()) << "a tap on a box under the popup";
    MergeItem* dragged = slot(1)->Item();
    Drag* drag = dragged->GetDrag();
    drag->OnMouseDown();
    // Both items have level 1, so a drag that still worked would merge them and pay experience;
    // the same move is repeated below once time has been given.
    dragged->transform().SetPosition(slot(2)->transform().position() + engine::Vector3{0, 0, -1});
    world.Frames(2);
    drag->OnMouseDrag();
    drag->OnMouseUp();
    world.Advance(1);
    EXPECT_EQ(slot(1)->Item(), dragged) << "no drag under the popup";
    EXPECT_EQ(slot(2)->Item()->Level, 1);
    EXPECT_FLOAT_EQ(exp->Total(), 0);

    timer->ExtraTime();
    ASSERT_FALSE(FreePopup());
    box->OnMouseDown();
    EXPECT_TRUE(box->Consumed()) << "the board is back";
    drag->OnMouseDown();
    dragged->transform().SetPosition(slot(2)->transform().position() + engine::Vector3{0, 0, -1});
    world.Frames(2);
    drag->OnMouseUp();
    world.Advance(1);
    EXPECT_EQ(slot(2)->Item()->Level, 2);
}

TEST_F(RescueClockTest, TheExitLosesAtOnceAndALateAnswerStartsNoSecondClock) {
    Play(2);
    world.Advance(2.2);
    timer->ExtraTime();
    timer->ExitClicked();
    EXPECT_EQ(State(), "GameOver");
    EXPECT_EQ(Clock(), "00:00");
    EXPECT_FALSE(AdPopup());
    parking->ContinuePlaying();
    world.Advance(1);
    const double left = timer->RemainingSeconds();
    // The answer belongs to the run that was left, while the new 2 s run has about 1 s to go. If
    // it counted, the clock would jump to 15 s or be driven twice as fast.
    ads->asked[0](true);
    world.Advance(1);
    EXPECT_NEAR(timer->RemainingSeconds(), left - 1, 0.05) << "one clock, at its own pace";
    EXPECT_EQ(Events("req_ad_minigame_lifeExtend"), 0);
}

TEST_F(RescueClockTest, OfflineTheTakeTimeButtonAsksNothingAndThePopupWaits) {
    // This replaces the reachable state from SetUp before the popup opens, so the button finds no
    // network when it is pressed.
    platform::Reachability::Script(platform::NetworkReachability::NotReachable);
    Play(2);
    world.Advance(2.2);
    timer->ExtraTime();
    world.Advance(3);
    EXPECT_TRUE(ads->asked.empty());
    EXPECT_EQ(Events("req_ad_miniGame"), 0);
    EXPECT_TRUE(AdPopup());
    EXPECT_EQ(State(), "Running");
}

TEST_F(RescueClockTest, TheBarWinsAtTheGoalStopsAtZeroAndItsTextLagsHalfASecond) {
    Play(100);
    exp->Add(96);
    world.Advance(0.6);
    EXPECT_EQ(exp->GetCurrentText(), "96/100");
    // 96 + 8 would be 104, but the bar stops at the goal of 100. The win is decided at once, while
    // the text changes between 0.45 and 0.55 s later.
    exp->Add(8);
    EXPECT_EQ(State(), "Win");
    EXPECT_EQ(exp->xpText->text, "96/100") << "the text lags";
    world.Advance(0.45);
    EXPECT_EQ(exp->xpText->text, "96/100");
    world.Advance(0.1);
    EXPECT_EQ(exp->xpText->text, "100/100");

    Play(100);
    exp->Modify(30);
    exp->Modify(-50);
    EXPECT_FLOAT_EQ(exp->Total(), 0) << "not -20";
    world.Advance(0.6);
    bool red = false;
    for (XpEffect* effect : engine::GameObject::FindObjectsOfType<XpEffect>())
        red |= effect->text->text == "-50 XP" && effect->text->color == engine::Color{1, 0, 0, 1};
    EXPECT_TRUE(red);

    Play(100);
    exp->Modify(70);
    exp->Modify(50);
    EXPECT_EQ(State(), "Win");
    EXPECT_FLOAT_EQ(exp->Total(), 100);

    int raised = 0;
    Play(100);
    // The event is raised by Add and not by Modify, so the two calls below leave the counter at 1.
    exp->xpAddEvent.AddListener([&raised] { ++raised; });
    exp->Add(2);
    exp->Modify(50);
    EXPECT_EQ(raised, 1) << "merge payments only";
}

}  // namespace
