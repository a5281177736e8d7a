#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/StateDump.h"

namespace engine {
class AudioSource;
}

// The music and sound-effect switches, kept in the preferences, and the background music.
class SoundManager : public engine::Component, public engine::StateSource {
  public:
    static inline SoundManager* ins = nullptr;
    static inline bool muteMusic = false;
    // Effects stay silent until the saved state is loaded.
    static inline bool muteSoundFx = true;

    // [0] the normal music, [1] the music while the speed booster runs.
    std::vector<std::shared_ptr<engine::AudioClip>> backgroundMusicArray;
    engine::Ref<engine::AudioSource> backgroundMusicSource;

    static bool GetSoundState() { return !muteSoundFx; }
    static bool GetMusicState() { return !muteMusic; }
    void SetSoundState(bool state, bool doSave);
    void SetMusicState(bool state, bool doSave);
    void SaveSoundState();
    void SaveMusicState();
    // A missing key leaves its switch on.
    void LoadSoundState();
    void PlayMusicByIndex(int index);
    void MuteMusic();
    // The purchase and click effects, for callers that hold the manager rather than the players.
    void PlayBuySound();
    void PlayClickSound();

    std::string StateName() const override { return "SoundManager"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void OnDestroy() override;
};
