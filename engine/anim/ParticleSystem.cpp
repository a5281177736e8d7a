/*
 * Emits, moves and removes particles for the systems held in one shared live list. StepAll walks
 * the list and gives each system its frame time; Simulate then ages the particles already there
 * and emits new ones along the emission cycle. The playback calls change flags or particles, and
 * SyncLive then puts the system on the list or takes it off to match.
 */
#include "engine/anim/ParticleSystem.h"

#include "engine/anim/AnimMath.h"
#include "engine/anim/LiveList.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/world/WorldSystems.h"

namespace engine {
namespace {
// A rate of 10 a second over 60 steps of 1/60 s must give 10 particles, not 9.
constexpr double kEpsilon = 1e-6;

// Built on first use, so it is ready for whichever system is constructed first.
anim::LiveList<ParticleSystem>& Live() {
    static anim::LiveList<ParticleSystem> live;
    return live;
}
}  // namespace

// The seed is fixed, so systems with equal settings draw the same numbers unless SetRandomSeed
// gives them different streams.
ParticleSystem::ParticleSystem() : random_(0x5eed), serial_(Live().NewOrder()) {
    WorldSystems::EnsureInstalled();
}

ParticleSystem::~ParticleSystem() {
    // The list was handed this pointer, so the entry has to go before the object does.
    if (listed_) Live().Leave(serial_);
}

void ParticleSystem::LiveChanged() {
    SyncLive();
}

void ParticleSystem::SyncLive() {
    // Remaining particles keep a stopped system on the pass until the last one is spent. A paused
    // system is off it, which freezes its particles.
    const bool wanted = isActiveAndEnabled() && !paused_ && (playing_ || emitting_ || !particles_.empty());
    if (wanted == listed_) return;
    listed_ = wanted;
    Live().Set(this, serial_, wanted);
}

void ParticleSystem::StepAll() {
    Live().ForEach([](ParticleSystem& p) {
        if (p.isActiveAndEnabled()) p.Simulate(p.useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime);
    });
}

template <class F>
void ParticleSystem::ForTree(bool withChildren, F&& apply) {
    if (!withChildren) {
        apply(*this);
        return;
    }
    for (ParticleSystem* p : gameObject().GetComponentsInChildren<ParticleSystem>(true)) apply(*p);
}

void ParticleSystem::Play(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& p) {
        // Resuming only lifts the flag, so delay, cycle time and carry go on from where they were.
        // Otherwise a system that is not emitting starts over from its delay, and one already
        // emitting is left alone.
        if (p.paused_) {
            p.paused_ = false;
        } else if (!p.playing_ || !p.emitting_) {
            p.playing_ = p.emitting_ = true;
            p.delayLeft_ = std::max(0.f, p.startDelay);
            p.cycleTime_ = 0;
            p.rateCarry_ = 0;
        }
        p.SyncLive();
    });
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    ForTree(withChildren, [behavior](ParticleSystem& p) {
        // Lifting the pause as well lets particles left in flight go on ageing until they are
        // spent.
        p.playing_ = p.emitting_ = p.paused_ = false;
        if (behavior == ParticleStopBehavior::StopEmittingAndClear) p.particles_.clear();
        p.SyncLive();
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& p) {
        // Pausing an idle system would make the next Play just lift the flag and start nothing.
        if (p.IsAlive()) p.paused_ = true;
        p.SyncLive();
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& p) {
        p.particles_.clear();
        p.SyncLive();
    });
}

void ParticleSystem::Emit(int count) {
    Emit(ParticleEmitParams{}, count);
}

void ParticleSystem::Emit(const ParticleEmitParams& params, int count) {
    for (int i = 0; i < count; ++i) EmitOne(params);
    // Emitting by hand can put a system on the pass that was never played.
    if (count > 0 && !listed_) SyncLive();
}

Vector3 ParticleSystem::RandomDirection() {
    float a = anim::UniformFloat(random_, 0, 6.2831853f);
    return {std::cos(a), std::sin(a), 0};
}

void ParticleSystem::EmitOne(const ParticleEmitParams& params) {
    // At the cap, new particles are dropped; old ones are not replaced.
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    Particle p;
    p.position = params.position.value_or(transform().position());
    p.velocity = RandomDirection() * startSpeed;
    p.lifetime = params.startLifetime.value_or(startLifetime);
    // The spent age is worked out again only when the lifetime changes. spentFor_ begins as NaN,
    // which equals nothing, so the first particle computes it.
    if (!(p.lifetime == spentFor_)) {
        spentFor_ = p.lifetime;
        spentAt_ = anim::Reached(p.lifetime, kEpsilon);
    }
    p.spentAt = spentAt_;
    p.size = params.startSize.value_or(startSize);
    if (params.startColor) {
        p.color = *params.startColor;
    } else if (startColorGradient) {
        p.color = startColorGradient->Evaluate(anim::UniformFloat(random_, 0, 1));
    } else {
        p.color = startColor;
    }
    particles_.push_back(p);
}

// Ages and moves every particle and drops the spent ones, keeping the order: the live ones
// before the first spent one stay where they are.
// Part of Simulate, written apart.
[[gnu::always_inline]] inline void ParticleSystem::Age(double seconds) {
    const float step = static_cast<float>(seconds);
    Particle* p = particles_.data();
    Particle* const end = p + particles_.size();
    for (; p != end; ++p) {
        p->age += step;
        if (p->age >= p->spentAt) break;
        p->position = p->position + p->velocity * step;
    }
    if (p == end) return;
    // From the first spent particle on, survivors are copied down to close the gaps in one pass.
    // With A, spent B, C and D, C lands on B's place, D on C's, and the erase drops the last slot.
    Particle* kept = p;
    for (++p; p != end; ++p) {
        p->age += step;
        if (p->age >= p->spentAt) continue;
        p->position = p->position + p->velocity * step;
        *kept++ = *p;
    }
    particles_.erase(particles_.begin() + (kept - particles_.data()), particles_.end());
}

// Part of Simulate, written apart.
[[gnu::always_inline]] inline void ParticleSystem::EmitOver(double seconds) {
    // What the delay leaves of a step is still used for emitting: with 0.1 s of delay left, a step
    // of 0.25 s emits for 0.15 s.
    if (delayLeft_ > kEpsilon) {
        double used = std::min(delayLeft_, seconds);
        delayLeft_ -= used;
        seconds -= used;
        if (delayLeft_ > kEpsilon) return;
    }
    while (emitting_ && seconds > 0) {
        // Cut at the end of the cycle, so one step can cross into the next. When looping with a
        // duration of 1 and cycleTime_ at 0.8, 0.5 s is split into 0.2 and 0.3.
        double step = duration > 0 ? std::min(seconds, duration - cycleTime_) : seconds;
        double from = cycleTime_;
        cycleTime_ += step;
        seconds -= step;
        if (!bursts.empty()) EmitBursts(from, cycleTime_);
        rateCarry_ += rateOverTime * step;
        // A carry above 0 that stays below one emits nothing and stays as it is.
        if (!(rateCarry_ > 0 && rateCarry_ + kEpsilon < 1)) {
            // The whole part is emitted and the rest waits: a carry of 2.5 emits 2 and keeps 0.5.
            // The epsilon can round a carry just under 1 up to 1, and the max then stops the rest
            // from going negative.
            int count = static_cast<int>(anim::Floor(rateCarry_ + kEpsilon));
            rateCarry_ = std::max(0.0, rateCarry_ - count);
            if (count > 0) Emit(count);
        }
        // Without a positive duration the whole step is one cycle, and emission ends after it even
        // when looping is set.
        if (duration <= 0 || cycleTime_ + kEpsilon >= duration) EndCycle();
        if (step <= 0) break;
    }
}

void ParticleSystem::Simulate(double seconds) {
    if (paused_) return;
    // A negative simulationSpeed counts as 0, so it halts the system rather than running it back.
    seconds *= std::max(0.f, simulationSpeed);
    // Ageing comes before emitting, so a particle made in this step keeps age 0 and its starting
    // position until the next one.
    if (!particles_.empty()) Age(seconds);
    if (emitting_) EmitOver(seconds);
    // playing_ stays true after emission ends while particles are still in flight, and drops here
    // with the last of them.
    if (particles_.empty() && !emitting_) {
        playing_ = false;
        SyncLive();
    }
}

// Bursts fire in the step that reaches their time; one at 0 fires as the cycle begins.
void ParticleSystem::EmitBursts(double from, double to) {
    for (const auto& burst : bursts)
        for (int cycle = 0; cycle < std::max(1, burst.cycles); ++cycle) {
            // Times in (from, to] fire, so a burst on the border of two steps fires once. Three
            // cycles from 0.5 s, 0.2 s apart, fall at 0.5, 0.7 and 0.9, and a step from 0.6 to 0.8
            // fires just the one at 0.7.
            double at = burst.time + cycle * burst.repeatInterval;
            bool reached = at > from + kEpsilon || (from == 0 && at >= 0);
            if (reached && at <= to + kEpsilon) Emit(burst.count);
        }
}

void ParticleSystem::EndCycle() {
    if (looping && duration > 0) {
        // Has to be exactly 0, as EmitBursts tests `from == 0` to fire the bursts at the start.
        // rateCarry_ is kept, so a part of a particle carries over into the next cycle.
        cycleTime_ = 0;
        return;
    }
    emitting_ = false;
}

Rect ParticleSystem::bounds() const {
    if (particles_.empty()) {
        Vector3 p = transform().position();
        return {p.x, p.y, 0, 0};
    }
    // Starting from a particle rather than from 0 keeps the box from stretching to the world
    // origin.
    float minX = particles_[0].position.x, maxX = minX, minY = particles_[0].position.y, maxY = minY;
    for (auto& p : particles_) {
        minX = std::min(minX, p.position.x - p.size / 2);
        maxX = std::max(maxX, p.position.x + p.size / 2);
        minY = std::min(minY, p.position.y - p.size / 2);
        maxY = std::max(maxY, p.position.y + p.size / 2);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

float ParticleSystem::SortDepth() const {
    return transform().position().z + sortingFudge;
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    // Clearing playing_ here makes the Play in OnEnable begin afresh from the delay.
    Stop(false, ParticleStopBehavior::StopEmittingAndClear);
}

}  // namespace engine
