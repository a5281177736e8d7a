#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// One row of the booster popup: an icon, what boosts and by how much.
class PopupItemController : public engine::Component {
  public:
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> info;
    engine::Ref<engine::Text> level;

    // The icon and the info are kept when none is given; the level is always written.
    void SetItemUi(const std::string& levelText, const std::string& infoText = "",
                   const std::string& iconSprite = "");
};
