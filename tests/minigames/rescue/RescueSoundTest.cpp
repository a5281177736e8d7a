/*
 * Covers what the rescue game plays and how its captain is drawn. One-shot sounds are counted in
 * the player's log of played names, while loops are read off their audio sources. The sound and
 * music switches are prefs that the tests set between calls, because the player consults them when
 * it is called. The captain tests build on the same running level and add its skeleton, animator
 * and canvas, checking animation tables and drawing order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/scenes/RescueBuilder.h"
#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/audio/AudioClip.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/UplayerPrefs.h"
#include "minigames/rescue/ButtonHandle.h"
#include "minigames/rescue/Parking.h"
#include "minigames/rescue/SoundPlayer.h"
#include "minigames/rescue/SpineCharacter.h"
#include "session/DiamondManager.h"
#include "support/RescueBoard.h"
#include "support/TestWorld.h"

namespace {

void SetSound(bool on) {
    UplayerPrefs::SetInt(ToString(ENUM_prefsKeys::SoundState), on ? 1 : 0);
}

// The rescue game as the scene builds it, a level running.
class RescueSoundTest : public ::testing::Test {
  protected:
    test::TestWorld world;
    Parking* parking = nullptr;
    SoundPlayer* sound = nullptr;
    // Has a name of its own, so its plays can be told from the game's sounds in the log.
    std::shared_ptr<engine::AudioClip> voice = engine::AudioClip::Create("test_voice", 0.1f);

    void SetUp() override {
        world.Object("Prefs")->AddComponent<UplayerPrefs>();
        world.Object("DiamondManager")->AddComponent<DiamondManager>();
        test::RescueGameWithoutMap(*world.Object("Playfield"), *world.Object("Canvas"))->SetActive(true);
        parking = Parking::Instance;
        sound = SoundPlayer::instance;
        world.Advance(0.1);
        parking->ContinuePlaying();
    }

    // Counts over the whole log, which is not cleared between the rounds of a test; a looping test
    // has to subtract the count it started with.
    int Plays(const std::string& name) const {
        const auto& played = sound->Played();
        return static_cast<int>(std::count(played.begin(), played.end(), name));
    }
    // Gives an empty string both for a silent source and for one without a clip.
    std::string Looping(const engine::Ref<engine::AudioSource>& source) const {
        return source->isPlaying() && source->clip ? source->clip->name() : "";
    }
};

TEST_F(RescueSoundTest, LoopsObeyTheSoundSwitchOnlyWhenCalled) {
    sound->PlayPlaneClip(false);  // the level's own engine sound
    sound->PlayAlertClip(true);
    EXPECT_EQ(Looping(sound->alertAudioSource), "rescue_alert");
    EXPECT_TRUE(sound->alertAudioSource->loop);
    SetSound(false);
    // With the switch off the call does nothing at all, so a loop that is already running goes on.
    // It takes a second call, made with sound back on, to stop it.
    sound->PlayAlertClip(false);
    EXPECT_EQ(Looping(sound->alertAudioSource), "rescue_alert") << "with sound off not even a stop";
    sound->PlayPlaneClip(true);
    sound->PlayMergeClip();
    EXPECT_EQ(Looping(sound->planeAudioSource), "");
    EXPECT_EQ(Plays("rescue_merge"), 0);
    SetSound(true);
    sound->PlayAlertClip(false);
    EXPECT_EQ(Looping(sound->alertAudioSource), "");
    sound->PlayMergeClip();
    EXPECT_EQ(Plays("rescue_merge"), 1);
}

TEST_F(RescueSoundTest, TheWaterSoundReplacesTheEngineOnTheirSharedSource) {
    sound->PlayPlaneClip(true);
    EXPECT_EQ(Looping(sound->planeAudioSource), "rescue_engine");
    // Engine and water share one source, so starting the water swaps the clip and takes over the
    // volume from the water's own setting.
    sound->PlayWaterSplashClip(true);
    EXPECT_EQ(Looping(sound->planeAudioSource), "rescue_water");
    EXPECT_FLOAT_EQ(sound->planeAudioSource->volume, sound->waterSplashVolumeClip.volume);
    // A stop acts on the source, whatever clip it holds: the engine's stop silences the water.
    sound->PlayPlaneClip(false);
    EXPECT_EQ(Looping(sound->planeAudioSource), "") << "either one stops the other";
}

TEST_F(RescueSoundTest, MusicOffLeavesTheMusicAloneEitherWay) {
    // The argument works the other way round from the loop calls: false leaves the music playing
    // and true stops it.
    sound->PlayBackgroundMusic(false);
    ASSERT_TRUE(sound->musicAudioSource->isPlaying());
    // With the music switch at 0 the stop request is ignored, so the music plays on until the same
    // call comes with the switch at 1.
    UplayerPrefs::SetInt(ToString(ENUM_prefsKeys::MusicState), 0);
    sound->PlayBackgroundMusic(true);
    EXPECT_TRUE(sound->musicAudioSource->isPlaying());
    UplayerPrefs::SetInt(ToString(ENUM_prefsKeys::MusicState), 1);
    sound->PlayBackgroundMusic(true);
    EXPECT_FALSE(sound->musicAudioSource->isPlaying());
}

TEST_F(RescueSoundTest, RandomClipsPlayAtTheirWaitsWhileTheLevelRuns) {
    struct Case {
        const char* what;
        RandomClip clip;
        double seconds;
        int plays;
    };
    // The pair is the range of the wait in seconds, and the last number limits the plays, with 0
    // meaning no limit. Waiting 1 s a time, 3.5 s hold three plays; with a limit of 2, 5.5 s still
    // give two. In the third row the lower bound of 0 is enough to keep the clip silent, though
    // the upper bound is 5.
    const std::vector<Case> cases = {
        {"every second, endlessly", {voice, 1, {1, 1}, 0}, 3.5, 3},
        {"twice at most", {voice, 1, {1, 1}, 2}, 5.5, 2},
        {"a wait below 0.01 s never plays", {voice, 1, {0, 5}, 0}, 10, 0},
        {"nor does a clip without sound", {nullptr, 1, {1, 1}, 0}, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        parking->ContinuePlaying();
        // Taken anew in each round, since the log still holds the plays of earlier rows.
        const int before = Plays("test_voice");
        sound->parachuteRandomClips = {c.clip};
        sound->PlayParachuteRandomClips();
        world.Advance(c.seconds);
        EXPECT_EQ(Plays("test_voice") - before, c.plays);
        // Ending the level ends the clip routine, and the 2 s let a wait still in progress run out
        // before the next row starts counting.
        parking->ChangeGameState(GameState::GameOver);
        world.Advance(2);
    }
}

TEST_F(RescueSoundTest, ALevelEndingDuringTheWaitPlaysNothingMoreAndSoundOffLaterDoesNotStopIt) {
    sound->parachuteRandomClips = {{voice, 1, {1, 1}, 0}};
    sound->PlayParachuteRandomClips();
    // Stops in the middle of the 1 s wait, so the state is seen to change before the first play is
    // due.
    world.Advance(0.5);
    parking->ChangeGameState(GameState::GameOver);
    world.Advance(5);
    EXPECT_EQ(Plays("test_voice"), 0);

    parking->ContinuePlaying();
    sound->PlayParachuteRandomClips();
    // Switched off after the routine has started but before its first play; both plays that fit
    // into 2.5 s still come.
    SetSound(false);
    world.Advance(2.5);
    EXPECT_EQ(Plays("test_voice"), 2) << "the switch is read when the routine starts";
}

// ---------------------------------------------------------------- the captain

class CaptainTest : public RescueSoundTest {
  protected:
    SpineCharacter* captain = nullptr;
    engine::SkeletonAnimation* skeleton = nullptr;
    engine::Animator* animator = nullptr;

    void SetUp() override {
        // The base set-up builds and starts the game, so it has to run before the captain can be
        // found.
        RescueSoundTest::SetUp();
        captain = engine::GameObject::FindObjectOfType<SpineCharacter>(true);
        skeleton = captain->gameObject().GetComponent<engine::SkeletonAnimation>();
        animator = captain->gameObject().GetComponent<engine::Animator>();
    }
    // The track: each entry's animation, "*" when it loops.
    std::vector<std::string> Track() const {
        // Follows the chain from the entry now playing through those queued after it. An idle
        // played once and then a looping crash reads as "idle", "crash*".
        std::vector<std::string> out;
        for (auto entry = skeleton->state().GetCurrent(0); entry; entry = entry->next)
            out.push_back(entry->animation + (entry->loop ? "*" : ""));
        return out;
    }
};

TEST_F(CaptainTest, EachStoryAnimatesItsThreeStatesByItsOwnTable) {
    struct Case {
        MiniGameType type;
        SpineCharacterState state;
        std::vector<std::string> track;
        const char* animatorState;
        bool fix;
    };
    using S = SpineCharacterState;
    using T = MiniGameType;
    // Only the plane story drives the animator; in the other stories it stays in the Idle state it
    // was reset to. The repair effect comes on with a win in the plane and parachute stories. A
    // track of two entries plays the first once and loops the second.
    const std::vector<Case> cases = {
        {T::PlaneEmergency, S::Idle, {"idle*"}, "Idle", false},
        {T::PlaneEmergency, S::Crash, {"crash*"}, "Crash", false},
        {T::PlaneEmergency, S::Win, {"win*"}, "Crash", true},
        {T::Parachute, S::Idle, {"idle*"}, "Idle", false},
        {T::Parachute, S::Win, {"win", "crash*"}, "Idle", true},
        {T::Parachute, S::Crash, {"idle*"}, "Idle", false},
        {T::Drowning, S::Idle, {"idle*"}, "Idle", false},
        {T::Drowning, S::Win, {"win*"}, "Idle", false},
        {T::Drowning, S::Crash, {"idle*"}, "Idle", false},
        {T::Rescue, S::Idle, {"idle", "crash*"}, "Idle", false},
        {T::Rescue, S::Win, {"win*"}, "Idle", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.type)) + "/" +
                     std::to_string(static_cast<int>(c.state)));
        // Puts effect, track, animator state and speed back, so that a row cannot pass on what the
        // row before it left. The reset track is itself "idle*", so rows expecting that also hold
        // if the call leaves the track alone.
        captain->fixFx->SetActive(false);
        skeleton->state().SetAnimation(0, "idle", true);
        animator->Play("Idle");
        animator->speed = 1;
        // A plane's win follows its crash, so the animator starts in Crash here. It must stay in
        // that state and merely slow down to 0.4.
        if (c.type == T::PlaneEmergency && c.state == S::Win) animator->Play("Crash");
        captain->SetAnimation(c.state, c.type);
        EXPECT_EQ(Track(), c.track);
        EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, c.animatorState);
        EXPECT_EQ(captain->fixFx->activeSelf(), c.fix);
        EXPECT_FLOAT_EQ(animator->speed, c.type == T::PlaneEmergency && c.state == S::Win ? 0.4f : 1);
    }
    // A type outside the four stories throws instead of falling back to one of them.
    EXPECT_THROW(captain->SetAnimation(S::Idle, static_cast<MiniGameType>(4)), std::out_of_range);
}

// The captain's orders count from the game's own canvas: over the board, under the game's windows
// and guide, and under the main game's canvas with its messages and pages.
TEST_F(CaptainTest, SortOrderAndMaskSwitchTheCaptainsCanvasAndFigure) {
    auto* canvas = captain->gameObject().GetComponent<engine::Canvas>();
    auto* figure = captain->gameObject().GetComponent<engine::Graphic>();
    // The number set is relative: SortOrder gives 960 back, while the canvas itself gets the game
    // canvas's order plus 960. For the sum to stay below 0, the game canvas must lie below -960.
    captain->SetSortOrder(960);
    EXPECT_TRUE(canvas->overrideSorting);
    EXPECT_EQ(captain->SortOrder(), 960);
    // Asked from the parent, because the captain carries a canvas itself.
    engine::Canvas* game = engine::Canvas::RootOf(*captain->gameObject().parent());
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(canvas->sortingOrder, game->sortingOrder + 960);
    EXPECT_LT(canvas->sortingOrder, 0) << "under the main game's canvas";
    engine::GameObject* popup = ButtonHandle::ins->ExtraTimePopup.get();
    engine::GameObject* screen = engine::GameObject::Find("MiniGame/MiniGameCanvas");
    ASSERT_NE(screen, nullptr);
    engine::GameObject* guide = screen->FindChild("Tutorial");
    ASSERT_NE(guide, nullptr);
    popup->SetActive(true);
    guide->SetActive(true);
    // Taken after the popup and the guide have been switched on. A later place in this list is
    // read as being drawn on top.
    const std::vector<engine::Canvas*> sorted = engine::Canvas::SortedCanvases();
    auto place = [&sorted](const engine::GameObject* object) {
        for (size_t i = 0; i < sorted.size(); ++i)
            if (&sorted[i]->gameObject() == object) return static_cast<int>(i);
        return -1;
    };
    // An object missing from the list has place -1, which would pass as lying under everything, so
    // the captain is checked to be in it first.
    EXPECT_GE(place(&captain->gameObject()), 0);
    EXPECT_LT(place(&captain->gameObject()), place(popup)) << "the extra-time popup covers the captain";
    EXPECT_LT(place(&captain->gameObject()), place(guide)) << "so does the guide";
    captain->UseMaskMaterial(true);
    EXPECT_TRUE(figure->maskable);
    captain->UseMaskMaterial(false);
    EXPECT_FALSE(figure->maskable) << "back to the figure's own setting";
}

}  // namespace
