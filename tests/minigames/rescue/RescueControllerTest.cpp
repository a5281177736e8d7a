/*
 * Checks the controller of the rescue game: which state changes it accepts, what a win, a loss, a
 * replay or an exit stores and shows, and how guides, the back key and the developer panel act on
 * it. The fixture enters the real game at level 1 and replaces the ads and the scene loads with
 * entries in one shared log, so their order can be compared as a list. Tests drive the controller
 * through its public calls and move simulated time past each animation before they look at a
 * window. Values kept in statics or stored preferences are set again where a test runs several
 * cases.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/scenes/RescueBuilder.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Input.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/UplayerPrefs.h"
#include "minigames/quiz/VuraDezMiniGameManager.h"
#include "minigames/rescue/ButtonHandle.h"
#include "minigames/rescue/DevOptions.h"
#include "minigames/rescue/Exp.h"
#include "minigames/rescue/Map.h"
#include "minigames/rescue/MergeItem.h"
#include "minigames/rescue/MiniGameManager.h"
#include "minigames/rescue/MiniSave.h"
#include "minigames/rescue/Parking.h"
#include "minigames/rescue/ParkingItem.h"
#include "minigames/rescue/PopUps.h"
#include "minigames/rescue/Timer.h"
#include "minigames/rescue/Tutorial.h"
#include "services/AppLovinAds.h"
#include "services/FirebaseAnalytics.h"
#include "session/DiamondManager.h"
#include "store/NewOneTimeOfferManager.h"
#include "support/RescueBoard.h"
#include "support/TestWorld.h"

namespace {

using MiniMergeGame::Scripts::MiniSave;
using Log = std::vector<std::string>;

// Writes each ad call into the log given by the fixture. The banner routine logs once at the start
// and once after 5 s, so a test can tell whether it was ended during the wait.
class RecordingAds : public AppLovinAds {
  public:
    explicit RecordingAds(Log& log) : log_(log) {}
    void SetIsFulfilled() override { log_.push_back("arm"); }
    void CheckAndShowInterstitialAd(InterstitialAdSource source) override {
        log_.push_back("interstitial " + std::to_string(static_cast<int>(source)));
    }
    engine::Routine RequestMainPageBanner() override {
        log_.push_back("banner requested");
        co_await engine::WaitForSeconds(5);
        log_.push_back("banner request went on");
    }

  private:
    Log& log_;
};

int Events(const std::string& name) {
    int n = 0;
    for (const auto& logged : FirebaseAnalytics::loggedEvents) n += logged.name == name;
    return n;
}

std::string StoredDiamonds() {
    // The fallback text makes a balance that was never stored differ from a stored 0.
    return UplayerPrefs::GetString(ToString(ENUM_prefsKeys::DiamondQuantity), "<absent>");
}

// The rescue game as the scene builds it, entered: level 1 runs.
class RescueControllerTest : public ::testing::Test {
  protected:
    test::TestWorld world;
    Log log;
    engine::GameObject* root = nullptr;
    Parking* parking = nullptr;
    PopUps* popUps = nullptr;

    // The ad recorder and the two scenes are registered before the game is switched on. Loading a
    // scene here only adds a log entry, so the game's objects can still be examined afterwards.
    // Parking::Instance is read once the game is active.
    void SetUp() override {
        FirebaseAnalytics::loggedEvents.clear();
        world.Object("Prefs")->AddComponent<UplayerPrefs>();
        world.Object("DiamondManager")->AddComponent<DiamondManager>();
        world.Object("AppLovinAds")->AddComponent<RecordingAds>(log);
        world.runtime().scenes().Register(0, "startScene",
                                          [this](engine::Scene&) { log.push_back("start scene"); });
        world.runtime().scenes().Register(1, "mainScene",
                                          [this](engine::Scene&) { log.push_back("main scene"); });
        root = test::RescueGameWithoutMap(*world.Object("Playfield"), *world.Object("Canvas"));
        root->SetActive(true);
        parking = Parking::Instance;
        popUps = engine::GameObject::FindObjectOfType<PopUps>();
        world.Advance(0.1);
    }

    std::string State() const { return parking->DumpState()["state"]; }
    bool Shown(const engine::Ref<engine::GameObject>& window) const { return window && window->activeSelf(); }
    std::string RewardText() const { return popUps->gemRewardText->text; }
    // Goes through the whole win, so that the win window is open on return. A test that looks at
    // the steps in between changes the state itself.
    void Win() {
        parking->ChangeGameState(GameState::Win);
        // The throw, the repair window and the longest rescue scene.
        world.Advance(Parking::kWinThrowSeconds + Parking::kRescueDelaySeconds + 10);
    }
};

TEST_F(RescueControllerTest, EnteringStartsLevelOneOnItsBoard) {
    world.Advance(0.2);
    EXPECT_EQ(State(), "Running");
    EXPECT_EQ(parking->config.levelIndex, 0);
    EXPECT_EQ(parking->ParkingItems().size(), 12u) << "the slots of level 1's layout only";
    for (const auto& slot : parking->ParkingItems()) {
        ASSERT_NE(slot->Item(), nullptr);
        EXPECT_LE(slot->Item()->Level, 3);
        EXPECT_TRUE(slot->Item()->CanDrag());
    }
    EXPECT_EQ(parking->maxLevel, 8);
    EXPECT_EQ(engine::GameObject::FindObjectOfType<Timer>()->timerText->text, "01:59");
    EXPECT_EQ(engine::GameObject::FindObjectOfType<Exp>()->GetCurrentText(), "0/40");
    EXPECT_TRUE(MiniGameManager::IsInMiniGame());
}

// A rejected change must leave the state, the stored balance and both event counts as they were.
// The last case is accepted although the reported state stays Running, so there only the saved
// balance shows that the change went through.
TEST_F(RescueControllerTest, StatesChangeOnlyAlongTheGamesRulesAndEachChangeSavesTheDiamonds) {
    struct Case {
        const char* what;
        GameState from;
        GameState to;
        const char* after;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"Running to Win", GameState::Running, GameState::Win, "Win", true},
        {"Win again", GameState::Win, GameState::Win, "Win", false},
        {"Win to GameOver", GameState::Win, GameState::GameOver, "Win", false},
        {"Running to GameOver", GameState::Running, GameState::GameOver, "GameOver", true},
        {"GameOver to Win: a merge after the loss wins nothing", GameState::GameOver, GameState::Win,
         "GameOver", false},
        {"GameOver to None, a replay's first step", GameState::GameOver, GameState::None, "None", true},
        {"None to Running, a replay's second step", GameState::None, GameState::Running, "Running", true},
        {"Running to waiting", GameState::Running, GameState::waiting, "Running", true},
    };
    double balance = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        parking->ContinuePlaying();
        // None is reached only by way of GameOver, so the loss comes first. Each case begins with
        // a replay, which brings the game back to Running from whatever state the last case left.
        if (c.from == GameState::None) parking->ChangeGameState(GameState::GameOver);
        if (c.from != GameState::Running) parking->ChangeGameState(c.from);
        ASSERT_EQ(parking->GetGameState(), c.from);
        // Reaching the starting state may itself log a win or a loss, so the counts are taken
        // after it and compared as differences.
        const int wins = Events("Mini_Win_Lv_1"), losses = Events("Mini_Lose_Lv_1");
        const std::string stored = StoredDiamonds();
        // The balance grows by 1 in each case, so it differs from what is stored. Without that, a
        // missing save could go unnoticed.
        DiamondManager::quantity = ++balance;
        parking->ChangeGameState(c.to);
        EXPECT_EQ(State(), c.after);
        // The win's payout stores the balance with its diamonds.
        const double paid = c.accepted && c.to == GameState::Win ? PopUps::WinReward(parking->config) : 0;
        EXPECT_EQ(StoredDiamonds(), c.accepted ? std::to_string(static_cast<int>(balance + paid)) : stored)
            << "the diamond balance is saved on every accepted change";
        EXPECT_EQ(Events("Mini_Win_Lv_1") - wins, c.accepted && c.to == GameState::Win);
        EXPECT_EQ(Events("Mini_Lose_Lv_1") - losses, c.accepted && c.to == GameState::GameOver);
    }
}

// Experience, highest item level and box count are first given values other than 0, so that the
// checks after the replay prove a reset and not just an untouched start.
TEST_F(RescueControllerTest, AReplayAfterALossPassesThroughNoneAndStartsAfresh) {
    auto* exp = engine::GameObject::FindObjectOfType<Exp>();
    exp->Add(12);
    parking->highestMergeItemLevel = 5;
    Parking::boxGenerated = 9;
    parking->ChangeGameState(GameState::GameOver);
    world.Advance(2);  // the captain's fall
    EXPECT_TRUE(Shown(popUps->gameOverWindow));
    EXPECT_FALSE(parking->ParkingItems()[0]->Item()->CanDrag()) << "no dragging after the loss";

    DiamondManager::quantity = 321;
    parking->ContinuePlaying();
    EXPECT_EQ(StoredDiamonds(), "321");
    EXPECT_EQ(MiniSave::CurrentLevelPlayTimes(), 1);
    // Entering the game in SetUp logs no play event; the single one comes from the replay.
    EXPECT_EQ(Events("Mini_Play_Lv_1"), 1);
    EXPECT_EQ(State(), "Running");
    world.Advance(popUps->transition + 0.1);  // the window's fade
    EXPECT_FALSE(Shown(popUps->gameOverWindow));
    EXPECT_EQ(exp->Total(), 0);
    EXPECT_EQ(parking->highestMergeItemLevel, 0);
    EXPECT_EQ(Parking::boxGenerated, 0);
    for (const auto& slot : parking->ParkingItems())
        EXPECT_EQ(slot->ParkedItemsCount(), 1) << "one new item each";
}

// The first win of a level pays its diamonds, five-fold with the pack; a later win pays nothing.
TEST_F(RescueControllerTest, TheFirstWinPaysOnceAndIsStoredTheMomentItIsWon) {
    struct Case {
        bool pack;
        double firstPay;
    };
    // The expected pay is taken from the level's own config. It must be above 0, or a paid and an
    // unpaid win would look alike.
    const int reward = parking->config.winGemReward;
    ASSERT_GT(reward, 0);
    for (const Case& c : std::vector<Case>{{false, 1.0 * reward}, {true, 5.0 * reward}}) {
        SCOPED_TRACE(c.pack);
        MiniSave::MiniGamePackPurchased(c.pack ? 1 : 0);
        MiniSave::MiniRewards("");
        MiniSave::HighestLevel(0);
        DiamondManager::quantity = 100;
        parking->ContinuePlaying();
        world.Advance(popUps->transition + 0.1);  // the last win window's fade
        // The payout, the claim, the highest level and the write to storage all happen inside this
        // call. The windows that follow only present the result, so the checks on the money come
        // before time moves on.
        parking->ChangeGameState(GameState::Win);
        // Nothing waits for the throw: leaving now keeps the win.
        EXPECT_DOUBLE_EQ(DiamondManager::quantity, 100 + c.firstPay);
        EXPECT_EQ(StoredDiamonds(), std::to_string(static_cast<int>(100 + c.firstPay)));
        EXPECT_FALSE(MiniSave::CanClaimReward(0));
        // The stored value is a level number and not an index: winning index 0 stores 1.
        EXPECT_EQ(MiniSave::HighestLevel(), 1);
        EXPECT_FALSE(engine::Preferences::Store().HasUnsavedChanges());
        EXPECT_FALSE(Shown(popUps->winWindow));
        world.Advance(Parking::kWinThrowSeconds + 0.1);
        EXPECT_TRUE(Shown(popUps->repairWindow)) << "the throw ends on the repair window";
        // The repair window stays for the rescue delay and then fades, so both times have to pass
        // before it counts as hidden.
        world.Advance(Parking::kRescueDelaySeconds + popUps->transition + 0.1);
        EXPECT_FALSE(Shown(popUps->repairWindow));
        world.Advance(10);  // the rescue scene
        EXPECT_TRUE(Shown(popUps->winWindow));
        EXPECT_EQ(RewardText(), std::to_string(static_cast<int>(c.firstPay)) + " Gems");

        // The claim from the first win is kept through the replay. The balance must stay the same,
        // and the window's text changes from an amount to a notice.
        parking->ContinuePlaying();
        Win();
        EXPECT_DOUBLE_EQ(DiamondManager::quantity, 100 + c.firstPay) << "the second win pays nothing";
        EXPECT_EQ(RewardText(), "Already claimed");
        EXPECT_EQ(MiniSave::HighestLevel(), 1) << "a level below the highest does not raise it";
    }
}

// Index 6 is level 7 in the event names and in the highest level, which rises from 6 to 7. The
// claim is kept by index, so the reward of index 0 stays open.
TEST_F(RescueControllerTest, TheWinOfALaterLevelCountsItsOwnNumber) {
    MiniConfig level = parking->config;
    level.levelIndex = 6;
    level.winGemReward = 14;
    parking->SetGameInfo(level);
    parking->ContinuePlaying();
    MiniSave::HighestLevel(6);
    Win();
    EXPECT_EQ(Events("Mini_Play_Lv_7"), 1);
    EXPECT_EQ(Events("Mini_Win_Lv_7"), 1);
    EXPECT_EQ(MiniSave::HighestLevel(), 7);
    EXPECT_FALSE(MiniSave::CanClaimReward(6));
    EXPECT_TRUE(MiniSave::CanClaimReward(0));
}

// Each case starts a fresh run and then sets up one condition. The queued key is handled in the
// next frames, so time has to move on before the window is checked.
TEST_F(RescueControllerTest, TheBackKeyAsksToLeaveOnlyWhileTheLevelRunsWithNoGuideOrMap) {
    struct Case {
        const char* what;
        std::function<void()> setUp;
        bool asks;
    };
    const std::vector<Case> cases = {
        {"running", [] {}, true},
        {"a guide on screen", [] { Tutorial::isInTutorial = true; }, false},
        {"the map shown", [this] { parking->map->gameObject().SetActive(true); }, false},
        {"lost", [this] { parking->ChangeGameState(GameState::GameOver); }, false},
        {"won", [this] { parking->ChangeGameState(GameState::Win); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        parking->ContinuePlaying();
        c.setUp();
        engine::Input::QueueBackKey();
        world.Advance(0.05);
        EXPECT_EQ(Shown(popUps->leaveWindow), c.asks);
        if (c.asks) {
            EXPECT_FALSE(parking->ParkingItems()[0]->Item()->CanDrag()) << "items wait while it asks";
            // Both answers are tried in the same run: closing the question gives the items back
            // and play goes on, while accepting it counts as a loss.
            parking->CloseLeaveConfirm();
            EXPECT_TRUE(parking->ParkingItems()[0]->Item()->CanDrag());
            EXPECT_EQ(State(), "Running");
            engine::Input::QueueBackKey();
            world.Advance(0.05);
            parking->AcceptLeaveConfirm();
            EXPECT_EQ(State(), "GameOver");
            EXPECT_FALSE(Shown(popUps->leaveWindow));
        }
        // The guide flag is static and the map stays as it was left, so both are put back.
        // Otherwise the next case would be blocked by this one's condition.
        Tutorial::isInTutorial = false;
        parking->map->gameObject().SetActive(false);
        world.Advance(4);
    }
}

// All flags are first set to the opposite of what leaving should produce, except the limited-time
// one, which has to survive. The log then proves the order: the ad is armed before the
// interstitial is asked for, and the banner comes after both.
TEST_F(RescueControllerTest, LeavingArmsTheAdSavesResetsTheOfferAndReloadsTheMainScene) {
    NewOneTimeOfferManager::isActive = true;
    NewOneTimeOfferManager::isOneTimeOfferBoxInParking = true;
    MiniGameManager::InMiniMergeGameForRank = true;
    MiniGameManager::InMiniMergeGameForLimitedTimeOffer = true;
    DiamondManager::quantity = 77;
    // The device is shared by the whole process, so the silent one is installed for this test only
    // and taken out again at the end.
    engine::AudioDevice::Install(std::make_shared<engine::NullAudioDevice>());
    auto* quiz = world.Object("QuizEntry")->AddComponent<VuraDezMiniGameManager>();
    quiz->Ufo = world.Object("Ufo");
    auto* ufo = quiz->Ufo->AddComponent<engine::AudioSource>();
    ufo->mute = true;
    log.clear();
    engine::GameObject::FindObjectOfType<ButtonHandle>()->Exit();
    EXPECT_EQ(log, (Log{"arm", "interstitial 9", "banner requested"}));
    EXPECT_FALSE(ufo->mute) << "the UFO is heard again";
    EXPECT_EQ(StoredDiamonds(), "77");
    EXPECT_FALSE(NewOneTimeOfferManager::isActive);
    EXPECT_FALSE(NewOneTimeOfferManager::isOneTimeOfferBoxInParking);
    EXPECT_FALSE(MiniGameManager::InMiniMergeGameForRank);
    EXPECT_TRUE(MiniGameManager::InMiniMergeGameForLimitedTimeOffer) << "kept for the process";
    // 6 s are longer than the banner's wait of 5 s. If the routine were still alive after the
    // scene load, its second entry would stand in the log.
    world.Advance(6);
    EXPECT_EQ(log, (Log{"arm", "interstitial 9", "banner requested", "main scene"}))
        << "the load ends the banner routine";
    EXPECT_FALSE(MiniGameManager::IsInMiniGame());
    engine::AudioDevice::Install(nullptr);
}

TEST_F(RescueControllerTest, WithoutTheMapTheWinWindowLeavesTheGame) {
    parking->ChangeGameState(GameState::Win);
    // The win may have logged entries of its own, so the log is emptied to leave only what
    // ReturnOnWin causes.
    log.clear();
    parking->ReturnOnWin();
    world.Advance(0.1);
    EXPECT_EQ(log.back(), "main scene") << "without the map the win window leaves";
}

TEST_F(RescueControllerTest, TheHintHandShowsTheFirstPairAfterThreeIdleSeconds) {
    // The call sets up slots 0 to 2 with levels 1, 2 and 1 and locks the middle item, so the only
    // way to pair the outer two is to drag over it. It returns the point halfway between the outer
    // holders.
    const engine::Vector3 middle = parking->MatchParkingItems(1, 0, 1, 2);
    world.Advance(0.15);
    const auto& slots = parking->ParkingItems();
    EXPECT_EQ(slots[0]->Item()->Level, 1);
    EXPECT_EQ(slots[1]->Item()->Level, 2);
    EXPECT_EQ(slots[2]->Item()->Level, 1);
    EXPECT_FALSE(slots[1]->Item()->CanDrag()) << "the middle item is locked";
    EXPECT_TRUE(slots[0]->Item()->CanDrag());
    const engine::Vector3 a = slots[0]->holder->transform().position(),
                          b = slots[2]->holder->transform().position();
    EXPECT_FLOAT_EQ(middle.x, (a.x + b.x) / 2);
    world.Advance(0.2);
    EXPECT_EQ(parking->hand->transform().position().y, a.y) << "the hand stands on the pair's first item";
    parking->DisableHandOnMergeTutorial();
    EXPECT_EQ(parking->hand->transform().position(), Parking::kHandAway);
    // Waiting longer than the tip delay shows that cancelling also ends a hint that would come up
    // later, and does not just move the hand away once.
    world.Advance(Parking::kHandTipDelaySeconds + 0.5);
    EXPECT_EQ(parking->hand->transform().position(), Parking::kHandAway) << "a cancelled hint stays away";
}

// The remaining time is compared exactly during the pause, as not a single step may be counted.
// The second after the resume shows that clock and dragging both return.
TEST_F(RescueControllerTest, ATutorialPauseStopsTheClockAndTouchUntilItResumes) {
    auto* timer = engine::GameObject::FindObjectOfType<Timer>();
    world.Advance(1);
    parking->PauseGameOnTutorial();
    const double left = timer->RemainingSeconds();
    EXPECT_FALSE(parking->ParkingItems()[0]->Item()->CanDrag());
    world.Advance(3);
    EXPECT_DOUBLE_EQ(timer->RemainingSeconds(), left);
    parking->ResumeGameOnHideTutorial();
    world.Advance(1);
    EXPECT_LT(timer->RemainingSeconds(), left);
    EXPECT_TRUE(parking->ParkingItems()[0]->Item()->CanDrag());
}

// Two short levels show both ends of a run. In the first, 1 s runs out and the popup's exit turns
// the waiting level into a loss. In the second, 12 points against a goal of 10 win at once, and
// the bar shows 10/10 because it stops at the goal.
TEST_F(RescueControllerTest, TheClockAtZeroOffersExtraTimeItsExitLosesAndTheGoalWins) {
    MiniConfig level = parking->config;
    level.duration = 1;
    level.maxProgressRequired = 10;
    parking->SetGameInfo(level);
    parking->ContinuePlaying();
    world.Advance(1.2);
    EXPECT_EQ(State(), "Running");
    EXPECT_EQ(parking->DumpState()["extraTimePopup"], "ad");
    engine::GameObject::FindObjectOfType<Timer>()->ExitClicked();
    EXPECT_EQ(State(), "GameOver");
    EXPECT_EQ(parking->DumpState()["extraTimePopup"], "none");
    EXPECT_EQ(engine::GameObject::FindObjectOfType<Timer>()->timerText->text, "00:00");
    level.duration = 60;
    parking->SetGameInfo(level);
    parking->ContinuePlaying();
    engine::GameObject::FindObjectOfType<Exp>()->Add(12);
    EXPECT_EQ(State(), "Win");
    EXPECT_EQ(engine::GameObject::FindObjectOfType<Exp>()->GetCurrentText(), "10/10");
}

// The weather type and the board index are ones the controller turns down. It takes those settings
// from its default config without throwing, but keeps index 9, so events and rewards still belong
// to the level that was asked for.
TEST_F(RescueControllerTest, AnUnplayableLevelIsReplacedByTheDefaultUnderItsOwnNumber) {
    MiniConfig broken = parking->config;
    broken.levelIndex = 9;
    broken.miniGameWeatherType = static_cast<MiniGameWeatherType>(4);
    broken.parkingDimensionIndex = 12;
    ASSERT_NO_THROW(parking->SetGameInfo(broken));
    EXPECT_EQ(parking->config.levelIndex, 9);
    EXPECT_EQ(parking->config.miniGameWeatherType, parking->defaultConfig.miniGameWeatherType);
    EXPECT_EQ(parking->config.parkingDimensionIndex, parking->defaultConfig.parkingDimensionIndex);
}

// The developer panel stores its fields in order; a field that is no whole number stops it there.
TEST_F(RescueControllerTest, TheDeveloperPanelStoresUpToAFieldThatIsNoNumberAndOnlyThenRestarts) {
    engine::GameObject* panel = world.Object("DevOptions");
    auto* options = panel->AddComponent<DevOptions>();
    // The members are listed in the order in which the panel stores them, so index 0 is the time
    // and index 15 is lv4. The order matters for the stop at a bad field.
    std::vector<engine::Ref<engine::InputField> DevOptions::*> fields = {
        &DevOptions::time,         &DevOptions::xp,          &DevOptions::timerBox,
        &DevOptions::bombBox,      &DevOptions::trapBox,     &DevOptions::xpBox,
        &DevOptions::xpTrapBox,    &DevOptions::boxDuration, &DevOptions::bombDuration,
        &DevOptions::trapDuration, &DevOptions::xpDuration,  &DevOptions::xpTrapDuration,
        &DevOptions::lv1,          &DevOptions::lv2,         &DevOptions::lv3,
        &DevOptions::lv4};
    for (auto field : fields) {
        engine::GameObject* input = world.Object("Field", panel);
        input->AddComponent<engine::RectTransform>();
        options->*field = input->AddComponent<engine::InputField>();
    }
    // The panel fills its fields in its first frames, so they must all be attached before time
    // moves on.
    world.Advance(0.05);
    EXPECT_EQ((options->*fields[0])->text(), "60") << "the panel shows the stored values";
    EXPECT_EQ((options->*fields[15])->text(), "5");
    (options->time)->SetText("45");
    (options->xp)->SetText("");
    (options->timerBox)->SetText("3");
    options->gameType.value = 2;
    log.clear();
    // The submit stores the time of 45 and then stops at the second field. The timer box stays at
    // 8 although 3 was typed, and the game type stays at 0. Values stored before the stop are not
    // taken back.
    EXPECT_FALSE(options->SubmitReload());
    world.Advance(0.05);
    EXPECT_EQ(MiniSave::GameDuration(), 45);
    EXPECT_EQ(MiniSave::TimerPerBoxDrop(), 8) << "the fields after the empty one are not stored";
    EXPECT_EQ(MiniSave::GameType(), 0);
    EXPECT_TRUE(log.empty()) << "no restart";
    (options->xp)->SetText("150");
    // With 150 in the second field the submit runs to its end, stores the 3 and the game type left
    // over from the first attempt, and only then loads the start scene.
    EXPECT_TRUE(options->SubmitReload());
    world.Advance(0.05);
    EXPECT_EQ(MiniSave::RequiredXp(), 150);
    EXPECT_EQ(MiniSave::TimerPerBoxDrop(), 3);
    EXPECT_EQ(MiniSave::GameType(), 2);
    EXPECT_EQ(log, Log{"start scene"}) << "the whole game starts again";
}

}  // namespace
