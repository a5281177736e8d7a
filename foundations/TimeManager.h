#pragma once

#include "engine/core/Component.h"

class TimeManager : public engine::Component {
  public:
    static inline TimeManager* ins = nullptr;

    int Today() const;

  protected:
    void Awake() override;
    void OnDestroy() override;
};
