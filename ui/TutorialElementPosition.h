#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "ui/STRUCT_tourElementPos.h"

// The table of HUD controls that tutorial steps point at, and the reveal of HUD icons as the
// tutorial and the player's level progress.
class TutorialElementPosition : public engine::Component {
  public:
    static constexpr int kElementCount = 22;
    static constexpr double kRevealDelaySeconds = 1;
    static constexpr int kOtherShopItemElement = 11;

    static inline TutorialElementPosition* ins = nullptr;

    std::vector<STRUCT_tourElementPos> elementPosition = std::vector<STRUCT_tourElementPos>(kElementCount);
    // The HUD's bottom button row, in a horizontal layout.
    engine::Ref<engine::GameObject> BottomButtons;
    engine::Ref<engine::GameObject> VideoButton;
    // Elements whose control is in the game while its feature is not built yet: the reveal shows
    // the control, and the steps about the feature are passed over.
    std::vector<int> shellElements;
    // The platform achievements the reveal reports, first to third.
    std::array<std::string, 3> tutorialAchievementIds;

    engine::Routine SetActiveIcon();
    // A player whose level is ahead of a fresh tutorial: jumps to the step that level has reached.
    void CheckActiveIconByLevel();

    // Element 11 becomes the buy button of the others shop's first race-earning item; without that
    // item it stays as it was.
    void OtherShopItemGetComponents();

    void ShowElement(int index) const;
    engine::RectTransform* ElementRect(int index) const;
    void SetBottomRowSpacing(float spacing) const;

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void RevealByProgress(int level);
    void ReportAchievement(size_t which) const;
};
