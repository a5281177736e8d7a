#pragma once

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/StateDump.h"

class PopupItemController;

// The small panel a tap on the speed or earning booster icon opens for 3 s, one row per thing
// that boosts that value.
class BoosterPopupController : public engine::Component, public engine::StateSource {
  public:
    static constexpr float kRowHeight = 40;
    static constexpr double kShowSeconds = 2.5;
    static constexpr double kCloseSeconds = 0.5;
    // Per tycoon level, in percent.
    static constexpr int kTycoonSpeedStep = 3;

    engine::Ref<engine::GameObject> popup;
    engine::Ref<engine::GameObject> oneLinePopup;
    engine::Ref<engine::GameObject> speedBoosterIcon;
    engine::Ref<engine::GameObject> earningIncreaseIcon;
    engine::Prefab watchVideoItem;
    engine::Prefab tycoonBoosterItem;
    engine::Prefab spineItem;
    engine::Prefab helicopterItem;
    engine::Prefab raceLineItem;
    engine::Ref<engine::Animator> anim;

    // Bound to the two booster icons of the main screen.
    void SpeedBoosterButton();
    void EarningIncreaseButton();

    std::string StateName() const override { return "BoosterPopupController"; }
    nlohmann::json DumpState() const override;

  protected:
    void OnDisable() override;

  private:
    void Open(engine::GameObject* icon);
    PopupItemController* AddRow(const engine::Prefab& row);
    void SetHeight(bool twoRows);
    void StartHide();
    void HideNow();
    engine::Routine HidePopup();

    engine::RoutineHandle hide_{};
    int rows_ = 0;
};
