/*
 * Checks how clips are rendered to samples, and then how the device maps the game's voice numbers
 * to SDL_mixer channels. The rendering test needs no sound output; the others open a device on
 * SDL's dummy driver and ask SDL_mixer itself what each channel is doing. They play looping clips,
 * so a voice lasts until something stops it.
 */
#include "app/frontend/MixerAudioDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "app/frontend/SdlSession.h"
#include "engine/audio/AudioClip.h"

namespace frontend {
namespace {

using engine::AudioClip;

// Samples are interleaved: frame i has its left value at 2 * i and its right value at 2 * i + 1.
TEST(MixerAudioDeviceRender, TonesBecomeSixteenBitStereoFromTheGivenTime) {
    auto clip = AudioClip::Create("beep", 1, 440);
    auto samples = MixerAudioDevice::Render(*clip, 0, 44100);
    ASSERT_EQ(samples.size(), 2u * 44100);
    for (int i : {0, 25, 1000, 30000}) {
        int expected = static_cast<int>(std::lround(clip->SampleAt(i / 44100.0) * 32767));
        EXPECT_EQ(samples[2 * i], expected);
        EXPECT_EQ(samples[2 * i + 1], expected);
    }
    // Without this a silent clip would pass, as zero equals zero in the loop above.
    EXPECT_NE(samples[2 * 1000], 0);
    auto tail = MixerAudioDevice::Render(*clip, 0.5, 44100);
    ASSERT_EQ(tail.size(), 2u * 22050);
    // Half a second is frame 22050, so index 2000 of the tail is index 44100 + 2000 of the full
    // rendering.
    EXPECT_EQ(tail[2000], samples[2 * 22050 + 2000]);
    EXPECT_TRUE(MixerAudioDevice::Render(*clip, 2, 44100).empty());
    // A clip longer than the cap is cut there rather than filling memory.
    auto endless = AudioClip::Create("drone", 100000, 110);
    // The low rate of 1000 keeps even the capped buffer small.
    EXPECT_EQ(MixerAudioDevice::Render(*endless, 0, 1000).size(),
              static_cast<size_t>(2 * 1000 * MixerAudioDevice::kMaxSeconds));
}

// The mixer on SDL's dummy sound output.
class MixerAudioDeviceTest : public testing::Test {
  protected:
    // The driver must be chosen before the session starts SDL's audio.
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        session = std::make_unique<SdlSession>(SDL_INIT_AUDIO);
        ASSERT_TRUE(session->ok()) << session->error();
        std::string error;
        device = MixerAudioDevice::Open(error);
        ASSERT_TRUE(device) << error;
    }
    // The device goes first, while the audio it plays on is still up.
    void TearDown() override {
        device.reset();
        session.reset();
        unsetenv("SDL_AUDIODRIVER");
    }
    std::unique_ptr<SdlSession> session;
    std::shared_ptr<MixerAudioDevice> device;
    std::shared_ptr<AudioClip> hum = AudioClip::Create("hum", 2, 220);
};

TEST_F(MixerAudioDeviceTest, VoicesPlayPauseChangeVolumeAndStop) {
    device->Play(1, *hum, 0.5f, true, 0);
    int channel = device->ChannelOf(1);
    ASSERT_GE(channel, 0);
    EXPECT_TRUE(Mix_Playing(channel));
    // A volume of -1 only asks. SDL_mixer counts to 128, so 0.5 is 64 and 0.25 is 32.
    EXPECT_EQ(Mix_Volume(channel, -1), 64);
    device->SetVolume(1, 0.25f);
    EXPECT_EQ(Mix_Volume(channel, -1), 32);
    device->Pause(1);
    EXPECT_TRUE(Mix_Paused(channel));
    device->Resume(1);
    EXPECT_FALSE(Mix_Paused(channel));
    device->Stop(1);
    EXPECT_EQ(device->ChannelOf(1), -1);
    EXPECT_FALSE(Mix_Playing(channel));
    // Requests for voices the device does not know are ignored.
    device->Stop(99);
    device->Pause(99);
    device->SetVolume(99, 1);
}

TEST_F(MixerAudioDeviceTest, AVoiceThatEndedLetsGoOfItsChannel) {
    device->Play(2, *hum, 1, true, 0);
    int channel = device->ChannelOf(2);
    // Voice 3 now gets the freed channel. Voice 2 must forget it, or Stop(2) would silence voice
    // 3.
    Mix_HaltChannel(channel);  // as when a clip reaches its end
    device->Play(3, *hum, 1, true, 0);
    ASSERT_EQ(device->ChannelOf(3), channel);
    EXPECT_EQ(device->ChannelOf(2), -1);
    device->Stop(2);
    EXPECT_TRUE(Mix_Playing(channel));
}

TEST_F(MixerAudioDeviceTest, SuspendHoldsEverythingButKeepsTheGamesOwnPauses) {
    device->Play(1, *hum, 1, true, 0);
    device->Play(2, *hum, 1, true, 0);
    device->Pause(2);
    device->Suspend();
    EXPECT_TRUE(Mix_Paused(device->ChannelOf(1)));
    // A voice started while suspended has a channel but is held until Unsuspend, which leaves
    // voice 2 paused because the game paused it.
    device->Play(3, *hum, 1, true, 0);
    EXPECT_TRUE(Mix_Paused(device->ChannelOf(3)));
    device->Unsuspend();
    EXPECT_FALSE(Mix_Paused(device->ChannelOf(1)));
    EXPECT_TRUE(Mix_Paused(device->ChannelOf(2)));
    EXPECT_FALSE(Mix_Paused(device->ChannelOf(3)));
}

TEST_F(MixerAudioDeviceTest, ManyVoicesGetMoreChannels) {
    // SDL_mixer starts with 8 channels, so 40 voices at once need more to be allocated.
    for (uint64_t voice = 1; voice <= 40; ++voice) device->Play(voice, *hum, 1, true, 0);
    for (uint64_t voice = 1; voice <= 40; ++voice) EXPECT_GE(device->ChannelOf(voice), 0) << voice;
}

}  // namespace
}  // namespace frontend
