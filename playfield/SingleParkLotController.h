#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/world/SpriteRenderer.h"
#include "engine/world/WorldText.h"

// One parking slot: its number, the plate that shows the level parked there, and the sprite used
// for the drop highlight.
class SingleParkLotController : public engine::Component {
  public:
    int index = 0;
    engine::Ref<engine::WorldText> plateNumber;
    engine::Ref<engine::SpriteRenderer> bigPlate;

    void SetPlateNumber(int number);
    void SetEmptyPlate();
    std::string PlateText() const;

  protected:
    void Awake() override;
};
