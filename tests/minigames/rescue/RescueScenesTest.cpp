/*
 * Plays the rescue game's stories on a simulated clock and checks when windows open and where the
 * captain stands. A test starts a level through Play, forces a win or a loss with ChangeGameState,
 * then advances the world and looks at the popups, the captain and the parking state. The game is
 * built once for each test, so tests that loop over stories reuse one scene and must close windows
 * left by the previous round. Positions are read from the captain's parent, which is the object
 * the scenes move.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/scenes/RescueBuilder.h"
#include "engine/ui/RectTransform.h"
#include "foundations/UplayerPrefs.h"
#include "minigames/rescue/Map.h"
#include "minigames/rescue/Parking.h"
#include "minigames/rescue/PopUps.h"
#include "minigames/rescue/SoundPlayer.h"
#include "minigames/rescue/SpineCharacter.h"
#include "session/DiamondManager.h"
#include "support/RescueBoard.h"
#include "support/TestWorld.h"

namespace {

// A null reference counts as not shown, so callers need no check of their own.
bool Shown(const engine::Ref<engine::GameObject>& object) {
    return object && object->activeSelf();
}

// The rescue game as the scene builds it; each test plays a level of one story.
class RescueScenesTest : public ::testing::Test {
  protected:
    test::TestWorld world;
    Parking* parking = nullptr;
    PopUps* popUps = nullptr;
    SpineCharacter* captain = nullptr;
    engine::RectTransform* captainParent = nullptr;

    void SetUp() override {
        world.Object("Prefs")->AddComponent<UplayerPrefs>();
        world.Object("DiamondManager")->AddComponent<DiamondManager>();
        // The prefs and diamond components are added before the game is switched on, and
        // Parking::Instance is read only after that.
        test::RescueGameWithoutMap(*world.Object("Playfield"), *world.Object("Canvas"))->SetActive(true);
        parking = Parking::Instance;
        popUps = engine::GameObject::FindObjectOfType<PopUps>(true);
        captain = engine::GameObject::FindObjectOfType<SpineCharacter>(true);
        captainParent = captain->gameObject().parent()->GetComponent<engine::RectTransform>();
        world.Advance(0.1);
    }

    void Play(MiniGameType type) {
        // Works on a copy of the map's first config and changes just its story, so the map's own
        // list stays as built. The level has to be handed over before ContinuePlaying starts it.
        MiniConfig level = engine::GameObject::FindObjectOfType<Map>(true)->miniConfigs.front();
        level.miniGameType = type;
        parking->SetGameInfo(level);
        parking->ContinuePlaying();
    }
    // Seconds from now until the window shows, in steps of 0.05 s, at most `limit`.
    double Until(const engine::Ref<engine::GameObject>& window, double limit) {
        // Returns 0 if the window is already up, and about the limit if it never comes, which then
        // fails the caller's comparison. The result can be late by up to one step, so callers
        // allow for at least 0.05 s.
        double waited = 0;
        while (!Shown(window) && waited < limit) {
            world.Advance(0.05);
            waited += 0.05;
        }
        return waited;
    }
    engine::Vector2 CaptainAt() const { return captainParent->anchoredPosition(); }
};

TEST_F(RescueScenesTest, TheWinWindowComesAfterTheThrowTheRepairAndTheStorysRescue) {
    struct Case {
        MiniGameType type;
        double seconds;
    };
    // The first four terms, 4 s together, are common to the stories: the throw, the repair window
    // and a pause. The rest is the story's own rescue. The totals are 6.9 s for the plane, 9 s for
    // Rescue, 10 s for Drowning and 12.51 s for the parachute.
    const std::vector<Case> cases = {
        {MiniGameType::PlaneEmergency, 0.5 + 0.5 + 2 + 1 + 1.5 + 1 + 0.4},
        {MiniGameType::Rescue, 0.5 + 0.5 + 2 + 1 + 5},
        {MiniGameType::Drowning, 0.5 + 0.5 + 2 + 1 + 6},
        {MiniGameType::Parachute, 0.5 + 0.5 + 2 + 1 + 0.8 + 0.7 + 1.5 + 0.01 + 5.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Play(c.type);
        world.Advance(2);
        // Closes the window the previous story opened and waits out its transition. Otherwise
        // Until would find it still showing and report 0.
        popUps->ToggleWin(false, true);
        world.Advance(popUps->transition + 0.1);
        parking->ChangeGameState(GameState::Win);
        EXPECT_NEAR(Until(popUps->winWindow, 20), c.seconds, 0.1);
        EXPECT_EQ(captain->SortOrder(), 960);
        EXPECT_EQ(captain->state, SpineCharacterState::Win);
    }
}

TEST_F(RescueScenesTest, TheRepairWindowShowsFromTheJumpsEndUntilThePayoutStep) {
    Play(MiniGameType::Rescue);
    parking->ChangeGameState(GameState::Win);
    // The jump ends at 0.5 + 0.5 = 1 s and the payout step comes 2 s later. The checks stand at
    // 0.9, 1.1 and 2.9 s, just either side of the opening and just before the close.
    world.Advance(0.9);
    EXPECT_FALSE(Shown(popUps->repairWindow)) << "the tool still flies";
    world.Advance(0.2);
    EXPECT_TRUE(Shown(popUps->repairWindow));
    world.Advance(1.8);
    EXPECT_TRUE(Shown(popUps->repairWindow)) << "until the payout step";
    // Goes past the payout step at 3 s and adds the transition, since the window stays active
    // while it closes.
    world.Advance(0.2 + popUps->transition + 0.05);
    EXPECT_FALSE(Shown(popUps->repairWindow));
}

TEST_F(RescueScenesTest, TheCaptainArrivesByItsStory) {
    struct Case {
        MiniGameType type;
        engine::Vector2 from;
        engine::Vector2 home;
    };
    // The plane flies in from the left and the parachute drops from above. For the other two the
    // start and the home are the same point, so there is no arrival to see.
    const std::vector<Case> cases = {
        {MiniGameType::PlaneEmergency, {-1200, 490}, {0, 490}},
        {MiniGameType::Parachute, {0, 1300}, {0, 450}},
        {MiniGameType::Drowning, {0, 490}, {0, 490}},
        {MiniGameType::Rescue, {0, 490}, {0, 490}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Play(c.type);
        // Read with no time advanced, so the start position, order and mask must be set within
        // Play itself and not on a later frame.
        EXPECT_EQ(CaptainAt(), c.from);
        EXPECT_EQ(captain->SortOrder(), 700);
        EXPECT_TRUE(captain->Masked());
        world.Advance(1.55);
        // Arrived; the parachute's hover has just begun to sway.
        EXPECT_NEAR(CaptainAt().x, c.home.x, 1);
        EXPECT_NEAR(CaptainAt().y, c.home.y, 1);
    }
    const auto* sound = SoundPlayer::instance;
    Play(MiniGameType::Drowning);
    // The drowning story puts its water sound on the source that otherwise carries the engine.
    EXPECT_EQ(sound->planeAudioSource->clip->name(), "rescue_water");
    EXPECT_TRUE(sound->planeAudioSource->isPlaying());
}

TEST_F(RescueScenesTest, TheLossOpensTheGameOverWindowWhenTheCaptainHasFallen) {
    struct Case {
        MiniGameType type;
        double seconds;
        engine::Vector2 end;
    };
    // The plane falls to the lower right and the parachute straight down, and the window waits for
    // the fall. Drowning and Rescue have no fall: the window opens at once and the captain stays
    // at home.
    const std::vector<Case> cases = {
        {MiniGameType::PlaneEmergency, 1.7, {800, -400}},
        {MiniGameType::Parachute, 1, {0, -400}},
        {MiniGameType::Drowning, 0, {0, 490}},
        {MiniGameType::Rescue, 0, {0, 490}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Play(c.type);
        // Two seconds let the arrival finish, so the fall starts from the home position.
        world.Advance(2);
        popUps->ToggleGameOver(false);
        world.Advance(popUps->transition + 0.1);
        parking->ChangeGameState(GameState::GameOver);
        EXPECT_NEAR(Until(popUps->gameOverWindow, 5), c.seconds, 0.06);
        world.Advance(0.1);
        EXPECT_NEAR(CaptainAt().x, c.end.x, 0.5);
        EXPECT_NEAR(CaptainAt().y, c.end.y, 0.5);
        EXPECT_FALSE(SoundPlayer::instance->planeAudioSource->isPlaying()) << "engine and splash stop";
    }
    // The plane story ran first on this same captain, so a tilt left over from its fall would show
    // here.
    EXPECT_NEAR(captainParent->gameObject().transform().localEulerZ(), 0, 1e-3) << "the last was no plane";
}

TEST_F(RescueScenesTest, TheParachuteCaptainHoversFromItsArrivalUntilTheRescueBegins) {
    Play(MiniGameType::Parachute);
    world.Advance(1.4);
    EXPECT_FALSE(parking->Hovering()) << "still arriving";
    world.Advance(0.2);
    EXPECT_TRUE(parking->Hovering());
    parking->ChangeGameState(GameState::Win);
    // The hover has to last for the throw plus the rescue delay; the two checks sit 0.1 s before
    // and 0.1 s after that moment.
    world.Advance(Parking::kWinThrowSeconds + Parking::kRescueDelaySeconds - 0.1);
    EXPECT_TRUE(parking->Hovering()) << "through the throw and the repair window";
    world.Advance(0.2);
    EXPECT_FALSE(parking->Hovering());
}

TEST_F(RescueScenesTest, AReplayPutsTheToolBackAndEndsTheLastRunsScenes) {
    Play(MiniGameType::PlaneEmergency);
    parking->ChangeGameState(GameState::Win);
    world.Advance(1.5);
    // Replays the same level without SetGameInfo, halfway through the repair window, when the tool
    // has already been thrown.
    parking->ContinuePlaying();
    engine::GameObject* tool = nullptr;
    // Picks the tool in use by its active flag; should several be active, the last one is taken.
    for (auto& each : parking->rescueTools)
        if (each && each->activeSelf()) tool = each.get();
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->transform().localScale(), (engine::Vector3{1, 1, 1}));
    EXPECT_EQ(tool->GetComponent<engine::RectTransform>()->anchoredPosition(), (engine::Vector2{0, 0}));
    // The plane's win window would have come 6.9 s after the win, so 12 s is long enough for a
    // leftover scene to show itself.
    world.Advance(12);
    EXPECT_FALSE(Shown(popUps->winWindow)) << "the ended run's rescue never comes";
    EXPECT_EQ(parking->GetGameState(), GameState::Running);
}

}  // namespace
