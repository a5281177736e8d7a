#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "store/STRUCT_shopItemProps.h"

class RaceEarningIncreaseRepository : public engine::Component {
  public:
    static inline RaceEarningIncreaseRepository* ins = nullptr;

    std::optional<STRUCT_shopItemProps> ownedItem;

    STRUCT_shopItemProps GetCurrenItem() const;
    // The session's load and save of the owned rung; not built yet.
    void LoadLastIsOwnedearningIncreasement() {}
    void SaveLastIsOwnedEarningIncreasement() {}

  protected:
    void Awake() override;
    void OnDestroy() override;
};
