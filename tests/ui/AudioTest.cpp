/*
 * Checks that the music and effect switches decide what reaches the audio device. The fixture
 * installs a NullAudioDevice, whose list of played clip names the tests compare, and wires a
 * SoundManager, a music source and three effect controllers. The switches are static, so each test
 * depends on the fresh TestWorld for its starting state.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioDevice.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/UplayerPrefs.h"
#include "support/TestWorld.h"
#include "ui/ClickSoundFxController.h"
#include "ui/LevelUpSoundFxController.h"
#include "ui/ShopingSoundFxController.h"
#include "ui/SoundManager.h"

namespace {

class AudioTest : public ::testing::Test {
  protected:
    test::TestWorld world;
    std::shared_ptr<engine::NullAudioDevice> device = std::make_shared<engine::NullAudioDevice>();
    SoundManager* sound = nullptr;
    engine::AudioSource* music = nullptr;

    void SetUp() override {
        engine::AudioDevice::Install(device);
        world.Object("Prefs")->AddComponent<UplayerPrefs>();
        sound = world.Object("Sound")->AddComponent<SoundManager>();
        music = world.Object("Music")->AddComponent<engine::AudioSource>();
        // With play-on-awake off, the playback the tests observe comes from the calls they make.
        music->playOnAwake = false;
        sound->backgroundMusicSource = music;
        // Index 0 is "normal" and index 1 "booster", the names the index test looks for.
        sound->backgroundMusicArray = {engine::AudioClip::Create("normal", 30, 220),
                                       engine::AudioClip::Create("booster", 30, 330)};
        Effect<ClickSoundFxController>("Click")->clickFx = engine::AudioClip::Create("click", 0.1f);
        Effect<ShopingSoundFxController>("Shop")->shopingFx = engine::AudioClip::Create("purchase", 0.3f);
        Effect<LevelUpSoundFxController>("LevelUp")->shopingFx = engine::AudioClip::Create("levelup", 0.5f);
    }
    void TearDown() override { engine::AudioDevice::Install(nullptr); }

    template <class T>
    T* Effect(const std::string& name) {
        // The source is added before the controller, so it is already on the object when the
        // controller is created.
        engine::GameObject* object = world.Object(name);
        object->AddComponent<engine::AudioSource>()->playOnAwake = false;
        return object->AddComponent<T>();
    }

    void PlayAllEffects() {
        ClickSoundFxController::ins->playSoundFx();
        ShopingSoundFxController::ins->playSoundFx();
        LevelUpSoundFxController::ins->playSoundFx();
    }

    // The fallback of -1 is neither 0 nor 1, so a switch that was never stored cannot pass for
    // either state.
    static int Stored(ENUM_prefsKeys key) { return UplayerPrefs::GetInt(ToString(key), -1); }
};

TEST_F(AudioTest, EffectsAreSilentUntilTheSavedStateIsLoadedAndFirstRunTurnsBothOn) {
    EXPECT_FALSE(SoundManager::GetSoundState());
    EXPECT_TRUE(SoundManager::GetMusicState());
    PlayAllEffects();
    EXPECT_TRUE(device->Played().empty());

    sound->LoadSoundState();
    EXPECT_TRUE(SoundManager::GetSoundState());
    EXPECT_TRUE(SoundManager::GetMusicState());
    PlayAllEffects();
    // The list holds exactly one round in call order, which shows that the round before loading
    // was dropped and not queued.
    EXPECT_EQ(device->Played(), (std::vector<std::string>{"click", "purchase", "levelup"}));
}

TEST_F(AudioTest, SwitchesAreStoredAsOneAndZeroAndLoadBack) {
    struct Case {
        bool music, effects;
    };
    // The mixed cases would reveal the two switches being swapped. The last case leaves both
    // stored as 1, which the check after the loop relies on.
    for (const Case c : {Case{false, true}, Case{true, false}, Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(std::to_string(c.music) + std::to_string(c.effects));
        sound->SetMusicState(c.music, true);
        sound->SetSoundState(c.effects, true);
        EXPECT_EQ(Stored(ENUM_prefsKeys::MusicState), c.music ? 1 : 0);
        EXPECT_EQ(Stored(ENUM_prefsKeys::SoundState), c.effects ? 1 : 0);
        // Flips both values in memory, so the expected ones can only come back from the stored
        // preferences.
        SoundManager::muteMusic = !SoundManager::muteMusic;
        SoundManager::muteSoundFx = !SoundManager::muteSoundFx;
        sound->LoadSoundState();
        EXPECT_EQ(SoundManager::GetMusicState(), c.music);
        EXPECT_EQ(SoundManager::GetSoundState(), c.effects);
    }
    sound->SetSoundState(false, false);  // without saving the stored switch stays
    EXPECT_EQ(Stored(ENUM_prefsKeys::SoundState), 1);
}

TEST_F(AudioTest, EffectsOffSilenceEveryOneShot) {
    sound->SetSoundState(false, true);
    PlayAllEffects();
    EXPECT_TRUE(device->Played().empty());
}

TEST_F(AudioTest, MusicPlaysByIndexOnlyWhileOn) {
    sound->LoadSoundState();
    sound->PlayMusicByIndex(1);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(music->clip->name(), "booster");

    sound->SetMusicState(false, true);
    sound->MuteMusic();
    EXPECT_FALSE(music->isPlaying());
    sound->PlayMusicByIndex(0);  // off: the clip and its playback stay as they were
    EXPECT_EQ(music->clip->name(), "booster");
    EXPECT_FALSE(music->isPlaying());

    // With music on again the same index 0 is accepted, so it was the switch and not the index
    // that held it back above.
    sound->SetMusicState(true, true);
    sound->PlayMusicByIndex(0);
    EXPECT_EQ(music->clip->name(), "normal");
    EXPECT_TRUE(music->isPlaying());
    // The array has two tracks, so 7 is out of range.
    sound->PlayMusicByIndex(7);  // no such track: logged, nothing changes
    EXPECT_EQ(music->clip->name(), "normal");
}

}  // namespace
