/*
 * Advances the AnimationState of each active component by the frame time scaled with timeScale.
 * LiveChanged keeps the shared list that StepAll walks in step with the active state, and Awake
 * sets the starting animation when one is named.
 */
#include "engine/anim/SkeletonAnimation.h"

#include "engine/anim/LiveList.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/world/WorldSystems.h"

namespace engine {
namespace {
anim::LiveList<SkeletonAnimation>& Live() {
    static anim::LiveList<SkeletonAnimation> live;
    return live;
}
}  // namespace

// skeletonData is declared before state_, so it is already built when state_ is made from it.
SkeletonAnimation::SkeletonAnimation() : state_(skeletonData), serial_(Live().NewOrder()) {
    WorldSystems::EnsureInstalled();
}

SkeletonAnimation::~SkeletonAnimation() {
    Live().Leave(serial_);
}

void SkeletonAnimation::LiveChanged() {
    Live().Set(this, serial_, isActiveAndEnabled());
}

void SkeletonAnimation::Awake() {
    if (!startingAnimation.empty()) state_.SetAnimation(0, startingAnimation, startingLoop);
}

Rect SkeletonAnimation::bounds() const {
    return TransformedBounds(*this, {}, size);
}

void SkeletonAnimation::StepAll() {
    Live().ForEach([](SkeletonAnimation& s) {
        if (s.isActiveAndEnabled())
            Runtime::Dispatch(s, "AnimationState", [&s] { s.state_.Update(Time::deltaTime * s.timeScale); });
    });
}

}  // namespace engine
