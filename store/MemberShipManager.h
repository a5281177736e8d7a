#pragma once

#include "engine/core/Component.h"

class MemberShipManager : public engine::Component {
  public:
    static inline MemberShipManager* ins = nullptr;

    bool isMember = false;
    double remainingTime = 0;

    // A member's diamonds of the day, paid by the diamond balance.
    void AddDailyDiamond();
    // The membership offers and state are not built yet.
    void LoadMemberShipData(bool /*fromServer*/) {}

  protected:
    void Awake() override;
    void OnDestroy() override;
};
