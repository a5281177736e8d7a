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

    // The skin worn; empty until one is set.
    const Skin& skin() const { return skin_; }
    void SetSkin(Skin skin) { skin_ = std::move(skin); }
    // Puts every slot back to the skin's attachments; counted, for the views that redraw on it.
    void SetSlotsToSetupPose() { ++setupPoses_; }
    int setupPoses() const { return setupPoses_; }

    Rect bounds() const override;
    static void StepAll();

  protected:
    void Awake() override;
    void LiveChanged() override;

  private:
    AnimationState state_;
    Skin skin_;
    int setupPoses_ = 0;
    // Creation order, which is the order of the pass.
    uint64_t serial_;
};

}  // namespace engine
