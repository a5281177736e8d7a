/*
 * Generates the sound of a clip from a formula. SampleAt depends only on the clip's fields and the
 * time asked for, so samples can be taken in any order and repeat exactly.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {
namespace {
constexpr double kTwoPi = 6.283185307179586;
constexpr double kFadeSeconds = 0.005;

// A repeatable pseudo-random value per sample index, so noise needs no state.
float HashNoise(int64_t index) {
    uint64_t x = static_cast<uint64_t>(index) * 0x9E3779B97F4A7C15ull;
    x ^= x >> 31;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 29;
    // The low 16 bits map 0 to -1 and 65535 to 1.
    return static_cast<float>(x & 0xFFFF) / 32767.5f - 1.f;
}
}  // namespace

AudioClip::AudioClip(std::string name, float lengthSeconds, float frequencyHz, Waveform waveform)
    : name_(std::move(name)),
      length_(std::max(0.f, lengthSeconds)),
      frequency_(std::max(0.f, frequencyHz)),
      waveform_(waveform) {}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, float lengthSeconds, float frequencyHz,
                                             Waveform waveform) {
    return std::make_shared<AudioClip>(std::move(name), lengthSeconds, frequencyHz, waveform);
}

float AudioClip::SampleAt(double seconds) const {
    if (seconds < 0 || seconds > length_) return 0;
    double phase = seconds * frequency_;
    double frac = phase - std::floor(phase);
    float value = 0;
    switch (waveform_) {
        case Waveform::Sine:
            value = static_cast<float>(std::sin(kTwoPi * phase));
            break;
        case Waveform::Square:
            value = frac < 0.5 ? 1.f : -1.f;
            break;
        case Waveform::Triangle:
            // Rises from -1 to 1 over the first half of the cycle and falls back over the second;
            // both formulas give 1 at 0.5.
            value = static_cast<float>(frac < 0.5 ? 4 * frac - 1 : 3 - 4 * frac);
            break;
        case Waveform::Sawtooth:
            value = static_cast<float>(2 * frac - 1);
            break;
        case Waveform::Noise:
            // Noise steps 44100 times per second and ignores the frequency.
            value = HashNoise(static_cast<int64_t>(seconds * 44100));
            break;
    }
    // The smallest factor wins: 0.001 seconds from either end gives 0.2. A clip shorter than 0.01
    // seconds never reaches full level; one of 0.004 peaks at 0.4.
    double fade = std::min({1.0, seconds / kFadeSeconds, (length_ - seconds) / kFadeSeconds});
    return value * static_cast<float>(fade);
}

}  // namespace engine
