#pragma once

#include "engine/core/Runtime.h"

namespace engine {

// The frame-driven services behind world objects, animation, audio and video, in their order:
// pointer events on colliders in the input phase; animators, skeletons, tweens, particles,
// video, audio and then the contact step (after everything has moved) in the animation phase;
// scripted gestures at the end of the frame.
//
// Components that need them (and the tween and gesture calls) install them into the current
// runtime when they are made, so a scene or a test needs no wiring. The systems keep no state of
// their own, so one instance serves every runtime and never dangles.
class WorldSystems final : public System {
  public:
    // Adds the systems to the current runtime unless they are there already.
    static void EnsureInstalled();

    void OnInput() override;
    void OnAnimate() override;
    void OnEndOfFrame() override;
};

}  // namespace engine
