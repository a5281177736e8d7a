#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

// The rescue game's exit button and its two extra-time popups: the sponsored one and, with the
// pack, the free one.
class ButtonHandle : public engine::Component {
  public:
    static inline ButtonHandle* ins = nullptr;

    engine::Ref<engine::GameObject> ExtraTimePopup;
    engine::Ref<engine::GameObject> PurchaseExtraTimePopup;

    // Leaves the mini-game.
    void Exit();
    // The free popup with the pack, else the sponsored one.
    void ShowExtraTimePopup();
    void CloseExtraTimePopup();
    void ClosePurchaseExtraTimePopup();
    // Without the pack: the pack window opens in place of the extra-time popup and the level is
    // lost. With it, nothing.
    void ShowMiniPackOffer();

  protected:
    void Awake() override;
    void OnDestroy() override;
};
