#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

// A full-screen blocker that hides itself a few seconds after it was shown, at once while the
// congratulation page is up, and never while the tour's dark panel or driver pack shows.
class BlockerManager : public engine::Component {
  public:
    engine::Ref<engine::GameObject> darkPanel;
    engine::Ref<engine::GameObject> driverPack;
    float timer = 0;
    float check = 3;

  protected:
    void Start() override;
    void OnEnable() override;
    void Update() override;
};
