#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/StateDump.h"

// A clip played at random waits while a level runs; 0 plays means again and again.
struct RandomClip {
    std::shared_ptr<engine::AudioClip> audioClip;
    float volume = 1;
    engine::Vector2 minMaxWait{1, 1};
    int playTimes = 0;
};

struct AudioVolumeClip {
    std::shared_ptr<engine::AudioClip> audioClip;
    float volume = 1;
};

// The rescue game's music and effects, obeying the main game's music and sound switches, and the
// random ambient sounds of a running level.
class SoundPlayer : public engine::Component, public engine::StateSource {
  public:
    static inline SoundPlayer* instance = nullptr;

    engine::Ref<engine::AudioSource> musicAudioSource;
    engine::Ref<engine::AudioSource> sfxAudioSource;
    engine::Ref<engine::AudioSource> alertAudioSource;
    // The engine and the water sound share it: either replaces or stops the other.
    engine::Ref<engine::AudioSource> planeAudioSource;
    std::shared_ptr<engine::AudioClip> mergeClip, boxClip, boxExplodeClip, useToolClip, gameOverClip, winClip;
    AudioVolumeClip alertVolumeClip, planeVolumeClip, waterSplashVolumeClip, parachuteOpenVolumeClip;
    std::vector<RandomClip> planeEmergencyRandomClips;
    std::vector<RandomClip> parachuteRandomClips;

    // With music off, nothing at all; `stop` stops it, else it starts unless already playing.
    void PlayBackgroundMusic(bool stop);
    void PlayMergeClip();
    void PlayBoxClip();
    void PlayBoxExplodeClip();
    void PlayUseToolClip();
    void PlayGameOverClip();
    void PlayWinClip();
    // With sound off or no clip, not even a stop.
    void PlayAlertClip(bool active);
    void PlayPlaneClip(bool active);
    void PlayWaterSplashClip(bool active);
    void PlayPlaneEmergencyRandomClips();
    void PlayParachuteRandomClips();
    void PlayOpenParachuteClip();
    static bool MainProjectMuteMusicState();
    static bool MainProjectMuteSoundState();

    // One-shots and random plays so far, by clip name, for the state dump.
    const std::vector<std::string>& Played() const { return played_; }

    std::string StateName() const override { return "SoundPlayer"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void OneShot(const std::shared_ptr<engine::AudioClip>& clip, float volume = 1);
    void Loop(const engine::Ref<engine::AudioSource>& source, const AudioVolumeClip& clip, bool active);
    engine::Routine PlayRandomClip(RandomClip clip);

    std::vector<std::string> played_;
};
