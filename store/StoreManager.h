#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

enum class ENUM_Store { CafeBazaar = 0, GooglePlay = 1, AppStore = 2 };

// The store selector. Purchases are not built yet: a buy tells the player so and is recorded.
class StoreManager : public engine::Component {
  public:
    static inline StoreManager* ins = nullptr;

    // Whose catalogues the API serves.
    ENUM_Store store = ENUM_Store::GooglePlay;
    // The store in force: this game's, Google Play, while no selector is loaded.
    static ENUM_Store CurrentStore() { return ins ? ins->store : ENUM_Store::GooglePlay; }

    std::vector<std::string> requestedProducts;

    void BuyItem(const std::string& productId);

  protected:
    void Awake() override;
    void OnDestroy() override;
};
