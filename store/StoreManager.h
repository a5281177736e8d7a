#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

// The store selector. Purchases are not built yet: a buy tells the player so and is recorded.
class StoreManager : public engine::Component {
  public:
    static inline StoreManager* ins = nullptr;

    std::vector<std::string> requestedProducts;

    void BuyItem(const std::string& productId);

  protected:
    void Awake() override;
    void OnDestroy() override;
};
