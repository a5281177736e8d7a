/*
 * Builds the rescue mini-game in a fresh test world and checks its start, guide, win and game-over
 * windows, the pack offer and the level map. SetUp creates the prefs, the HUD and the pack window,
 * builds and activates the scene, then looks up the objects under test. A typical test stores
 * progress through MiniSave's static setters, calls a PopUps or Map method that draws from it, and
 * reads back texts, active flags and positions. Windows and saved values carry over between the
 * cases of one test, so loops set what the next case depends on before drawing again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/scenes/RescueBuilder.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/UplayerPrefs.h"
#include "minigames/rescue/ButtonHandle.h"
#include "minigames/rescue/LevelPoint.h"
#include "minigames/rescue/Map.h"
#include "minigames/rescue/MiniSave.h"
#include "minigames/rescue/Parking.h"
#include "minigames/rescue/PopUps.h"
#include "minigames/rescue/ScrollViewSetup.h"
#include "services/FirebaseAnalytics.h"
#include "session/DiamondManager.h"
#include "support/TestWorld.h"
#include "ui/GameHudController.h"
#include "ui/HudEvenetHandler.h"

namespace {

using MiniMergeGame::Scripts::MiniSave;

// Searching backwards from position 0 can match nowhere but at the start, so this counts names
// beginning with the prefix; each comparison adds 0 or 1.
int Events(const std::string& prefix) {
    int n = 0;
    for (const auto& logged : FirebaseAnalytics::loggedEvents) n += logged.name.rfind(prefix, 0) == 0;
    return n;
}

// An unset reference counts as not shown, so EXPECT_FALSE(Shown(x)) also passes when x was never
// assigned.
bool Shown(const engine::Ref<engine::GameObject>& object) {
    return object && object->activeSelf();
}

// The rescue game as the scene builds it, with the HUD's message and the pack window beside it.
class RescueWindowsTest : public ::testing::Test {
  protected:
    test::TestWorld world;
    engine::GameObject* root = nullptr;
    Parking* parking = nullptr;
    PopUps* popUps = nullptr;
    Map* map = nullptr;
    GameHudController* hud = nullptr;
    engine::GameObject* packWindow = nullptr;

    void SetUp() override {
        // The event list is static and outlives a test, so events of an earlier test would
        // otherwise enter the counts.
        FirebaseAnalytics::loggedEvents.clear();
        world.Object("Prefs")->AddComponent<UplayerPrefs>();
        world.Object("DiamondManager")->AddComponent<DiamondManager>();
        hud = world.Object("Hud")->AddComponent<GameHudController>();
        // The message starts hidden, so a test that finds it active knows that something showed
        // it.
        hud->warningMsg = world.Object("WarningMsg");
        hud->warningMsg->SetActive(false);
        hud->messageText = world.Object("Message")->AddComponent<engine::Text>();
        auto* hub = world.Object("HudEvenetHandler")->AddComponent<HudEvenetHandler>();
        packWindow = world.Object("MiniPackWindow");
        packWindow->SetActive(false);
        hub->MiniPackWindow = packWindow;
        root = BuildRescueGame(*world.Object("Playfield"), *world.Object("Canvas"));
        root->SetActive(true);
        // These lookups have to follow the build, which creates the objects they find.
        parking = Parking::Instance;
        popUps = engine::GameObject::FindObjectOfType<PopUps>(true);
        map = engine::GameObject::FindObjectOfType<Map>(true);
        world.Advance(0.1);
    }

    // Indexes count from 0 while the texts on screen count from 1, so Level(1) is the card titled
    // "Level 2". The config is returned by value: changing it does not change the map's own.
    MiniConfig Level(int index) const { return map->miniConfigs.at(static_cast<size_t>(index)); }
    std::string Text(const engine::Ref<engine::Text>& text) const { return text ? text->text : "<none>"; }
    // The order matters to the callers' expected lists: the two plain prize lines first, then the
    // two unlimited ones.
    std::vector<std::string> PrizeTexts() const {
        return {Text(popUps->startGamePrizeText), Text(popUps->startGamePrizeText2),
                Text(popUps->startGameUnlimitedPrizeText), Text(popUps->startGameUnlimitedPrizeText2)};
    }
    // Runs the click listeners directly, without looking at whether the button is visible. Tests
    // that care about visibility check activeSelf themselves.
    void Tap(const engine::Ref<engine::Button>& button) { button->onClick.Invoke(); }
    // Takes the level number as the player sees it, from 1. A 0 would become a huge index after
    // the cast, and at() would throw.
    std::string Point(int number) const {
        return map->levelPoints.at(static_cast<size_t>(number - 1))->Status();
    }
    // MapSetInfo is called explicitly so that the points reflect whatever the test has just stored
    // in MiniSave.
    void OpenMap() {
        map->gameObject().SetActive(true);
        map->MapSetInfo();
    }
};

TEST_F(RescueWindowsTest, AClaimedLevelsCardSaysSoAndAClaimableOneAdvertisesTheFiveFoldReward) {
    ASSERT_GE(popUps->x5Banners.size(), 2u);
    ASSERT_GE(popUps->unlimitedTexts.size(), 2u);
    // The claimed card moves these texts to x = 0, so a starting x of 0 would hide both the move
    // and the return. The position is read before the first draw.
    const float rememberedX = popUps->unlimitedTexts.front()->anchoredPosition().x;
    ASSERT_NE(rememberedX, 0) << "the fixture must show the move";
    const MiniConfig level = Level(1);

    MiniSave::ClaimLevelReward(1);
    popUps->ShowStartGame(level);
    EXPECT_EQ(Text(popUps->prizeNumberText), "Already claimed");
    EXPECT_EQ(PrizeTexts(), std::vector<std::string>(4, "Claimed"));
    for (const auto& banner : popUps->x5Banners) EXPECT_FALSE(Shown(banner));
    for (const auto& rect : popUps->unlimitedTexts) EXPECT_EQ(rect->anchoredPosition().x, 0);

    // The second half draws the same card as unclaimed on the same PopUps. It therefore also
    // proves that the claimed look is undone: the banners come back and the first text returns to
    // its remembered x.
    MiniSave::MiniRewards("");
    popUps->ShowStartGame(level);
    EXPECT_EQ(Text(popUps->prizeNumberText), "Reward = " + std::to_string(level.winGemReward));
    const std::string once = "Reward:" + std::to_string(level.winGemReward);
    // Only the unlimited pair advertises five times the gems: a reward of 10 would give 10, 10,
    // 50, 50 across the four lines.
    const std::string fiveFold = "Reward:" + std::to_string(level.winGemReward * 5);
    EXPECT_EQ(PrizeTexts(), (std::vector<std::string>{once, once, fiveFold, fiveFold}));
    for (const auto& banner : popUps->x5Banners) EXPECT_TRUE(Shown(banner));
    EXPECT_EQ(popUps->unlimitedTexts.front()->anchoredPosition().x, rememberedX);
    EXPECT_EQ(Text(popUps->levelNumberText), "Level 2");
    // Sprite names count from 1 as well, so index 1 uses the picture ending in 2.
    EXPECT_EQ(popUps->startImage->sprite->name, "rescue_adventure_2");
    EXPECT_TRUE(popUps->StartWindowOpen());
}

TEST_F(RescueWindowsTest, ThePackFivefoldsTheRewardLineAndPlaysWithoutUsingAFreeEntry) {
    const MiniConfig level = Level(2);
    for (const bool pack : {false, true}) {
        SCOPED_TRACE(pack);
        MiniSave::MiniGamePackPurchased(pack ? 1 : 0);
        // Restores the entries before the snapshot below, so the entry used up in the pass without
        // the pack does not affect the next pass.
        MiniSave::FreeLevelEntry(MiniSave::DefaultFreeEntries());
        const std::string entries = MiniSave::FreeLevelEntry();
        popUps->ShowStartGame(level);
        EXPECT_EQ(Text(popUps->prizeNumberText),
                  "Reward = " + std::to_string(pack ? level.winGemReward * 5 : level.winGemReward));
        EXPECT_TRUE(popUps->startGamePlayButton->gameObject().activeSelf());
        for (const auto* hidden : {&popUps->startGameWatchAdButton, &popUps->startGameBuyButton,
                                   &popUps->startGameUnlimitedButton})
            EXPECT_FALSE((*hidden)->gameObject().activeSelf());
        Tap(popUps->startGamePlayButton);
        // The comparison must equal the pack flag: without the pack the tap has to change the
        // stored entries, with it they must stay as they were.
        EXPECT_EQ(MiniSave::FreeLevelEntry() == entries, pack) << MiniSave::FreeLevelEntry();
        EXPECT_TRUE(Shown(popUps->guideWindow)) << "the guide comes first";
        // Closes the guide again, so that the next pass cannot find it still open from this one.
        popUps->ToggleGuide(false);
    }
}

TEST_F(RescueWindowsTest, TheHandPointsAtLevelOnesPlayButtonOnceAndOnlyWithoutThePack) {
    struct Case {
        const char* what;
        int pack;
        int levelIndex;
        int shownBefore;
        bool hand;
    };
    // Each of the last three rows changes one condition of the first, which shows that level index
    // 0, an unset flag and no pack are all required.
    const std::vector<Case> cases = {
        {"level 1, first time", 0, 0, 0, true},
        {"level 1 again", 0, 0, 1, false},
        {"level 2", 0, 1, 0, false},
        {"with the pack", 1, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MiniSave::MiniGamePackPurchased(c.pack);
        MiniSave::HandPopupShown(c.shownBefore);
        // An earlier case may have left the hand active, and a case expecting no hand would then
        // fail for the wrong reason.
        popUps->handPopup->SetActive(false);
        popUps->ShowStartGame(Level(c.levelIndex));
        EXPECT_EQ(Shown(popUps->handPopup), c.hand);
        if (c.hand) {
            EXPECT_EQ(popUps->handPopup->GetComponent<engine::RectTransform>()->anchoredPosition(),
                      PopUps::kHandPopupPosition);
            // Showing the hand stores the flag itself; that is what turns the first row into the
            // second one on the next opening.
            EXPECT_EQ(MiniSave::HandPopupShown(), 1);
        }
        if (c.pack) {
            EXPECT_EQ(MiniSave::HandPopupShown(), 0) << "the pack leaves the flag alone";
        }
    }
}

// Both guide pages lead into the chosen level: the card and the map go, the level runs.
TEST_F(RescueWindowsTest, TheTwoGuidePagesStartTheChosenLevel) {
    // The map is opened first so that finding it hidden at the end proves that starting the level
    // closed it.
    OpenMap();
    popUps->ShowStartGame(Level(3));
    Tap(popUps->startGamePlayButton);
    EXPECT_EQ(static_cast<float>(popUps->guideParent1CanvasGroup->alpha), 1);
    EXPECT_TRUE(popUps->guide1Button->gameObject().activeSelf());
    EXPECT_FALSE(popUps->guide2Button->gameObject().activeSelf());
    Tap(popUps->guide1Button);
    // The pages cross-fade over kGuidePageSeconds; the extra tenth puts the checks after the end
    // of the fade, where the alphas are exactly 0 and 1.
    world.Advance(PopUps::kGuidePageSeconds + 0.1);
    EXPECT_EQ(static_cast<float>(popUps->guideParent1CanvasGroup->alpha), 0);
    EXPECT_EQ(static_cast<float>(popUps->guideParent2CanvasGroup->alpha), 1);
    EXPECT_TRUE(popUps->guide2Button->gameObject().activeSelf());
    Tap(popUps->guide2Button);
    // The index given to ShowStartGame has to survive both guide pages and reach Parking, which
    // runs the level.
    EXPECT_EQ(parking->config.levelIndex, 3);
    EXPECT_EQ(parking->GetGameState(), GameState::Running);
    EXPECT_FALSE(Shown(popUps->map));
    EXPECT_TRUE(Shown(popUps->maskTop));
    EXPECT_FALSE(Shown(popUps->startGameWindow));
    EXPECT_FALSE(Shown(popUps->guideWindow));
    EXPECT_FALSE(popUps->StartWindowOpen());
}

TEST_F(RescueWindowsTest, BuyingThePackRedrawsTheOpenCardAndStoresTheUnlockedLevel) {
    const MiniConfig level = Level(0);
    for (const bool gameOver : {false, true}) {
        SCOPED_TRACE(gameOver ? "game-over window" : "start window");
        MiniSave::MiniGamePackPurchased(0);
        MiniSave::HighestLevel(4);
        if (gameOver) {
            // The start window is still open from the first pass. Closing it leaves the game-over
            // window as the one to redraw.
            popUps->DeactivateStartGame();
            // ToggleGameOver takes no level and draws from Parking's config, while ShowStartGame
            // is handed its level as an argument.
            parking->config = level;
            popUps->ToggleGameOver(true);
        } else {
            popUps->ShowStartGame(level);
        }
        engine::Ref<engine::Text> line = gameOver ? popUps->prizeNumberText2 : popUps->prizeNumberText;
        EXPECT_EQ(Text(line), "Reward = " + std::to_string(level.winGemReward));
        MiniSave::MiniGamePackPurchased(1);
        // Storing the purchase does not by itself have to change an open card; this call redraws
        // the line, here from the single reward to five times as much.
        popUps->RedrawWindowsAfterPurchase();
        EXPECT_EQ(Text(line), "Reward = " + std::to_string(level.winGemReward * 5));
        // The highest level won is 4, so the stored unlocked level is 5. The default of -1 keeps a
        // missing key from looking like a real level.
        EXPECT_EQ(UplayerPrefs::GetInt(ToString(ENUM_prefsKeys::MiniGameUnlockGame), -1), 5);
        popUps->ToggleGameOver(false);
    }
}

TEST_F(RescueWindowsTest, TheGameOverCardShowsTheBarAndCyclesFourIcons) {
    ASSERT_EQ(popUps->gameOverAdventureIcons.size(), 4u);
    // The icon is the level index modulo 4: 4 and 8 give 0, 5 gives 1 and 47 gives 3. Checking all
    // four icons also catches one left on by the previous case.
    for (const auto& [index, icon] :
         std::vector<std::pair<int, size_t>>{{0, 0}, {4, 0}, {8, 0}, {5, 1}, {47, 3}}) {
        SCOPED_TRACE(index);
        parking->SetGameInfo(Level(index));
        popUps->ToggleGameOver(true);
        for (size_t i = 0; i < 4; ++i) EXPECT_EQ(Shown(popUps->gameOverAdventureIcons[i]), i == icon);
        EXPECT_EQ(popUps->gameOverImage->sprite->name, "rescue_adventure_" + std::to_string(index + 1));
    }
    EXPECT_TRUE(popUps->GameOverWindowOpen());
    // The loop ended on index 47, so the bar's target comes from that level; no progress has been
    // made, hence the 0.
    EXPECT_EQ(Text(popUps->gameOverProgressText), "0/" + std::to_string(Level(47).maxProgressRequired));
    popUps->ToggleGameOver(false);
    // The window counts as closed at once, but its object stays active until the fade is over.
    // Code that asks whether it is open should not go by the object's active flag.
    EXPECT_FALSE(popUps->GameOverWindowOpen());
    EXPECT_TRUE(Shown(popUps->gameOverWindow)) << "a fade ends before the window goes";
    world.Advance(popUps->transition + 0.1);
    EXPECT_FALSE(Shown(popUps->gameOverWindow));
}

TEST_F(RescueWindowsTest, TheTopShowsTheStorysSceneryAndToolHint) {
    struct Case {
        MiniGameType type;
        MiniGameWeatherType weather;
        const char* hint;
        const char* background;
        const char* character;
    };
    // The last two rows share one background but have different characters. The names must match
    // those of the built objects letter for letter.
    const std::vector<Case> cases = {
        {MiniGameType::PlaneEmergency, MiniGameWeatherType::Day, "Use the wrench to repair the airplane!",
         "BackgroundHolderPlaneEmergencyDay", "TopCharacterPlaneEmergencyDay"},
        {MiniGameType::Parachute, MiniGameWeatherType::Sunset, "Use the parachute to rescue the captain!",
         "BackgroundHolderParachuteSunset", "TopCharacterParachuteSunset"},
        {MiniGameType::Drowning, MiniGameWeatherType::Night, "Use the tube to rescue the captain!",
         "BackgroundHolderDowning", "TopCharacterDrowningNight"},
        {MiniGameType::Rescue, MiniGameWeatherType::Snowy, "Use the scissor to rescue the captain!",
         "BackgroundHolderDowning", "TopCharacterRescueSnowy"},
    };
    ASSERT_EQ(popUps->topCharacters.size(), 16u);
    ASSERT_EQ(popUps->backgroundHolders.size(), 8u);
    // Returns the names of all active children, so comparing with a one-element list also fails
    // when the scenery of the previous case was left on.
    auto shownChildren = [](const engine::Ref<engine::GameObject>& parent) {
        std::vector<std::string> names;
        for (size_t i = 0; i < parent->childCount(); ++i)
            if (parent->GetChild(i)->activeSelf()) names.push_back(parent->GetChild(i)->name());
        return names;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hint);
        popUps->SetTop(c.type, c.weather);
        EXPECT_EQ(Text(popUps->repairText), c.hint);
        EXPECT_EQ(shownChildren(popUps->backgroundRoot), std::vector<std::string>{c.background});
        EXPECT_EQ(shownChildren(popUps->characterRoot), std::vector<std::string>{c.character});
    }
    // A weather value of 4 lies outside the known ones and has to throw rather than pick some
    // other scenery.
    EXPECT_THROW(popUps->SetTop(MiniGameType::Drowning, static_cast<MiniGameWeatherType>(4)),
                 std::out_of_range);
}

TEST_F(RescueWindowsTest, TheWinCardNamesTheGemsOrTheClaimAndPlaysOk) {
    parking->config = Level(0);
    for (const bool pack : {false, true}) {
        MiniSave::MiniGamePackPurchased(pack ? 1 : 0);
        popUps->ToggleWin(true, true);
        EXPECT_EQ(Text(popUps->gemRewardText),
                  std::to_string(Level(0).winGemReward * (pack ? 5 : 1)) + " Gems");
    }
    // The pack is still owned from the last pass, yet the second argument decides: with false the
    // card names the claim and no gem count.
    popUps->ToggleWin(true, false);
    EXPECT_EQ(Text(popUps->gemRewardText), "Already claimed");
    EXPECT_TRUE(Shown(popUps->winWindow));
    auto* figure = popUps->winWindow->GetComponentInChildren<engine::SkeletonAnimation>(true);
    ASSERT_NE(figure, nullptr);
    ASSERT_NE(figure->state().GetCurrent(0), nullptr);
    EXPECT_EQ(figure->state().GetCurrent(0)->animation, "ok");
    // The figure plays "ok" once on track 0, so the entry must not be a looping one.
    EXPECT_FALSE(figure->state().GetCurrent(0)->loop);
}

TEST_F(RescueWindowsTest, ThePackOfferOpensThePackWindowAndLosesOnlyWithoutThePack) {
    ASSERT_NE(ButtonHandle::ins, nullptr);
    engine::GameObject& popup = *world.Object("ExtraTimePopup");
    ButtonHandle::ins->ExtraTimePopup = &popup;
    // The pack owner's pass comes first because the pack window starts hidden and the loop never
    // hides it again; after the other pass it would already be open.
    for (const bool pack : {true, false}) {
        SCOPED_TRACE(pack);
        MiniSave::MiniGamePackPurchased(pack ? 1 : 0);
        // Puts the game back to running, so the state checked below results from the offer. With
        // the pack nothing changes; without it the popup closes, the pack window opens and the
        // game is lost.
        parking->ContinuePlaying();
        popup.SetActive(true);
        ButtonHandle::ins->ShowMiniPackOffer();
        EXPECT_EQ(popup.activeSelf(), pack);
        EXPECT_EQ(packWindow->activeSelf(), !pack);
        EXPECT_EQ(parking->GetGameState(), pack ? GameState::Running : GameState::GameOver);
    }
}

TEST_F(RescueWindowsTest, TheParachuteRescueHalvesItsDayBackgroundsParticles) {
    auto* particles = popUps->backgroundHolders.at(4)->GetComponentInChildren<engine::ParticleSystem>(true);
    ASSERT_NE(particles, nullptr);
    // Comparing with the speed read beforehand keeps the test independent of the value the scene
    // was built with.
    const float before = particles->simulationSpeed;
    popUps->ChangeParticlesSpeed();
    EXPECT_FLOAT_EQ(particles->simulationSpeed, before / 2);
}

// ---------------------------------------------------------------- the map

TEST_F(RescueWindowsTest, TheMapDrawsEachPointFromTheHighestLevelWon) {
    ASSERT_EQ(map->levelPoints.size(), 48u);
    ASSERT_EQ(map->miniConfigs.size(), 48u);
    struct Case {
        int highest;
        std::vector<std::pair<int, const char*>> points;
        bool hand;
        int locked;
    };
    // Points up to the highest level won are done, the next one is current and the rest are
    // locked: with 20 won, 48 - 21 = 27 are locked. At 47 and 48 none remain. The hand appears at
    // 0 alone.
    const std::vector<Case> cases = {
        {0, {{1, "current"}, {2, "locked"}, {48, "locked"}}, true, 47},
        {1, {{1, "done"}, {2, "current"}, {3, "locked"}}, false, 46},
        {20, {{20, "done"}, {21, "current"}, {22, "locked"}}, false, 27},
        {47, {{47, "done"}, {48, "current"}}, false, 0},
        {48, {{48, "done"}}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.highest);
        MiniSave::HighestLevel(c.highest);
        // Drawing the map logs one event for each of the 48 points, so the list is emptied before
        // each draw to keep the counts from adding up.
        FirebaseAnalytics::loggedEvents.clear();
        OpenMap();
        for (const auto& [number, status] : c.points) EXPECT_EQ(Point(number), status) << number;
        int locked = 0;
        for (int n = 1; n <= 48; ++n) locked += Point(n) == "locked";
        EXPECT_EQ(locked, c.locked);
        EXPECT_EQ(Shown(map->mapHand), c.hand);
        EXPECT_EQ(Events("Mini_Game_Highest_Lv_"), 48) << "one event per point";
    }
    // The last case left all 48 levels won, which hides the hand, so progress goes back to 0
    // before its position is checked.
    MiniSave::HighestLevel(0);
    OpenMap();
    const auto* first = map->levelPoints[0]->gameObject().GetComponent<engine::RectTransform>();
    EXPECT_EQ(map->mapHand->GetComponent<engine::RectTransform>()->anchoredPosition(),
              first->anchoredPosition() + Map::kHandOffset);
}

TEST_F(RescueWindowsTest, ATapOnAPointOpensItsCardOrSaysWhatToCompleteFirst) {
    MiniSave::HighestLevel(0);
    OpenMap();
    auto tap = [&](int number) {
        map->levelPoints.at(static_cast<size_t>(number - 1))
            ->gameObject()
            .GetComponent<engine::Button>()
            ->onClick.Invoke();
    };
    hud->gameObject().SetActive(false);  // the top bar hides inside the mini-game
    // With nothing won, level 3 is locked, and the message names the level just before the tapped
    // one.
    tap(3);
    EXPECT_TRUE(hud->warningMsg->activeSelf());
    EXPECT_EQ(hud->messageText->text, "Complete level 2 to play!");
    world.Advance(GameHudController::kMessageSeconds + 0.1);
    EXPECT_FALSE(hud->warningMsg->activeSelf()) << "the message goes after its time there too";
    EXPECT_FALSE(Shown(popUps->startGameWindow));
    tap(1);
    EXPECT_TRUE(Shown(popUps->startGameWindow));
    EXPECT_EQ(Text(popUps->levelNumberText), "Level 1");
    // Drawn again, a point keeps one action.
    popUps->DeactivateStartGame();
    // The click listener must be replaced on each draw. If draws added to it, one tap would run
    // the action several times.
    map->MapSetInfo();
    map->MapSetInfo();
    EXPECT_EQ(map->levelPoints[0]->gameObject().GetComponent<engine::Button>()->onClick.listenerCount(), 1u);
}

TEST_F(RescueWindowsTest, TheMapScrollsToThePlayersProgress) {
    // Each pair of neighbours pins a boundary: up to 16 gives 1, 17 to 30 gives 0.55, 31 and 32
    // give 0.5, and 33 gives 0. A position of 1 is the top of the scroll view.
    const std::vector<std::pair<int, float>> cases = {{0, 1},      {16, 1},    {17, 0.55f}, {20, 0.55f},
                                                      {30, 0.55f}, {31, 0.5f}, {32, 0.5f},  {33, 0}};
    for (const auto& [highest, position] : cases)
        EXPECT_FLOAT_EQ(ScrollViewSetup::PositionFor(highest), position) << highest;
    auto* setup = engine::GameObject::FindObjectOfType<ScrollViewSetup>(true);
    ASSERT_NE(setup, nullptr);
    EXPECT_NEAR(setup->scrollRect->verticalNormalizedPosition(), 1, 1e-3) << "opened at the top";
    MiniSave::HighestLevel(20);
    // The jump reads the stored progress, so it follows the HighestLevel call; time then advances
    // before the position is read.
    setup->JumpToMainSection();
    world.Advance(0.1);
    EXPECT_NEAR(setup->scrollRect->verticalNormalizedPosition(), 0.55f, 1e-3);
}

}  // namespace
