/*
 * Checks audio sources against a recording device that makes no sound but keeps a record of plays,
 * stops, pauses, resumes and volume changes with their frames. A scene installs the device, builds
 * one silent source, and turns the records into lines such as "play music@0". Tests start voices,
 * run frames at 60 a second and compare the lines, so both the order and the timing of what
 * reaches the device are fixed. The last test samples generated tones directly, without a scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioDevice.h"
#include "support/TestWorld.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using Kind = engine::NullAudioDevice::Kind;

struct AudioScene {
    test::TestWorld world;
    std::shared_ptr<engine::NullAudioDevice> device = std::make_shared<engine::NullAudioDevice>();
    AudioSource* source = nullptr;
    std::shared_ptr<AudioClip> music = AudioClip::Create("music", 2, 220);
    std::shared_ptr<AudioClip> click = AudioClip::Create("click", 0.1f, 880, engine::Waveform::Square);

    AudioScene() {
        // The device is installed before any source exists, so nothing a source plays can miss the
        // records.
        engine::AudioDevice::Install(device);
        world.runtime().BeginBuild();
        source = engine::GameObject::Create("Sound")->AddComponent<AudioSource>();
        source->playOnAwake = false;
        world.runtime().EndBuild();
    }

    std::vector<std::string> Log() const {
        std::vector<std::string> out;
        for (auto& r : device->records()) {
            // The record's kind is used as the index, so these names have to stand in the order of
            // the Kind values.
            static const char* names[] = {"play", "stop", "pause", "resume", "volume"};
            out.push_back(std::string(names[static_cast<int>(r.kind)]) + " " + r.clip + "@" +
                          std::to_string(r.frame));
        }
        return out;
    }
};

TEST(AudioSource, ClipPlaysToItsEndThenStops) {
    AudioScene s;
    s.source->clip = s.music;
    s.source->Play();
    EXPECT_TRUE(s.source->isPlaying());
    // The clip lasts 2 s, or 120 frames; frame 60 is its middle.
    s.world.Frames(60);
    EXPECT_NEAR(s.source->time(), 1, 1e-6);
    s.world.Frames(60);
    EXPECT_FALSE(s.source->isPlaying());
    EXPECT_EQ(s.Log(), (std::vector<std::string>{"play music@0", "stop music@120"}));
}

TEST(AudioSource, LoopingClipWrapsAndTimeIgnoresTheTimeScale) {
    AudioScene s;
    s.source->clip = s.music;
    s.source->loop = true;
    s.source->Play();
    engine::Time::timeScale = 0;
    // 150 frames are 2.5 s; less one full pass of the 2 s clip, the position is 0.5 s. A position
    // following game time would stay at 0 here.
    s.world.Frames(150);
    EXPECT_TRUE(s.source->isPlaying());
    EXPECT_NEAR(s.source->time(), 0.5, 1e-6);
    EXPECT_TRUE(s.device->records().back().loop);
}

TEST(AudioSource, OneShotsOverlapAndCarryTheirVolume) {
    AudioScene s;
    s.source->volume = 0.5f;
    engine::AudioListener::volume = 0.8f;
    s.source->PlayOneShot(s.click, 0.5f);
    s.source->PlayOneShot(s.click);
    EXPECT_EQ(s.source->oneShotCount(), 2u);
    // One-shots play beside the source's own clip, so they neither make the source count as
    // playing nor set its clip.
    EXPECT_FALSE(s.source->isPlaying());
    ASSERT_EQ(s.device->PlayCount("click"), 2);
    // The volumes multiply: source 0.5 * listener 0.8 * one-shot 0.5 = 0.2. The second one-shot
    // gives no volume of its own and gets 0.5 * 0.8 = 0.4.
    EXPECT_FLOAT_EQ(s.device->records()[0].volume, 0.2f);
    EXPECT_FLOAT_EQ(s.device->records()[1].volume, 0.4f);
    s.world.Frames(6);
    EXPECT_EQ(s.source->oneShotCount(), 0u);
    EXPECT_EQ(s.source->clip, nullptr);
}

TEST(AudioSource, MuteAndVolumeChangesReachTheDevice) {
    AudioScene s;
    s.source->clip = s.music;
    s.source->Play();
    s.source->mute = true;
    // Changes to the fields reach the device when a frame runs, so the mute needs a frame of its
    // own to be recorded as 0. The two later frames add a single entry, as a volume is sent when
    // it changes and not on each frame.
    s.world.Frames(1);
    s.source->mute = false;
    s.source->volume = 0.25f;
    s.world.Frames(2);
    std::vector<float> volumes;
    for (auto& r : s.device->records())
        if (r.kind == Kind::Volume) volumes.push_back(r.volume);
    EXPECT_EQ(volumes, (std::vector<float>{0, 0.25f}));
}

TEST(AudioSource, PauseHoldsTimeAndStopOrDisableEndEverything) {
    AudioScene s;
    s.source->clip = s.music;
    s.source->Play();
    s.world.Frames(30);
    s.source->Pause();
    s.world.Frames(30);
    // The clip was paused at frame 30, and the 30 frames since have not moved it on.
    EXPECT_NEAR(s.source->time(), 0.5, 1e-6);
    EXPECT_FALSE(s.source->isPlaying());
    s.source->UnPause();
    s.source->PlayOneShot(s.click);
    // Disabling ends the clip's voice first and then the one-shot, both on the same frame and
    // without waiting for the next one.
    s.source->SetEnabled(false);
    EXPECT_FALSE(s.source->isPlaying());
    EXPECT_EQ(s.source->oneShotCount(), 0u);
    EXPECT_EQ(s.Log(), (std::vector<std::string>{"play music@0", "pause music@30", "resume music@60",
                                                 "play click@60", "stop music@60", "stop click@60"}));
}

TEST(AudioSource, PlayOnAwakePlaysWhenEnabledAndNothingWithoutAClip) {
    AudioScene s;
    s.source->Play();
    EXPECT_TRUE(s.device->records().empty());
    auto* other = engine::GameObject::Create("Music");
    // The object is made inactive before the component is added, so that the clip is already in
    // place when activation enables the source and lets it play.
    other->SetActive(false);
    auto* music = other->AddComponent<AudioSource>();
    music->clip = s.music;
    other->SetActive(true);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(s.device->Played(), (std::vector<std::string>{"music"}));
}

// The frame follows only the sources with a voice; whatever a source did before, one that has a
// voice again is followed again, and sources are followed in the order they were made.
TEST(AudioSource, EverySourceWithAVoiceIsFollowedInTheOrderMade) {
    // A case drives the sources a, b and c, in that order of creation, and lists the full log it
    // expects. Their clips last 2 s, so a run of 130 frames goes 10 past an end.
    struct Case {
        const char* name;
        std::function<void(AudioScene&, std::vector<AudioSource*>&)> run;
        std::vector<std::string> log;
    };
    const std::vector<Case> cases = {
        {"played again after it ended",
         [](AudioScene& s, auto& src) {
             src[0]->Play();
             s.world.Frames(130);
             src[0]->Play();
             s.world.Frames(130);
         },
         {"play a@0", "stop a@120", "play a@130", "stop a@250"}},
        {"a one-shot ends, then the clip plays",
         [](AudioScene& s, auto& src) {
             src[1]->PlayOneShot(s.click);
             // The click ends at frame 6, leaving the source without a voice until frame 10; the
             // clip's stop at 130 shows that it is followed again.
             s.world.Frames(10);
             src[1]->Play();
             s.world.Frames(130);
         },
         {"play click@0", "stop click@6", "play b@10", "stop b@130"}},
        {"stopped and played again",
         [](AudioScene& s, auto& src) {
             src[0]->Play();
             s.world.Frames(10);
             // Stop and Play fall between the same two frames. The new voice starts from the
             // beginning, so its end is at 10 + 120 = 130 and not at 120.
             src[0]->Stop();
             src[0]->Play();
             s.world.Frames(130);
         },
         {"play a@0", "stop a@10", "play a@10", "stop a@130"}},
        {"played on an inactive object",
         [](AudioScene& s, auto& src) {
             // An inactive object does not keep its source from playing, and the clip still has to
             // be stopped at its end.
             src[2]->gameObject().SetActive(false);
             src[2]->Play();
             s.world.Frames(130);
         },
         {"play c@0", "stop c@120"}},
        {"started later-made first, they end in the order made",
         [](AudioScene& s, auto& src) {
             src[2]->Play();
             src[1]->Play();
             src[0]->Play();
             s.world.Frames(130);
         },
         {"play c@0", "play b@0", "play a@0", "stop a@120", "stop b@120", "stop c@120"}},
        {"a paused clip still takes volume changes",
         [](AudioScene& s, auto& src) {
             src[1]->Play();
             src[1]->Pause();
             src[1]->volume = 0.5f;
             s.world.Frames(1);
         },
         {"play b@0", "pause b@0", "volume b@1"}},
        {"destroyed while playing",
         [](AudioScene& s, auto& src) {
             src[0]->Play();
             src[1]->Play();
             s.world.Frames(10);
             // The destroy comes between frames and stops the voice at once, at frame 10; the
             // other source must still be followed to its end at 120.
             engine::GameObject::Destroy(&src[0]->gameObject());
             s.world.Frames(130);
         },
         {"play a@0", "play b@0", "stop a@10", "stop b@120"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh scene for each case starts the frame count and the records from nothing.
        AudioScene s;
        std::vector<AudioSource*> sources;
        s.world.runtime().BeginBuild();
        for (const char* name : {"a", "b", "c"}) {
            auto* source = engine::GameObject::Create(name)->AddComponent<AudioSource>();
            source->playOnAwake = false;
            source->clip = AudioClip::Create(name, 2, 220);
            sources.push_back(source);
        }
        s.world.runtime().EndBuild();
        c.run(s, sources);
        EXPECT_EQ(s.Log(), c.log);
    }
}

TEST(AudioClip, TonesFollowTheirWaveformWithinTheClip) {
    auto sine = AudioClip::Create("a", 1, 10);
    // At 10 Hz a period is 0.1 s: 0.025 is a quarter of it, the sine's top, and 0.075 three
    // quarters, its bottom. At 1.5 the 1 s clip is over, which gives silence.
    EXPECT_NEAR(sine->SampleAt(0.025), 1, 1e-4);
    EXPECT_NEAR(sine->SampleAt(0.075), -1, 1e-4);
    EXPECT_EQ(sine->SampleAt(0), 0);
    EXPECT_EQ(sine->SampleAt(1.5), 0);
    auto square = AudioClip::Create("b", 1, 10, engine::Waveform::Square);
    EXPECT_EQ(square->SampleAt(0.02), 1);
    EXPECT_EQ(square->SampleAt(0.07), -1);
    auto noise = AudioClip::Create("c", 1, 0, engine::Waveform::Noise);
    // Noise depends on the time asked for, so sampling the same moment twice gives the same value.
    EXPECT_EQ(noise->SampleAt(0.3), noise->SampleAt(0.3));
    EXPECT_LE(std::abs(noise->SampleAt(0.3)), 1);
}

}  // namespace
