#pragma once

#include <functional>
#include <limits>
#include <memory>

#include "engine/anim/Ease.h"
#include "engine/core/Object.h"

namespace engine {

enum class LoopType { Restart, Yoyo };

// A timed change run by the tween engine (see Tweens) in the animation phase of each frame.
// It captures its start when its delay is over, then plays `loops` times (-1: without end),
// and is killed when it completes, when Kill is called, or when its target is destroyed.
// Setters return the tween so that settings chain.
class Tween : public std::enable_shared_from_this<Tween> {
  public:
    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    Tween& SetEase(Ease ease);
    Tween& SetDelay(double seconds);
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Runs on unscaled time, unaffected by the time scale.
    Tween& SetUpdate(bool independentUpdate);
    // The tween dies with its target, without callbacks.
    Tween& SetTarget(const Object* target);
    Tween& OnStart(std::function<void()> call);
    Tween& OnUpdate(std::function<void()> call);
    Tween& OnStepComplete(std::function<void()> call);
    Tween& OnComplete(std::function<void()> call);
    Tween& OnKill(std::function<void()> call);

    // With complete, a finite tween first jumps to its end and fires its completion.
    void Kill(bool complete = false);
    // Jumps to the end of a finite tween; an endless one is left as it is.
    void Complete();
    void Pause();
    void Play();
    // Back to the start, delay included.
    void Restart();

    bool IsActive() const { return !killed_; }
    bool IsPlaying() const { return !killed_ && !paused_ && !completed_; }
    bool IsComplete() const { return completed_; }
    bool IsNested() const { return nested_; }
    // One loop, or all of them (infinite for an endless tween); the delay is not included.
    double Duration(bool includeLoops = true) const;
    int CompletedLoops() const;
    Ease ease() const { return ease_; }
    double delay() const { return delay_; }
    int loops() const { return loops_; }
    bool independentUpdate() const { return independent_; }
    bool HasTarget(const Object* target) const { return hasTarget_ && target_ == target; }

  protected:
    Tween() = default;
    static constexpr double kEpsilon = 1e-7;

    // Captures start values, when the tween first plays.
    virtual void Startup() {}
    virtual double LoopDuration() const = 0;
    // Shows the tween `position` seconds into one loop. `previous` is what it showed before (-1
    // before its start); `jump` when it is being rewound rather than played through.
    virtual void Render(double position, double previous, bool jump) = 0;
    virtual bool TargetLost() const;

  private:
    friend class Tweens;
    friend class Sequence;

    double TotalDuration() const;
    void Advance(double seconds);
    // Plays to `position` seconds, across loops, not counting the delay.
    void Goto(double position);
    void RenderLoop(int loop, double inLoop, bool jump);
    void Rewind();
    void FinishLoops(double loopDuration);

    Ease ease_ = Ease::OutQuad;
    double delay_ = 0;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    bool independent_ = false;
    const Object* target_ = nullptr;
    std::weak_ptr<void> targetLife_;
    bool hasTarget_ = false;
    std::function<void()> onStart_, onUpdate_, onStepComplete_, onComplete_, onKill_;

    double elapsed_ = 0;
    double lastLocal_ = -1;
    int currentLoop_ = 0;
    bool started_ = false;
    bool completed_ = false;
    bool killed_ = false;
    bool paused_ = false;
    bool nested_ = false;
};

}  // namespace engine
