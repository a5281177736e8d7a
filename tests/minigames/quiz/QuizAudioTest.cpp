/*
 * Checks how the quiz's AudioManager sets volumes and switches clips, and where AnimationManager
 * scrolls to centre a button. The audio tests run on a null device, and Make builds a manager with
 * two child sources under chosen mute settings. Those settings are static members of SoundManager,
 * so they are set before the manager wakes and put back after each test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioDevice.h"
#include "minigames/quiz/AnimationManager.h"
#include "minigames/quiz/AudioManager.h"
#include "support/TestWorld.h"
#include "ui/SoundManager.h"

namespace {

class QuizAudioTest : public ::testing::Test {
  protected:
    test::TestWorld world;
    std::shared_ptr<engine::AudioClip> menu = engine::AudioClip::Create("menu", 4);
    std::shared_ptr<engine::AudioClip> story = engine::AudioClip::Create("story", 4);

    void SetUp() override { engine::AudioDevice::Install(std::make_shared<engine::NullAudioDevice>()); }
    void TearDown() override {
        engine::AudioDevice::Install(nullptr);
        SoundManager::muteMusic = false;
        SoundManager::muteSoundFx = true;
    }

    // The object is inactive while its parts are assembled, so the sources, the menu clip and the
    // volumes are in place when activation starts the manager. Activated earlier, it would start
    // without them.
    AudioManager* Make(bool muteMusic, bool muteFx) {
        SoundManager::muteMusic = muteMusic;
        SoundManager::muteSoundFx = muteFx;
        engine::GameObject* object = world.Object("Audio");
        object->SetActive(false);
        auto* audio = object->AddComponent<AudioManager>();
        audio->musicSource = world.Object("Music", object)->AddComponent<engine::AudioSource>();
        audio->sfxSource = world.Object("Sfx", object)->AddComponent<engine::AudioSource>();
        audio->musicSource->clip = menu;
        audio->musicVolume = 0.4f;
        audio->sfxVolume = 0.9f;
        object->SetActive(true);
        return audio;
    }
};

// Muting sets the volume to 0 but does not stop playback, so the music source keeps playing and
// still takes a new clip.
TEST_F(QuizAudioTest, TheMainGameSettingsAtCreationSilenceTheSourcesThatStillSwitchClips) {
    AudioManager* audio = Make(true, false);
    EXPECT_FLOAT_EQ(audio->musicSource->volume, 0);
    EXPECT_FLOAT_EQ(audio->sfxSource->volume, 0.9f);
    EXPECT_TRUE(audio->musicSource->isPlaying());
    EXPECT_TRUE(audio->musicSource->loop);
    audio->PlayMusic(story);
    EXPECT_EQ(audio->musicSource->clip, story);
    EXPECT_TRUE(audio->musicSource->isPlaying());
    SoundManager::muteMusic = false;
    EXPECT_FLOAT_EQ(audio->musicSource->volume, 0) << "a later setting does not reach the quiz";
}

TEST_F(QuizAudioTest, TheSameClipIsNotRestartedAndMissingClipsAreIgnored) {
    AudioManager* audio = Make(false, true);
    EXPECT_FLOAT_EQ(audio->musicSource->volume, 0.4f);
    EXPECT_FLOAT_EQ(audio->sfxSource->volume, 0) << "effects muted";
    world.Advance(1);
    const double before = audio->musicSource->time();
    // Makes sure that the clock has moved; otherwise the later comparison could not tell a
    // restart, which falls back to 0, from a clip that plays on.
    ASSERT_GT(before, 0.5);
    audio->PlayMusic(menu);
    audio->PlayMusic(nullptr);
    EXPECT_EQ(audio->musicSource->clip, menu);
    EXPECT_GE(audio->musicSource->time(), before);
    audio->PlaySFX(nullptr);
    EXPECT_EQ(audio->sfxSource->oneShotCount(), 0u);
    audio->PlaySFX(story);
    audio->PlaySFX(story);
    EXPECT_EQ(audio->sfxSource->oneShotCount(), 2u) << "effects overlap";
}

TEST_F(QuizAudioTest, VolumeSettersClampAndApplyAtOnce) {
    // Both mutes are off, so a volume of 0 in the loop can only come from clamping -0.3.
    AudioManager* audio = Make(false, false);
    for (auto [asked, kept] : {std::pair{1.7f, 1.f}, {-0.3f, 0.f}, {0.25f, 0.25f}}) {
        audio->SetMusicVolume(asked);
        audio->SetSFXVolume(asked);
        EXPECT_FLOAT_EQ(audio->musicVolume, kept);
        EXPECT_FLOAT_EQ(audio->musicSource->volume, kept);
        EXPECT_FLOAT_EQ(audio->sfxSource->volume, kept);
    }
}

TEST(QuizSnapTest, TheSnapTargetCentresTheButtonWithinTheContent) {
    struct Case {
        float y, viewport, content, target;
    };
    // The target is -y less half the viewport, kept between 0 and content minus viewport. For
    // -1200 that is 1200 - 500 = 700; for -2300 it is 1800, cut to 2400 - 1000 = 1400. Content
    // shorter than the viewport leaves no room to scroll and gives 0.
    for (const Case& c : std::initializer_list<Case>{{-150, 1000, 2400, 0},
                                                     {-1200, 1000, 2400, 700},
                                                     {-2300, 1000, 2400, 1400},
                                                     {-300, 1000, 600, 0}})
        EXPECT_FLOAT_EQ(AnimationManager::SnapTarget(c.y, c.viewport, c.content), c.target) << c.y;
}

}  // namespace
