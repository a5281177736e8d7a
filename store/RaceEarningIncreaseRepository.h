#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "store/STRUCT_shopItemProps.h"

class RaceEarningIncreaseRepository : public engine::Component {
  public:
    static inline RaceEarningIncreaseRepository* ins = nullptr;

    std::optional<STRUCT_shopItemProps> ownedItem;

    STRUCT_shopItemProps GetCurrenItem() const;

  protected:
    void Awake() override;
    void OnDestroy() override;
};
