/*
 * Ties the shared upgrade controller to the offline-earning booster through its constructor
 * arguments and keeps the one registered instance reachable through a static pointer.
 */
#pragma once

#include "session/TycoonItemController.h"

// The offline-earning upgrade: more income while away.
class OfflineEarningGuiController : public TycoonItemController {
  public:
    static inline OfflineEarningGuiController* ins = nullptr;

    OfflineEarningGuiController()
        : TycoonItemController(ENUM_tycoonBoosterType::offlineEarning, 1.4f, 12, -0.6f) {}

  protected:
    void Awake() override;
    void OnDestroy() override;
    void ApplyUpgrade(int newLevel) override;
};
