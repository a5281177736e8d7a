#pragma once

#include "engine/core/Component.h"

class MemberShipManager : public engine::Component {
  public:
    static inline MemberShipManager* ins = nullptr;

    bool isMember = false;
    double remainingTime = 0;

  protected:
    void Awake() override;
    void OnDestroy() override;
};
