#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/Ease.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "minigames/quiz/QuestionSO.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class SkeletonAnimation;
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

    // Places the current question's figures whose cast titles are in toShow on a panel's
    // anchors ("Question", "Correct" or "Wrong"), walks them in or out, shows their speech and
    // starts their animation.
    void ShowAndAnimate(const std::set<std::string>& toShow,
                        const std::vector<engine::Ref<engine::RectTransform>>& placements,
                        const std::string& panel);
    // The correct panel's pop of the reward icon and amount, and the feedback's fade-in.
    void AnimateCorrectPanel();
    // Makes the text transparent and fades it to opaque after `delay`.
    static void FadeIn(engine::Text* text, double duration, double delay = 0);

    // The figures.
    void PlayAnimation(engine::SkeletonAnimation* graphic, const QuestionSO::CharacterAnimationData& data);
    // Dresses the graphic in "combined-skin": the clothes skin and the head skin, each when named.
    void ApplySkin(engine::SkeletonAnimation* graphic, const std::string& clothes, const std::string& head);
    // Plays the figure's animation for the panel and dresses it by the moods.
    engine::Routine PlayAndSetupCharacters(QuestionSO::CharactersData d,
                                           engine::Ref<engine::GameObject> figure, std::string panel);
    // Slides `next` in over `current` showing sprite, then leaves the picture on `current`.
    void ChangeBackgroundAnimation(engine::Image* current, engine::Image* next, const std::string& sprite,
                                   double duration, engine::Ease ease, bool fromRight);
    // Keeps the image at the picture's width / height; logs and stops when either is missing.
    static void ScaleTheBackground(const std::string& sprite, engine::Image* image);
    void HandleChangeEffect(bool slide, float screenWidth, double duration, double delayStep,
                            const std::vector<engine::Ref<engine::RectTransform>>& placeholders,
                            engine::Vector2 scale, const QuestionSO::CharactersData& data,
                            engine::GameObject& figure);
    void Move(engine::RectTransform& rect, const QuestionSO::CharactersData& data, double duration,
              double delayStep, std::function<void()> completion);
    void ExitFromScreen(engine::RectTransform& rect, double duration, const QuestionSO::CharactersData& data,
                        double delayStep);
    void GirlsMove(bool slide, float screenWidth, const QuestionSO::CharactersData& data, float x, float y,
                   engine::RectTransform& rect, engine::Vector2 scale, double duration, double delayStep);
    // Hides every figure but the one named `name` and parks it under the menu panel.
    void ResetAllCharacters(engine::GameObject& menuPanel,
                            const std::map<std::string, engine::Ref<engine::GameObject>>& figures,
                            const std::string& name);
    // The x a figure enters from: the left below `switchAt`, the right from it on.
    static float EntryX(int placementIndex, int switchAt, float screenWidth);

  protected:
    void Awake() override;
    void OnDestroy() override;
};
