#pragma once

#include <memory>
#include <string>

namespace engine {

enum class Waveform { Sine, Square, Triangle, Sawtooth, Noise };

// A sound asset. There are no recordings: a clip is a generated tone of its frequency and
// waveform, so a device with speakers can still play something recognisable.
class AudioClip {
  public:
    static std::shared_ptr<AudioClip> Create(std::string name, float lengthSeconds, float frequencyHz = 440,
                                             Waveform waveform = Waveform::Sine);

    const std::string& name() const { return name_; }
    float length() const { return length_; }
    float frequency() const { return frequency_; }
    Waveform waveform() const { return waveform_; }
    // The tone at `seconds` into the clip, in [-1, 1]; short fades at both ends avoid clicks.
    float SampleAt(double seconds) const;

    AudioClip(std::string name, float lengthSeconds, float frequencyHz, Waveform waveform);

  private:
    std::string name_;
    float length_;
    float frequency_;
    Waveform waveform_;
};

}  // namespace engine
