#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {
class Button;
class Slider;
class Text;
}  // namespace engine
class UICharacterItem;

// Moves and dresses the quiz's figures and runs the small effects of its screens: the reward
// bars, the level list's scroll to the newest playable question, the buttons' swing. The screens
// (UIManager) decide when.
class AnimationManager : public engine::Component {
  public:
    static inline AnimationManager* instance = nullptr;

    double effectDuration = 1.85;
    int baseRewardAnimation = 0;
    std::string girlSadIdleAnimationName = "sad";
    std::string boySadIdleAnimationName = "idle head_think";

    // 0 .. the story's target, moving to its saved total; text "total/target".
    void UpdateProgressBar(int story, engine::Slider* bar, engine::Text* text);
    // Bar i runs from minus the target to the target and moves to character i's saved value.
    void UpdateCharacterProgressBar(int story, const std::vector<engine::Ref<UICharacterItem>>& items);
    // Centres the next playable question of the selected story in the level list and plays the
    // unlock effect on it unless it is completed.
    engine::Routine SnapToLastUnlockedLevel();
    // The content offset that centres a button at anchored y in a viewport of height V over
    // content of height C, kept within the content.
    static float SnapTarget(float y, float viewport, float content);
    void AddButtonHoverEffect(engine::Button* button);

  protected:
    void Awake() override;
    void OnDestroy() override;
};
