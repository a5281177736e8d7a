/*
 * Turns elapsed time into a position inside a loop and leaves showing it to the virtual Render.
 * Advance adds frame time and, once the delay is over, calls Goto, which finishes the loops left
 * behind, renders the current one and fires the callbacks. A callback may kill the tween, so Goto
 * tests killed_ again before it goes on.
 */
#include "engine/anim/Tween.h"

#include <algorithm>
#include <cmath>

namespace engine {

Tween& Tween::SetEase(Ease ease) {
    ease_ = ease;
    return *this;
}

Tween& Tween::SetDelay(double seconds) {
    delay_ = seconds > 0 ? seconds : 0;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    // Negative counts collapse to -1 because the rest of the code takes loops_ < 0 as endless; 0
    // becomes one loop.
    loops_ = loops == 0 ? 1 : (loops < 0 ? -1 : loops);
    loopType_ = type;
    return *this;
}

Tween& Tween::SetUpdate(bool independentUpdate) {
    independent_ = independentUpdate;
    return *this;
}

Tween& Tween::SetTarget(const Object* target) {
    target_ = target;
    // An empty weak_ptr also reports expired, so hasTarget_ is what tells a tween that never had a
    // target from one whose target is gone.
    hasTarget_ = target != nullptr;
    targetLife_ = target ? target->lifetime() : std::weak_ptr<void>{};
    return *this;
}

Tween& Tween::OnStart(std::function<void()> call) {
    onStart_ = std::move(call);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> call) {
    onUpdate_ = std::move(call);
    return *this;
}
Tween& Tween::OnStepComplete(std::function<void()> call) {
    onStepComplete_ = std::move(call);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> call) {
    onComplete_ = std::move(call);
    return *this;
}
Tween& Tween::OnKill(std::function<void()> call) {
    onKill_ = std::move(call);
    return *this;
}

bool Tween::TargetLost() const {
    return hasTarget_ && targetLife_.expired();
}

double Tween::Duration(bool includeLoops) const {
    if (!includeLoops) return LoopDuration();
    return TotalDuration();
}

double Tween::TotalDuration() const {
    if (loops_ < 0) return std::numeric_limits<double>::infinity();
    return LoopDuration() * loops_;
}

int Tween::CompletedLoops() const {
    return completed_ ? loops_ : currentLoop_;
}

void Tween::Kill(bool complete) {
    if (killed_) return;
    if (complete) Complete();
    // Set before the callback runs, so a Kill from inside onKill returns at once.
    killed_ = true;
    if (auto call = std::move(onKill_)) call();
}

void Tween::Complete() {
    if (killed_ || completed_ || loops_ < 0) return;
    Goto(TotalDuration());
}

void Tween::Pause() {
    paused_ = true;
}

void Tween::Play() {
    paused_ = false;
}

// started_ stays set, so a restarted tween keeps the start values it captured and does not fire
// onStart again.
void Tween::Restart() {
    if (killed_) return;
    elapsed_ = 0;
    Rewind();
    paused_ = false;
}

void Tween::Advance(double seconds) {
    if (killed_ || paused_ || completed_) return;
    elapsed_ += seconds;
    if (elapsed_ + kEpsilon < delay_) return;
    // Time beyond the delay is kept: with a delay of 0.5 and frames of 0.2, the third frame plays
    // to 0.1.
    Goto(elapsed_ - delay_);
}

void Tween::Rewind() {
    if (started_) Render(0, lastLocal_, true);
    currentLoop_ = 0;
    completed_ = false;
    lastLocal_ = -1;
}

void Tween::RenderLoop(int loop, double inLoop, bool jump) {
    // Odd loops of a yoyo run backwards: with a loop of 2 seconds, 0.5 into loop 1 shows position
    // 1.5.
    bool reversed = loopType_ == LoopType::Yoyo && loop % 2 == 1;
    double local = reversed ? LoopDuration() - inLoop : inLoop;
    Render(local, lastLocal_, jump);
    lastLocal_ = jump ? -1 : local;
}

// Plays the rest of each loop that `position` has left behind, so nothing inside it is skipped.
void Tween::FinishLoops(double loopDuration) {
    RenderLoop(currentLoop_, loopDuration, false);
    if (onStepComplete_) onStepComplete_();
    ++currentLoop_;
    // A restarting loop has to jump back to 0 before the next one plays; a yoyo already stands
    // where its next loop begins.
    if (!killed_ && loopType_ == LoopType::Restart) RenderLoop(currentLoop_, 0, true);
}

void Tween::Goto(double position) {
    if (killed_) return;
    double total = TotalDuration();
    if (position + kEpsilon >= total) position = total;
    if (completed_ && position >= total) return;
    if (!started_) {
        started_ = true;
        Startup();
        if (onStart_) onStart_();
        if (killed_) return;
    }
    double loopDuration = LoopDuration();
    int loop = 0;
    double inLoop = 0;
    if (position >= total) {
        loop = loops_ - 1;
        inLoop = loopDuration;
    } else if (loopDuration > 0) {
        loop = static_cast<int>(std::floor((position + kEpsilon) / loopDuration));
        // kEpsilon can round up into the next loop slightly early, which would make this
        // difference just negative. For a normal case, three loops of 2 seconds at position 5 give
        // loop 2 and inLoop 1, after loops 0 and 1 are finished.
        inLoop = std::max(0.0, position - loop * loopDuration);
    }
    if (loop < currentLoop_) currentLoop_ = loop;
    completed_ = false;
    while (currentLoop_ < loop && !killed_) FinishLoops(loopDuration);
    if (killed_) return;
    RenderLoop(loop, inLoop, false);
    if (onUpdate_) onUpdate_();
    if (killed_ || position < total) return;
    // Set ahead of the callbacks, so a Complete called from one of them does nothing.
    completed_ = true;
    if (onStepComplete_) onStepComplete_();
    if (!killed_ && onComplete_) onComplete_();
}

}  // namespace engine
