#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace CarExhibition {

// The parts of one showroom page item, set by the item's template.
class CarExhibitionItemModel : public engine::Component {
  public:
    engine::Ref<engine::Text> id, description, carName, earning, price, oldPrice;
    engine::Ref<engine::Button> buyButton;
    engine::Ref<engine::Image> carImage;
    engine::Ref<engine::GameObject> shineParticle1, shineParticle2, startParticle;
};

}  // namespace CarExhibition
