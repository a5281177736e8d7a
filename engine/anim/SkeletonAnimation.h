#pragma once

#include <string>

#include "engine/anim/AnimationState.h"
#include "engine/world/Renderer.h"

namespace engine {

// Stands in for a skeletal animation on a world object: the builder registers the animation
// lengths in skeletonData; the game drives `state`. Advanced in the animation phase.
class SkeletonAnimation : public Renderer {
  public:
    SkeletonAnimation();
    ~SkeletonAnimation() override;

    SkeletonData skeletonData;
    AnimationState& state() { return state_; }
    // Played on track 0 when the component first wakes, when set.
    std::string startingAnimation;
    bool startingLoop = true;
    float timeScale = 1;
    // Local size of the drawn figure, for bounds.
    Vector2 size{1, 1};

    Rect bounds() const override;
    static void StepAll();

  protected:
    void Awake() override;

  private:
    AnimationState state_;
};

}  // namespace engine
