#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

// Plays clips from its object through the installed audio device. Time runs in real seconds,
// unaffected by the time scale. Disabling the source stops it; enabling it plays its clip when
// playOnAwake is set.
class AudioSource : public Component {
  public:
    AudioSource();
    ~AudioSource() override;

    std::shared_ptr<AudioClip> clip;
    float volume = 1;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;

    // Starts the clip from the beginning; nothing without a clip.
    void Play();
    // Stops the clip and every one-shot.
    void Stop();
    void Pause();
    void UnPause();
    // Plays a clip once over whatever is playing, at volume * volumeScale; does not touch `clip`.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1);

    // The clip (not a one-shot) is playing and not paused.
    bool isPlaying() const { return main_.has_value() && !paused_; }
    bool isPaused() const { return paused_; }
    // Seconds into the clip.
    double time() const { return main_ ? main_->time : 0; }
    size_t oneShotCount() const { return oneShots_.size(); }

    static void StepAll();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    struct Voice {
        uint64_t id;
        std::shared_ptr<AudioClip> clip;
        double time;
        float scale;
        bool loop;
        float sentVolume;
    };

    Voice NewVoice(const std::shared_ptr<AudioClip>& what, float scale, bool looping);
    float VolumeOf(const Voice& voice) const;
    // Moves the voice on; false once a voice that does not loop has ended.
    bool Advance(Voice& voice, double seconds);
    void SyncVolume(Voice& voice);
    void Step(double seconds);
    // On the pass while it has a voice to follow.
    void SyncSounding();

    std::optional<Voice> main_;
    std::vector<Voice> oneShots_;
    bool paused_ = false;
    bool sounding_ = false;
    // Creation order, which is the order of the pass.
    uint64_t serial_;
};

}  // namespace engine
