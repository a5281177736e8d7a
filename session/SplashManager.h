#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class SplashManager : public engine::Component {
  public:
    static inline SplashManager* ins = nullptr;

    engine::Ref<engine::GameObject> splashScreenPage;

  protected:
    void Awake() override;
    void OnDestroy() override;
};
