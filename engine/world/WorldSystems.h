#pragma once

#include "engine/core/Runtime.h"

namespace engine {

// The frame-driven services behind world objects, animation, audio and video, in their order:
// pointer events on colliders in the input phase; animators, skeletons, tweens, particles,
// video, audio and then the contact step (after everything has moved) in the animation phase;
// scripted gestures at the end of the frame.
//
// Components that need them install them into the current runtime when they are made, so a
// scene or a test needs no wiring. The installation is dropped with the other class-level state
// (Statics::ResetAll), which the test world runs before and after each runtime.
class WorldSystems final : public System {
  public:
    static void EnsureInstalled();
    static void Uninstall();
    static bool installed();

    void OnInput() override;
    void OnAnimate() override;
    void OnEndOfFrame() override;
};

}  // namespace engine
