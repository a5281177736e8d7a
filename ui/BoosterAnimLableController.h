#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

// The booster label's icon: each showing carries exactly the icon it was given.
class BoosterAnimLableController : public engine::Component {
  public:
    std::vector<engine::Prefab> icon;
    engine::Ref<engine::GameObject> iconParent;

    void SetIcon(int iconIndex);

  protected:
    void OnDisable() override;
};
