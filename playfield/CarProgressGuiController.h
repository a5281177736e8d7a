#pragma once

#include <optional>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

// The vehicle progress bar's view: the pictures of the top unlocked level and the next one, the
// bar with its percentage, the shine when full and the upgrade animation.
class CarProgressGuiController : public engine::Component {
  public:
    static constexpr const char* kUpgradeTrigger = "isUpgrade";
    static constexpr double kShineDelaySeconds = 0.5;

    engine::Ref<engine::Image> lastCar;
    engine::Ref<engine::Image> nextCar;
    engine::Ref<engine::Image> sliderFill;
    engine::Ref<engine::Slider> carProgressBar;
    engine::Ref<engine::Text> progressText;
    engine::Ref<engine::Text> nextCarIndex;
    engine::Ref<engine::GameObject> shineParticle;
    engine::Ref<engine::Animator> progressbarAnim;
    // Set by the end event of the bar's upgrade animation.
    bool animationIsEnd = false;
    // The world object the bar follows on screen.
    engine::Ref<engine::GameObject> PositionInParking;
    float lastPersent = 0;

    void SetLastCarImage(int carIndex);
    void SetNextCarImageAndText(int carIndex);
    void SetSliderBar(float progress);
    void SetSliderColor(float r, float g, float b);
    engine::Routine SetProgressBarText(double delay, float progress);
    void ShowProgressText(float progress);
    // A negative progress means the manager's; above 1 counts as 1; times 100.
    static float CalculateProgressPercent(float progress);
    engine::Routine ParticleController();
    void TriggerAnimation();
    void PlayGetPointanimation(float progress);
    bool GetAnimationTrigger() const { return animationIsEnd; }
    void SetAnimationTrigger() { animationIsEnd = true; }
    // The picture of a parked vehicle of that level.
    static std::optional<engine::Sprite> ParkedSprite(int carIndex);

  protected:
    void LateUpdate() override;
};
