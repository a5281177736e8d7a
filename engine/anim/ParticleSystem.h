#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <vector>

#include "engine/anim/Gradient.h"
#include "engine/world/Renderer.h"

namespace engine {

// One live particle, in world space, for a renderer to draw.
struct Particle {
    Vector3 position;
    Vector3 velocity;
    float age = 0;
    float lifetime = 1;
    // The least age at which it is spent.
    float spentAt = 1;
    float size = 1;
    Color color;
};

struct ParticleBurst {
    float time = 0;
    int count = 1;
    // How many times the burst repeats within one cycle of the system, repeatInterval apart.
    int cycles = 1;
    float repeatInterval = 0.01f;
};

// Overrides for particles emitted by hand.
struct ParticleEmitParams {
    std::optional<Color> startColor;
    std::optional<float> startSize;
    std::optional<float> startLifetime;
    std::optional<Vector3> position;
};

enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

// A particle emitter on its object. After startDelay it emits rateOverTime particles a second
// plus its bursts, for `duration` seconds, again and again when looping. Each particle lives
// startLifetime seconds, moving from where it was emitted at startSpeed in a random direction.
// Its draws are cosmetic and use their own random stream, never the game's.
class ParticleSystem : public Renderer {
  public:
    ParticleSystem();
    ~ParticleSystem() override;

    float duration = 5;
    bool looping = true;
    bool playOnAwake = true;
    float startDelay = 0;
    float startLifetime = 5;
    float startSpeed = 5;
    float startSize = 1;
    Color startColor = Color::White();
    // When set, each particle takes its colour from a random point of this gradient.
    std::optional<Gradient> startColorGradient;
    float rateOverTime = 10;
    std::vector<ParticleBurst> bursts;
    int maxParticles = 1000;
    float simulationSpeed = 1;
    bool useUnscaledTime = false;
    // Shifts the sorting depth; lower draws nearer.
    float sortingFudge = 0;

    // `withChildren` applies the call to every particle system below this object as well.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    void Emit(int count);
    void Emit(const ParticleEmitParams& params, int count);
    void Simulate(double seconds);

    // Playing until stopped, or, when not looping, until the cycle is over and its particles died.
    bool isPlaying() const { return playing_; }
    bool isPaused() const { return paused_; }
    bool isEmitting() const { return emitting_; }
    bool isStopped() const { return !playing_ && !paused_ && particles_.empty(); }
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Seconds into the current cycle, after the delay.
    float time() const { return static_cast<float>(cycleTime_); }
    void SetRandomSeed(uint32_t seed) { random_.seed(seed); }

    Rect bounds() const override;
    float SortDepth() const override;

    static void StepAll();

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void LiveChanged() override;

  private:
    template <class F>
    void ForTree(bool withChildren, F&& apply);
    void Age(double seconds);
    void EmitOver(double seconds);
    void EmitBursts(double from, double to);
    void EmitOne(const ParticleEmitParams& params);
    void EndCycle();
    Vector3 RandomDirection();
    // On the pass while alive and with something to step: not paused, and playing or with particles.
    void SyncLive();

    std::vector<Particle> particles_;
    std::mt19937 random_;
    double delayLeft_ = 0;
    double cycleTime_ = 0;
    double rateCarry_ = 0;
    bool playing_ = false;
    bool paused_ = false;
    bool emitting_ = false;
    bool listed_ = false;
    // The last lifetime emitted and the age at which it is spent.
    float spentFor_ = std::numeric_limits<float>::quiet_NaN();
    float spentAt_ = 0;
    // Creation order, which is the order of the pass.
    uint64_t serial_;
};

}  // namespace engine
