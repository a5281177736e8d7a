#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

// The level-up page: the new level, its rewards and what grows with it, and the milestone bar
// with the diamond levels of the current stretch. The rewards are paid when the page closes.
class LevelUpHudController : public engine::Component {
  public:
    static constexpr double kCoinsAfterDiamondsSeconds = 2.5;
    static constexpr engine::Color kPassedMarker{0.6f, 0.6f, 0.6f, 1};

    static inline LevelUpHudController* ins = nullptr;

    engine::Ref<engine::Text> levelText;
    // Each icon shows its amount, where it has one, on a text child.
    engine::Ref<engine::GameObject> diamondIcon;
    engine::Ref<engine::GameObject> coinIcon;
    engine::Ref<engine::GameObject> parkingIcon;
    engine::Ref<engine::GameObject> raceLineIcon;
    engine::Ref<engine::Slider> levelSlider;
    // Milestone levels, ascending.
    std::vector<int> startSliderPoint;
    engine::Ref<engine::Text> startPointText;
    engine::Ref<engine::RectTransform> diamondPanel;
    // Markers of the diamond levels: an image, a text child and the done mark as second child.
    std::vector<engine::Ref<engine::GameObject>> diamond;
    int diamaontCount = 0;
    double coinCount = 0;
    // The level the page was last filled for.
    int pageLevel = 0;
    engine::Ref<engine::GameObject> circleParticle;

    void SetLevelUpPage(int level);
    void SetNavigationSlider(int level);
    // Pays the rewards of the page last filled; each run pays its own amounts.
    engine::Routine GetReward();

  protected:
    void Awake() override;
    void OnDestroy() override;
    void OnDisable() override;

  private:
    void PlaceMarker(engine::GameObject& marker, int level, int from, int to, int currentLevel);
};
