#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

// The booster label's icon: each showing carries exactly the icon it was given.
class BoosterAnimLableController : public engine::Component {
  public:
    std::vector<engine::Prefab> icon;
    engine::Ref<engine::GameObject> iconParent;

    // The icon's text, when it has one, shows the caption unless that is empty.
    void SetIcon(int iconIndex, const std::string& caption = "");

  protected:
    void OnDisable() override;
};
