#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/StateDump.h"
#include "platform/Store.h"

// The purchase manager: connects to the store, declares the game's products, starts purchases
// after its own refusals, has every completed order granted by product id and confirms the order
// only once the grant has been made and saved. Kept across scene loads.
class IAPManager : public engine::Component, public engine::StateSource {
  public:
    static inline IAPManager* Instance = nullptr;

    static constexpr const char* PRODUCT_MINI_PACK = "mini_game_pack";
    static constexpr const char* PRODUCT_30_DIAMOND = "coinpack_01";
    static constexpr const char* PRODUCT_180_DIAMOND = "180diamonds";
    static constexpr const char* PRODUCT_420_DIAMOND = "420diamonds";
    static constexpr const char* PRODUCT_960_DIAMOND = "960diamonds";
    // The store's id says 2250; the pack holds 2550.
    static constexpr const char* PRODUCT_2550_DIAMOND = "2250_diamonds";
    static constexpr const char* PRODUCT_5700_DIAMOND = "5700diamonds";
    static constexpr const char* PRODUCT_LIMITED_OFFER = "festival";
    static constexpr const char* PRODUCT_ONETIME_OFFER = "onetimeoffer";
    static constexpr const char* PRODUCT_SPECIAL_OFFER = "offer_x1260";
    static constexpr const char* PRODUCT_SHOWROOM1 = "showroom01";
    static constexpr const char* PRODUCT_SHOWROOM2 = "showroom02";
    static constexpr const char* PRODUCT_SHOWROOM3 = "showroom03";
    static constexpr const char* PRODUCT_SHOWROOM4 = "showroom04";
    static constexpr const char* PRODUCT_SHOWROOM5 = "showroom05";
    static constexpr const char* PRODUCT_SHOWROOM6 = "showroom06";
    static constexpr const char* PRODUCT_MEMBER_SHIP = "membership";
    static constexpr const char* PRODUCT_SPECIAL_ONE_TIME_OFFER_01 = "special_onetime_offer_01";
    static constexpr const char* PRODUCT_SPECIAL_ONE_TIME_OFFER_02 = "special_onetime_offer_02";
    static constexpr const char* PRODUCT_SPECIAL_ONE_TIME_OFFER_03 = "special_onetime_offer_03";
    static constexpr const char* Warp_30 = "warp_30";
    static constexpr const char* Warp_180 = "warp_180";
    static constexpr const char* Warp_90 = "warp_90";
    static constexpr const char* Warp_1Year = "warp_360";
    static constexpr const char* SpeedTwo30 = "speedtwo_30";
    static constexpr const char* SpeedTwo180 = "speedtwo_180";
    static constexpr const char* SpeedTwo90 = "speedtwo_90";
    static constexpr const char* SpeedTwoLifeTime = "speedtwo_lifetime";
    static constexpr const char* ExtraEarning30 = "extra_earning_30";
    static constexpr const char* ExtraEarning180 = "extra_earning_180";
    static constexpr const char* ExtraEarning90 = "extra_earning_90";
    static constexpr const char* ExtraEarningLifeTime = "extra_earning_lifetime";
    static constexpr const char* ExtraPlane = "extraplane";
    static constexpr const char* ExtraPlane2 = "extraplane2";
    static constexpr const char* ExtraPlane3 = "extraplane3";

    // The 35 products in the order they are declared to the store.
    static const std::vector<platform::ProductDefinition>& Catalogue();

    // The current big offer's product id; "-1" until the API names one.
    static inline std::string OFFER;
    // Keeps the big offer's product id, in memory and in the preferences.
    static void SetOfferSku(const std::string& sku);
    static void LoadCurrentOfferSku();

    bool m_IsInitializing = false;
    bool _storeConnected = false;
    bool _productsFetched = false;
    std::vector<platform::StoreProduct> _products;

    void InitializeIAP();
    bool IsInitialized() const { return storeController_ && _storeConnected && _productsFetched; }

    // Buy entry points: each logs its event, opens the loading page and buys.
    void PurchaseItem(const std::string& sku);
    void BuyMemberShip();
    void BuyLimitedOffer();
    void Buy30Diamond();
    void Buy180Diamond();
    void Buy420Diamond();
    void Buy960Diamond();
    void Buy2550Diamond();
    void Buy5700Diamond();
    void BuyNewOneTimeOffer(int itemIdx);
    void SpecialOffer();
    void BuyPowerUp(const std::string& sku);
    void BuyProductID(const std::string& productId);

    // Prices of the store's products; empty or 0 when the store has not delivered the product.
    const platform::StoreProduct* GetProductBySKU(const std::string& sku) const;
    std::string GetProductPriceBySKU(const std::string& sku) const;
    double GetOnlyProductPriceBySKU(const std::string& sku) const;
    double GetProductPriceValueBySKU(const std::string& sku) const;
    std::string GetProductISOBySKU(const std::string& sku) const;

    // The plain-preference pair of the lifetime boosters; the purchase flow reads the enciphered
    // flags instead.
    static bool HasPurchasedUnlimitedBooster(const std::string& boosterType);
    static void SetUnlimitedBoosterPurchased(const std::string& boosterType);

    // Store events.
    void OnStoreConnected();
    void OnStoreDisconnected(const std::string& description);
    void OnProductsFetched(const std::vector<platform::StoreProduct>& products);
    void OnPurchasesFetched(const std::vector<platform::StoreOrder>& orders);
    void OnPurchasePending(const platform::StoreOrder& pendingOrder);
    void OnPurchaseConfirmed(const platform::StoreOrder& order);
    void OnPurchaseFailed(const platform::StoreOrder& failedOrder);

    // Grants the order and answers whether it may be confirmed.
    bool CompletePurchase(const platform::StoreOrder& order, const platform::StoreProduct* product);
    const platform::StoreProduct* GetFirstProductInOrder(const platform::StoreOrder& order) const;
    // The grants by kind; a consumable grant that cannot pay throws.
    void ProcessConsumablePurchase(const platform::StoreOrder& order, const platform::StoreProduct& product);
    void ProcessSubscriptionPurchase(const platform::StoreOrder& order,
                                     const platform::StoreProduct& product);
    static void SetPurchaseFlag();

    // Orders already paid, by transaction id, as saved with their grants.
    static bool WasGranted(const std::string& transactionId);

    std::string StateName() const override { return "IAPManager"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void Refuse(const std::string& message);
    void Enter(const std::string& event, bool goingToPurchase, const std::string& productId);
    void HandlePendingPurchase(const platform::StoreOrder& order);
    void GrantByRow(const std::string& id);
    static void RecordGranted(const std::string& transactionId);
    void InitializationFailed(const std::string& error);

    std::shared_ptr<platform::Store> store_;
    platform::Store* storeController_ = nullptr;
    // Orders delivered before the main game had loaded.
    std::vector<platform::StoreOrder> waiting_;
    std::vector<std::string> confirmedOrders_;
    int ordersFetched_ = 0;
};
