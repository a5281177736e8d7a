/*
 * These tests drive the way into the rescue mini-game through MiniGameManager: the button's look
 * by level, the unlock announcement, and the switch from the main game. A session scene supplies
 * the managers, and the fixture adds the button, pages and popup that the manager reads. Time
 * moves only through world.Advance, so each delay is checked by stepping to either side of it.
 * Side effects whose order matters go as words into one shared log, which is compared whole. The
 * last test stands apart from the fixture and checks HelicopterSound in a world of its own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/UplayerPrefs.h"
#include "minigames/quiz/VuraDezMiniGameManager.h"
#include "minigames/rescue/MiniGameManager.h"
#include "minigames/rescue/MiniSave.h"
#include "services/AppLovinAds.h"
#include "services/FirebaseAnalytics.h"
#include "session/GameManager.h"
#include "session/HelicopterSound.h"
#include "session/LevelManager.h"
#include "support/RescueBoard.h"
#include "support/SessionScene.h"
#include "ui/GameHudController.h"
#include "ui/HudEvenetHandler.h"
#include "ui/SoundManager.h"
#include "ui/TourElementHandler.h"
#include "ui/TutorialManager.h"
#include "ui/TutorialRepository.h"
#include "ui/UnlockedIemGuiController.h"

namespace {

using Log = std::vector<std::string>;

// Stands in for the ads service that the scene is told to leave out, so banner removal shows up in
// the shared log beside the other steps of the switch. It keeps a reference to the log, not a
// copy.
class RecordingAds : public AppLovinAds {
  public:
    explicit RecordingAds(Log& log) : log_(log) {}
    void DestroyMainPageBanner() override { log_.push_back("main banner removed"); }
    void DestroyAllBanners() override { log_.push_back("all banners removed"); }

  private:
    Log& log_;
};

// Turns an object's activation and deactivation into log lines. An empty text mutes that side, so
// an object can report only its hiding or only its showing.
class Notes : public engine::Component {
  public:
    Notes(Log& log, std::string on, std::string off) : log_(log), on_(std::move(on)), off_(std::move(off)) {}

  protected:
    void OnEnable() override {
        if (!on_.empty()) log_.push_back(on_);
    }
    void OnDisable() override {
        if (!off_.empty()) log_.push_back(off_);
    }

  private:
    Log& log_;
    std::string on_, off_;
};

// Matches the whole event name; each comparison adds 1 or 0 to the total.
int Count(const std::string& event) {
    int n = 0;
    for (const auto& logged : FirebaseAnalytics::loggedEvents) n += logged.name == event;
    return n;
}

// The fallback of -1 tells "never announced" apart from any stored number, and the tests compare
// against it directly.
int UnlockKey() {
    return UplayerPrefs::GetInt(ToString(ENUM_prefsKeys::MiniGameUnlockGame), -1);
}

class RescueEntryTest : public ::testing::Test {
  protected:
    test::TestWorld world;
    Log log;
    // Members are initialised in declaration order, so the scene must stand above manager: it is
    // built before MiniGameManager::ins is read.
    test::SessionScene scene{world, {.leaveOut = {"AppLovinAds"}}};
    MiniGameManager* manager = MiniGameManager::ins;
    engine::GameObject* button = nullptr;
    engine::GameObject* pages = world.Object("Pages");
    engine::GameObject* levelUpPage = world.Object("LevelUpPage", pages);
    engine::GameObject* unlockWindow = world.Object("UnlockTourItemWindow", pages);
    engine::GameObject* rescue = world.Object("MiniGame");
    TourElementHandler* tour = nullptr;
    UnlockedIemGuiController* popup = nullptr;

    void SetUp() override {
        // The event list is static and would carry events over from an earlier test into Count.
        FirebaseAnalytics::loggedEvents.clear();
        world.Object("AppLovinAds")->AddComponent<RecordingAds>(log);
        world.Object("TutorialRepository")->AddComponent<TutorialRepository>();
        tour = world.Object("Tour")->AddComponent<TourElementHandler>();
        popup = world.Object("Popup")->AddComponent<UnlockedIemGuiController>();
        popup->title = world.Object("Title")->AddComponent<engine::Text>();
        auto* hub = HudEvenetHandler::ins;
        hub->comlateParent = pages;
        hub->unlockTourItemWindow = unlockWindow;
        // Both pages start hidden, so a test that wants a blocked screen has to open one itself.
        levelUpPage->SetActive(false);
        unlockWindow->SetActive(false);

        button = world.Object("RescueButton");
        button->AddComponent<engine::RectTransform>();
        button->AddComponent<engine::Image>()->color = {0.2f, 0.2f, 0.2f, 1};
        button->AddComponent<engine::Button>();
        world.Object("Text", button)->AddComponent<engine::Text>();
        manager->miniGameButton = button;
        manager->newTag = world.Object("NewTag", button);
        manager->newTag->SetActive(false);
        manager->UnlockItem = unlockWindow;
        manager->miniGameParent = rescue;
        rescue->SetActive(false);
        test::RescueController(*rescue);
        world.Advance(1);
    }

    // Runs the same check for a given level as often as a test likes. The 0.1 seconds that follow
    // let immediate effects happen but are too short for the delayed announcement or badge, which
    // tests wait for separately.
    void AtLevel(int index) {
        LevelManager::ins->currentLevel.index = index;
        manager->StartCheck();
        world.Advance(0.1);
    }

    engine::Color ImageColor() const { return button->GetComponent<engine::Image>()->color; }
    void Tap() { button->GetComponent<engine::Button>()->onClick.Invoke(); }
    // Reads the text only while the warning is on screen, so words left in a hidden label don't
    // count as a message.
    std::string Message() const {
        const GameHudController* hud = GameHudController::ins;
        return hud->warningMsg->activeSelf() ? hud->messageText->text : "";
    }
};

TEST_F(RescueEntryTest, TheButtonFollowsTheLevelFromHiddenToGreyToLive) {
    // With 1 already stored, the first announcement is behind us and level 12 tests the button
    // alone.
    UplayerPrefs::SetInt(ToString(ENUM_prefsKeys::MiniGameUnlockGame), 1);
    struct Case {
        int level;
        bool shown;
        bool live;
    };
    // The levels sit on both sides of each threshold: 4 and 5 for showing, 11 and 12 for going
    // live. Level 12 must come last, because its tap enters the game and IsInMiniGame would then
    // be true for any row after it.
    for (const Case& c :
         std::vector<Case>{{4, false, false}, {5, true, false}, {11, true, false}, {12, true, true}}) {
        SCOPED_TRACE(c.level);
        AtLevel(c.level);
        EXPECT_EQ(button->activeSelf(), c.shown);
        if (!c.shown) continue;
        const engine::Color look = c.live ? MiniGameManager::kLive : MiniGameManager::kGrey;
        EXPECT_EQ(ImageColor(), look);
        EXPECT_EQ(button->FindChild("Text")->GetComponent<engine::Text>()->color, look);
        // The button is shared by all rows, so by level 12 StartCheck has run four times on it and
        // must still leave one listener.
        EXPECT_EQ(button->GetComponent<engine::Button>()->onClick.listenerCount(), 1u)
            << "handlers never stack";
        Tap();
        EXPECT_EQ(MiniGameManager::IsInMiniGame(), c.live);
        EXPECT_EQ(Message(), c.live ? "" : "Unlock level 12 to play captain adventures!");
        EXPECT_EQ(rescue->activeSelf(), c.live);
        // Without this wait the warning from level 11 could still be showing when level 12 expects
        // none.
        world.Advance(3);  // the message goes
    }
}

TEST_F(RescueEntryTest, TheFirstAnnouncementWaitsUnderTheLevelUpPageUntilTheScreenIsFree) {
    levelUpPage->SetActive(true);
    AtLevel(12);
    EXPECT_TRUE(unlockWindow->activeSelf()) << "the popup is filled and shown at once";
    EXPECT_EQ(popup->title->text, "New Adventure Unlocked");
    // Closing the popup leaves the level-up page as the one thing still holding the announcement
    // back.
    unlockWindow->SetActive(false);
    world.Advance(5);
    EXPECT_EQ(UnlockKey(), -1) << "the level-up page is still up";
    EXPECT_FALSE(MiniGameManager::showNextMini);
    levelUpPage->SetActive(false);
    // Half a second after the page closes is too early; the next step brings the free time to 1.5
    // seconds, past the one-second wait.
    world.Advance(0.5);
    EXPECT_EQ(UnlockKey(), -1) << "a second of free screen first";
    world.Advance(1);
    EXPECT_EQ(UnlockKey(), 1);
    EXPECT_TRUE(MiniGameManager::showNextMini);
    EXPECT_TRUE(TutorialManager::ins->lockObject);
    EXPECT_EQ(tour->justinStepId, MiniGameManager::kAnnouncementStep);
    EXPECT_TRUE(manager->newTag->activeSelf());

    // A level-up later, with nothing new: no second announcement.
    MiniGameManager::showNextMini = false;
    tour->justinStepId = 0;
    AtLevel(13);
    world.Advance(3);
    EXPECT_FALSE(MiniGameManager::showNextMini);
    EXPECT_EQ(tour->justinStepId, 0);
    // This is the event of a later win, spelled differently from the first unlock's
    // Mini_Game_Highest_Lv_1.
    EXPECT_EQ(Count("Mini_Highest_Lv_1"), 0);
}

// Three checks are started while the page blocks the screen, so all of them could be waiting when
// it closes. Only one may store the key and log the event.
TEST_F(RescueEntryTest, AStartAndALevelUpCheckAnnounceOnce) {
    levelUpPage->SetActive(true);
    AtLevel(12);
    manager->StartCheck();
    manager->StartCheck();
    unlockWindow->SetActive(false);
    levelUpPage->SetActive(false);
    world.Advance(3);
    EXPECT_TRUE(MiniGameManager::showNextMini);
    EXPECT_EQ(Count("Mini_Game_Highest_Lv_1"), 1) << "the key was stored by one check";
}

// The stored key runs one ahead of the highest level won: with key 1 and level 1 won, the check
// stores 2 and logs Mini_Highest_Lv_2. Key and event come at once, the badge only after the wait.
// A repeated check finds 2 already stored and adds nothing.
TEST_F(RescueEntryTest, ALevelWonSinceTheLastAnnouncementIsLoggedOnceWithItsBadgeAndNoPopup) {
    UplayerPrefs::SetInt(ToString(ENUM_prefsKeys::MiniGameUnlockGame), 1);
    MiniMergeGame::Scripts::MiniSave::HighestLevel(1);
    AtLevel(12);
    EXPECT_EQ(UnlockKey(), 2);
    EXPECT_EQ(Count("Mini_Highest_Lv_2"), 1);
    EXPECT_FALSE(unlockWindow->activeSelf());
    EXPECT_FALSE(manager->newTag->activeSelf()) << "the badge waits for a free screen";
    world.Advance(1);
    EXPECT_TRUE(manager->newTag->activeSelf());
    EXPECT_FALSE(MiniGameManager::showNextMini) << "no guide words";
    AtLevel(12);
    world.Advance(2);
    EXPECT_EQ(Count("Mini_Highest_Lv_2"), 1);
    EXPECT_TRUE(manager->newTag->activeSelf()) << "the badge stays until the game is entered";
    Tap();
    EXPECT_FALSE(manager->newTag->activeSelf());
    // Entering the game used up the badge, so another check at the same level must not bring it
    // back.
    AtLevel(12);
    EXPECT_FALSE(manager->newTag->activeSelf());
}

TEST_F(RescueEntryTest, TheSwitchSavesHidesTheMainGameAndShowsTheRescueGameInOrder) {
    engine::GameObject* playfield = world.Object("Playfield");
    playfield->AddComponent<Notes>(log, "", "main game hidden");
    manager->mainGameObjects = {playfield};
    // Button and badge are both switched on first, so that the switch has a showing badge to hide.
    button->SetActive(true);
    manager->newTag->SetActive(true);
    manager->newTag->AddComponent<Notes>(log, "", "badge hidden");
    rescue->AddComponent<Notes>(log, "rescue game shown", "");
    bool saved = false;
    // The observer may be called for several steps of the save; the flag logs just the first,
    // which keeps the expected list at one entry.
    scene.game->stepObserver = [&](const std::string&) {
        if (!saved) log.push_back("main game saved");
        saved = true;
    };
    // A device that makes no sound lets the source count as playing, so that its silencing can be
    // observed.
    engine::AudioDevice::Install(std::make_shared<engine::NullAudioDevice>());
    auto* quiz = world.Object("QuizEntry")->AddComponent<VuraDezMiniGameManager>();
    quiz->Ufo = world.Object("Ufo");
    auto* ufo = quiz->Ufo->AddComponent<engine::AudioSource>();
    ufo->clip = engine::AudioClip::Create("engine", 1);
    ufo->loop = true;
    ufo->Play();
    // Drops whatever the setup above logged, leaving only what SwitchGame causes.
    log.clear();
    EXPECT_FALSE(MiniGameManager::IsInMiniGame());
    manager->SwitchGame(true);
    EXPECT_TRUE(ufo->mute);
    EXPECT_FALSE(ufo->isPlaying()) << "the UFO is silenced on entry";
    engine::AudioDevice::Install(nullptr);
    // Comparing the whole list catches a missing, extra or misplaced step. The save has to come
    // before the main game's objects are hidden.
    EXPECT_EQ(log, (Log{"main banner removed", "all banners removed", "main game saved", "main game hidden",
                        "badge hidden", "rescue game shown"}));
    EXPECT_TRUE(MiniGameManager::IsInMiniGame());
    EXPECT_TRUE(MiniGameManager::InMiniMergeGameForLimitedTimeOffer);
    EXPECT_TRUE(MiniGameManager::InMiniMergeGameForRank);
    // Leaving reloads the scene; the controller goes with it.
    engine::GameObject::Destroy(rescue);
    // Gives the destruction a moment to take effect before the state is read again.
    world.Advance(0.1);
    EXPECT_FALSE(MiniGameManager::IsInMiniGame());
}

// The UFO's engine stays quiet while either mini-game holds its rank flag.
TEST(HelicopterSoundTest, EitherRankFlagSilencesTheEngine) {
    struct Case {
        bool rescue, quiz, playing;
    };
    // Covers neither flag, rescue alone and quiz alone. Both flags are static, so every row sets
    // both instead of relying on what the row before left.
    for (const Case& c :
         std::vector<Case>{{false, false, true}, {true, false, false}, {false, true, false}}) {
        test::TestWorld world;
        engine::AudioDevice::Install(std::make_shared<engine::NullAudioDevice>());
        // Sound effects are switched on explicitly, so silence in a row can be put down to the
        // rank flags.
        SoundManager::muteSoundFx = false;
        MiniGameManager::InMiniMergeGameForRank = c.rescue;
        VuraDezMiniGameManager::InDuriRarForRank = c.quiz;
        engine::GameObject* ufo = world.Object("Ufo");
        auto* source = ufo->AddComponent<engine::AudioSource>();
        source->clip = engine::AudioClip::Create("engine", 1);
        source->loop = true;
        auto* sound = ufo->AddComponent<HelicopterSound>();
        sound->PlaySoundFx();
        world.Advance(0.1);
        EXPECT_EQ(source->isPlaying(), c.playing) << c.rescue << c.quiz;
        // Set while it plays: it stops on the next frame.
        MiniGameManager::InMiniMergeGameForRank = true;
        world.Advance(0.1);
        // The first row is the telling one: its engine was playing until the flag changed. The
        // other two were already silent and must stay so.
        EXPECT_FALSE(source->isPlaying());
        engine::AudioDevice::Install(nullptr);
    }
}

}  // namespace
