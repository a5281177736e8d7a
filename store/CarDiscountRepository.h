#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "store/STRUCT_shopItemProps.h"

// The vehicle-discount ladder. So far the owned rung that prices read; its load and save are not
// built yet.
class CarDiscountRepository : public engine::Component {
  public:
    static inline CarDiscountRepository* ins = nullptr;

    std::optional<STRUCT_shopItemProps> ownedItem;

    // The owned rung, or a rung with percentage 0 when none is owned.
    STRUCT_shopItemProps GetCurrenItem() const { return ownedItem.value_or(STRUCT_shopItemProps{}); }
    void LoadLastIsOwnedCarDiscount() {}
    void SaveLastIsOwnedCarDiscount() {}

  protected:
    void Awake() override;
    void OnDestroy() override;
};
