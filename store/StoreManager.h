#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

enum class ENUM_Store { CafeBazaar = 0, GooglePlay = 1, AppStore = 2 };

// The store selector: the buy buttons' entry point. It forwards to the purchase manager only
// while the build sells through Google Play. Kept across scene loads.
class StoreManager : public engine::Component {
  public:
    static inline StoreManager* ins = nullptr;

    // Whose catalogues the API serves and whose purchases go through.
    ENUM_Store store = ENUM_Store::GooglePlay;
    // The store in force: this game's, Google Play, while no selector is loaded.
    static ENUM_Store CurrentStore() { return ins ? ins->store : ENUM_Store::GooglePlay; }

    // One object per store; the selected store's is made at start.
    std::function<void(engine::GameObject&)> cafeBazaarObject;
    std::function<void(engine::GameObject&)> googlePlayObject;
    std::function<void(engine::GameObject&)> appstorObject;

    void BuyItem(const std::string& sku);
    void GetLimitedOffer();
    void GetMemberShip();
    void Get30Diamond();
    void Get180Diamond();
    void Get420Diamond();
    void Get960Diamond();
    void Get2550Diamond();
    void Get5700Diamond();
    void GetSpecialOffer();
    void InitializeIap();
    // No unconsumed-product list on this store path.
    bool CheckUnconsumeExist() const { return false; }

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    bool Sells() const { return store == ENUM_Store::GooglePlay; }
};
