#include "engine/anim/SkeletonAnimation.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/world/InstanceRegistry.h"
#include "engine/world/WorldSystems.h"

namespace engine {
namespace {
InstanceRegistry<SkeletonAnimation>& Registry() {
    static InstanceRegistry<SkeletonAnimation> registry;
    return registry;
}
}  // namespace

SkeletonAnimation::SkeletonAnimation() : state_(skeletonData) {
    Registry().Add(this);
    WorldSystems::EnsureInstalled();
}

SkeletonAnimation::~SkeletonAnimation() {
    Registry().Remove(this);
}

void SkeletonAnimation::Awake() {
    if (!startingAnimation.empty()) state_.SetAnimation(0, startingAnimation, startingLoop);
}

Rect SkeletonAnimation::bounds() const {
    return TransformedBounds(*this, {}, size);
}

void SkeletonAnimation::StepAll() {
    Registry().ForEachLive([](SkeletonAnimation& s) {
        if (s.isActiveAndEnabled())
            Runtime::Dispatch(s, "AnimationState", [&s] { s.state_.Update(Time::deltaTime * s.timeScale); });
    });
}

}  // namespace engine
