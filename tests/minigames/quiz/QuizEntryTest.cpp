/*
 * Checks how the player gets into the quiz and what the quiz pays out. The entry tests set the top
 * vehicle, let the entry manager update its button, then tap it and follow the splash, the muted
 * sound and the tutorial over simulated time. The reward tests call the reward manager directly,
 * or submit answers through the quest manager and read the moods that follow. Vehicle number,
 * gems, save flags and logged events are static state, so tests set them first or compare against
 * a starting value.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "minigames/quiz/QuestManager.h"
#include "minigames/quiz/RewardManager.h"
#include "minigames/quiz/SaveSystem.h"
#include "minigames/quiz/VuraDezMiniGameManager.h"
#include "playfield/CarRepository.h"
#include "services/BannerManager.h"
#include "services/FirebaseAnalytics.h"
#include "session/DiamondManager.h"
#include "support/SessionScene.h"
#include "support/TestWorld.h"
#include "ui/GameHudController.h"
#include "ui/HudEvenetHandler.h"
#include "ui/TourElementHandler.h"
#include "ui/TutorialElementPosition.h"
#include "ui/TutorialManager.h"

namespace {

// Counts logged events with exactly this name since the list was last cleared in SetUp.
int Count(const std::string& event) {
    int n = 0;
    for (const auto& logged : FirebaseAnalytics::loggedEvents) n += logged.name == event;
    return n;
}

class QuizEntryTest : public ::testing::Test {
  protected:
    test::TestWorld world;
    // The scene is built from the world, and the objects below are created in it, so the world
    // must stay the first member: members are initialised in the order they are declared.
    test::SessionScene scene{world};
    VuraDezMiniGameManager* entry = nullptr;
    engine::GameObject* button = nullptr;
    engine::GameObject* panel = world.Object("MiniGamePanel");
    engine::GameObject* board = world.Object("Board");
    engine::GameObject* unlocked = world.Object("UnlockedItem");
    engine::GameObject* levelUp = world.Object("LevelUpWindow");
    engine::AudioSource* ufo = nullptr;

    void SetUp() override {
        FirebaseAnalytics::loggedEvents.clear();
        // A device without output is installed before the source plays, so the tests need no sound
        // hardware. TearDown takes it out again because the device is shared beyond this fixture.
        engine::AudioDevice::Install(std::make_shared<engine::NullAudioDevice>());
        button = world.Object("QuizButton");
        button->AddComponent<engine::RectTransform>()->SetSizeDelta({120, 120});
        // The starting colour is neither the grey nor the white that the tests expect, so a check
        // that never tinted the button would fail.
        button->AddComponent<engine::Image>()->color = {0.2f, 0.2f, 0.2f, 1};
        button->AddComponent<engine::Button>();
        world.Object("Text", button)->AddComponent<engine::Text>();
        panel->SetActive(false);
        unlocked->SetActive(false);
        levelUp->SetActive(false);
        engine::GameObject* ufoObject = world.Object("Ufo");
        ufo = ufoObject->AddComponent<engine::AudioSource>();
        ufo->clip = engine::AudioClip::Create("engine", 1);
        // A looping source that is already playing cannot end by itself; if it is silent later,
        // the entry manager stopped it.
        ufo->loop = true;
        ufo->Play();
        entry = world.Object("Entry")->AddComponent<VuraDezMiniGameManager>();
        entry->miniGameButton = button;
        entry->newTag = world.Object("newTag", button);
        entry->MiniGamePanel = panel;
        entry->mainGameObjects = {board};
        entry->UnlockedItem = unlocked;
        entry->LevelUpWindow = levelUp;
        entry->Ufo = ufoObject;
        engine::GameObject* splash = world.Object("Splash");
        entry->SplashIdleGame = splash;
        splash->SetActive(false);
        engine::GameObject* bar = world.Object("Bar");
        bar->AddComponent<engine::RectTransform>();
        entry->progressSlider = bar->AddComponent<engine::Slider>();
    }
    void TearDown() override { engine::AudioDevice::Install(nullptr); }

    // Sets the top vehicle and runs the availability check by hand, which a bare change of the
    // number does not do.
    void AtPlane(int plane) {
        CarRepository::lastFreeCar = plane;
        entry->CheckGameAvailable();
    }
    void Tap() { button->GetComponent<engine::Button>()->onClick.Invoke(); }
    // Gives an empty string when the HUD or its warning is missing or hidden, so stale text in a
    // hidden warning does not count as a message.
    std::string Message() const {
        const GameHudController* hud = GameHudController::ins;
        return hud && hud->warningMsg && hud->warningMsg->activeSelf() ? hud->messageText->text : "";
    }
};

TEST_F(QuizEntryTest, TheButtonIsHiddenGreyOrLiveByTheTopVehicle) {
    // With the tutorial marked as seen, reaching vehicle 7 only makes the button live and does not
    // start the tutorial routine.
    SaveSystem::MarkHasSeenMiniGameToturial();
    world.Advance(0.1);
    struct Case {
        int plane;
        bool shown;
        float tint;
        std::string message;
    };
    const std::string locked = "Unlock plane 7 to play poor or rich mini game!";
    // The cases sit on both edges of the three states: hidden at 1, grey with a hint from 2 to 6,
    // live from 7. They share one world and run upwards, so each also tests the change from the
    // state before.
    for (const Case& c : std::vector<Case>{
             {1, false, 0, ""}, {2, true, 0.5f, locked}, {6, true, 0.5f, locked}, {7, true, 1, ""}}) {
        SCOPED_TRACE(c.plane);
        // The check runs twice on purpose. If it added its tap listener without dropping the old
        // one, the listener count below would be 2.
        AtPlane(c.plane);
        AtPlane(c.plane);
        EXPECT_EQ(button->activeSelf(), c.shown);
        // A hidden button cannot be tapped, so its tint and message are not compared.
        if (!c.shown) continue;
        const engine::Color look{c.tint, c.tint, c.tint, 1};
        EXPECT_EQ(button->GetComponent<engine::Image>()->color, look);
        EXPECT_EQ(button->FindChild("Text")->GetComponent<engine::Text>()->color, look);
        EXPECT_EQ(button->GetComponent<engine::Button>()->onClick.listenerCount(), 1u) << "taps never stack";
        Tap();
        world.Advance(0.05);
        EXPECT_EQ(Message(), c.message);
        EXPECT_EQ(panel->activeSelf(), c.plane >= 7);
        EXPECT_EQ(entry->SplashRunning(), c.plane >= 7);
        // The pause keeps the warning of one case out of the next, since vehicle 7 expects no
        // message at all.
        world.Advance(3);
    }
    // Taps on the grey button must not be logged as opening the quiz; only the one at vehicle 7
    // counts.
    EXPECT_EQ(Count("durirar_open"), 1);
}

// The unlocked-vehicle page checks the button again, so it turns live with vehicle 7.
TEST_F(QuizEntryTest, TheUnlockedVehiclePageChecksTheButton) {
    SaveSystem::MarkHasSeenMiniGameToturial();
    world.Advance(0.1);
    AtPlane(6);
    // The number changes without a check, so the button is still grey here. Only opening the page
    // can turn it white.
    CarRepository::lastFreeCar = 7;
    ASSERT_NE(HudEvenetHandler::ins, nullptr);
    HudEvenetHandler::ins->OpenUnlockCarPage(6);
    EXPECT_EQ(button->GetComponent<engine::Image>()->color, engine::Color::White());
}

TEST_F(QuizEntryTest, TheSplashSwitchesModesMutesTheUfoAndEndsAfterItsDuration) {
    SaveSystem::MarkHasSeenMiniGameToturial();
    AtPlane(7);
    // The tag is switched on first, so that finding it off afterwards shows the tap removed it.
    entry->newTag->SetActive(true);
    Tap();
    Tap();  // a second tap during the splash starts nothing
    EXPECT_TRUE(entry->MuteBoxSound);
    EXPECT_TRUE(ufo->mute);
    EXPECT_FALSE(ufo->isPlaying());
    EXPECT_FALSE(board->activeSelf());
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(entry->newTag->activeSelf());
    EXPECT_TRUE(entry->SplashIdleGame->activeSelf());
    EXPECT_TRUE(VuraDezMiniGameManager::InDuriRarForLimitedTimeOffer);
    EXPECT_TRUE(VuraDezMiniGameManager::InDuriRarForRank);
    // The slider is half full after 1.75 s, which puts the whole splash at about 3.5 s. The
    // further 2 s below reach 3.75 s, just past its end.
    world.Advance(1.75);
    EXPECT_NEAR(entry->progressSlider->value(), 0.5f, 0.05f);
    EXPECT_TRUE(entry->SplashIdleGame->activeSelf());
    world.Advance(2);
    EXPECT_FALSE(entry->SplashIdleGame->activeSelf());
    EXPECT_FLOAT_EQ(entry->progressSlider->value(), 1);
    EXPECT_FALSE(TutorialManager::ins->IsExternalTutorialRunning);
    EXPECT_EQ(Count("durirar_open"), 1);
    // Unmuting clears the mute flag but does not play the clip again, so a caller that wants the
    // sound back has to start it itself.
    entry->UnMuteUfo();
    EXPECT_FALSE(ufo->mute);
    EXPECT_FALSE(ufo->isPlaying()) << "unmuted, not restarted";
}

TEST_F(QuizEntryTest, TheTutorialOpensTheWindowOnceAndPointsAfterEveryWindowCloses) {
    auto* elements = world.Object("Elements")->AddComponent<TutorialElementPosition>();
    auto* tour = world.Object("Tour")->AddComponent<TourElementHandler>();
    engine::GameObject* layer = world.Object("Layer");
    layer->AddComponent<engine::RectTransform>();
    tour->handObject = world.Object("Hand", layer)->AddComponent<engine::RectTransform>();
    engine::GameObject* catcher = world.Object("Catcher", layer);
    catcher->AddComponent<engine::RectTransform>();
    catcher->AddComponent<engine::Image>();
    tour->buttonHandler = catcher->AddComponent<engine::Button>();
    catcher->SetActive(false);
    // The tour finds its target through this table, so the quiz button's rectangle must be entered
    // under the tutorial's key before the routine points at it.
    elements->elementPosition[VuraDezMiniGameManager::kTutorialElement].pos =
        button->GetComponent<engine::RectTransform>();
    engine::GameObject* offline = world.Object("OfflineEarningPage");
    world.Object("Banners")->AddComponent<IAP::BannerManager>()->offlineEarningPage = offline;
    // The level-up window is open before the routine starts, and the offline page is open too. The
    // hand must wait for both as well as for the unlocked-item window.
    levelUp->SetActive(true);
    AtPlane(7);
    AtPlane(7);  // a level-up check meanwhile: still one routine
    EXPECT_TRUE(TutorialManager::ins->IsExternalTutorialRunning);
    // The window opens 2 s after the check: still closed at 1.9 s, open at 2.1 s.
    world.Advance(1.9);
    EXPECT_FALSE(unlocked->activeSelf());
    world.Advance(0.2);
    EXPECT_TRUE(unlocked->activeSelf());
    unlocked->SetActive(false);
    // The unlocked-item window is closed now, yet the hand has to keep waiting. The tutorial is
    // saved as seen only once the hand is shown, so the flag tells whether it came too early.
    world.Advance(2);
    EXPECT_FALSE(SaveSystem::HasSeenMiniGameToturial()) << "the level-up window is still up";
    levelUp->SetActive(false);
    world.Advance(0.5);
    EXPECT_FALSE(SaveSystem::HasSeenMiniGameToturial()) << "the offline earnings are still up";
    offline->SetActive(false);
    // With the last window gone the routine goes on within a tenth of a second, so it keeps
    // watching the windows rather than waiting for a fixed time.
    world.Advance(0.1);
    EXPECT_TRUE(SaveSystem::HasSeenMiniGameToturial());
    EXPECT_FALSE(entry->TutorialRunning());
    ASSERT_EQ(TourElementHandler::ins, tour);
    EXPECT_TRUE(tour->buttonHandler->gameObject().activeSelf());
    // The window was opened by one routine only.
    unlocked->SetActive(false);
    // This is longer than the 2 s delay, so a second routine started by the repeated check would
    // have opened the window again by now.
    world.Advance(3);
    EXPECT_FALSE(unlocked->activeSelf());
    // Tapping the tour's own button must have the same effect as tapping the quiz button beneath
    // the hand.
    tour->buttonHandler->onClick.Invoke();
    EXPECT_TRUE(entry->SplashRunning());
    // Seen: a later start shows no tutorial although the hand's splash was the only tap.
    AtPlane(7);
    world.Advance(3);
    EXPECT_FALSE(unlocked->activeSelf());
}

// ---------------------------------------------------------------- rewards

class QuizRewardTest : public ::testing::Test {
  protected:
    test::TestWorld world;
    // Both managers are created by member initialisers that use the world, so they have to stay
    // below it.
    RewardManager* rewards = world.Object("RewardManager")->AddComponent<RewardManager>();
    QuestManager* rules = world.Object("QuestManager")->AddComponent<QuestManager>();
};

TEST_F(QuizRewardTest, TheTierFollowsTheMoneyTable) {
    // The upper end of a band still belongs to it: 11000 gives tier 5 and 11001 gives 6. Below
    // 5000 the tier is 0, negative money included; exactly 5000 already gives 4, and anything
    // above 161000 stays at 18.
    const std::pair<int, int> cases[] = {{4999, 0},    {5000, 4},    {5001, 5},   {11000, 5},
                                         {11001, 6},   {18001, 7},   {95001, 14}, {161000, 17},
                                         {161001, 18}, {999999, 18}, {-1, 0}};
    for (const auto& [money, tier] : cases)
        EXPECT_EQ(RewardManager::ChangeSkinBaseOnGold(money), tier) << money;
}

TEST_F(QuizRewardTest, GemsArePaidOncePerStoryAndOnlyForQuestionsFourAndNine) {
    // The gem count is static and may not start at zero, so the payments are measured as
    // differences from it.
    const double start = DiamondManager::quantity;
    RewardManager::AddGemReward(0, 4);
    // The second call for the same story and question pays nothing, which leaves the total at 10
    // more than the start.
    RewardManager::AddGemReward(0, 4);
    EXPECT_DOUBLE_EQ(DiamondManager::quantity, start + 10);
    // The reward is remembered by story and question together, so question 4 of another story pays
    // again. This call and the next one add 30 between them.
    RewardManager::AddGemReward(1, 4);
    RewardManager::AddGemReward(0, 9);
    EXPECT_DOUBLE_EQ(DiamondManager::quantity, start + 40);
    RewardManager::AddGemReward(0, 7);
    EXPECT_DOUBLE_EQ(DiamondManager::quantity, start + 40);
    // A question without a reward is not marked as taken either, so the save holds only rewards
    // that were paid.
    EXPECT_FALSE(SaveSystem::HasTakenMiniGameReward(0, 7));
    EXPECT_TRUE(SaveSystem::HasTakenMiniGameReward(1, 4));
}

TEST_F(QuizRewardTest, ACharacterJoinsTheMenuAtItsThreshold) {
    const std::vector<StorySO::characterIcon> cast = {{"Selena", "", 30}, {"Anna", "", 30}, {"Tina", "", 0}};
    std::set<std::string> names;
    // Values are matched to the cast by position. Selena has 29 of 30 and stays out, Anna has 30
    // of 30 and joins, and Tina has no third value, so even a threshold of 0 does not let her in.
    RewardManager::AddCharachters(names, {29, 30}, cast);
    EXPECT_EQ(names, (std::set<std::string>{"Anna"})) << "Tina has no saved value";
}

TEST_F(QuizRewardTest, MoodsComeFromTheLastOptionOnTheCorrectPanelOnly) {
    StorySO story;
    QuestionSO q;
    q.options = {"a", "b"};
    q.requiresRetry = {false, false};
    // Both options lead to question 1, which is why the same question is put into the story twice.
    q.nextQuestionIndices = {1, 1};
    q.hasCharacterRewards = true;
    // There is one row for each option and one value for each character: option 0 gives Selena 3
    // and Anna -2, option 1 gives both 0.
    q.characterRewards = {{{3, -2}}, {{0, 0}}};
    story.questions = {q, q};
    story.characters = {{"Selena", "", 1}, {"Anna", "", 1}};
    rules->stories = {story};
    rules->StartStory(0);
    rules->LoadQuestion(0);
    rules->SubmitAnswer(0);
    // The boy's mood is set as soon as the answer is submitted, without waiting for a panel as the
    // other characters' moods do.
    EXPECT_EQ(rewards->BoyMood, -1);
    EXPECT_EQ(RewardManager::CharacterMood(2), 0) << "no value for the third character";
    // Loading the question again does not forget the last option, since its values still arrive
    // when the correct panel is named below.
    rules->LoadQuestion(0);
    for (const char* screen : {"Question", "Wrong"}) rewards->GivingPoint(screen);
    EXPECT_EQ(rewards->SelenaMood, 0);
    rewards->GivingPoint("Correct");
    EXPECT_EQ(rewards->SelenaMood, 3);
    EXPECT_EQ(rewards->AnnaMood, -2);
    EXPECT_EQ(rewards->TinaMood, 0);
    rules->SubmitAnswer(1);
    EXPECT_EQ(rewards->BoyMood, 0);
}

}  // namespace
