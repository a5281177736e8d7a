#pragma once

#include <limits>
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/StateDump.h"
#include "platform/AppleStore.h"

// The purchase manager of an App Store build, on the purchase library's listener form: it
// declares its own smaller catalogue, refuses a second purchase while one is open, confirms
// unanswered purchases to the store as pending after a wait, and grants each completed purchase
// by product id. Nothing on this build creates it: a build for that store places it on an object
// it makes and wires its buy buttons to the entry points below. Kept across scene loads.
class IAPIOSManager : public engine::Component,
                      public engine::StateSource,
                      private platform::AppleStoreListener {
  public:
    static inline IAPIOSManager* Instance = nullptr;

    static constexpr const char* PRODUCT_MEMBER_SHIP = "Zorv_Membership";
    static constexpr const char* PRODUCT_LIMITED_OFFER = "Zorv_festival";
    static constexpr const char* PRODUCT_SPECIAL_OFFER = "Zorv_offer_x1260";
    static constexpr const char* PRODUCT_ONETIME_OFFER = "Zorv_onetimeoffer";
    static constexpr const char* PRODUCT_SHOWROOM1 = "Zorv_showroom01";
    static constexpr const char* PRODUCT_SHOWROOM2 = "Zorv_showroom02";
    static constexpr const char* PRODUCT_SHOWROOM3 = "Zorv_showroom03";
    static constexpr const char* PRODUCT_SHOWROOM4 = "Zorv_showroom04";
    static constexpr const char* PRODUCT_30_DIAMOND = "Zorv_30diamonds";
    static constexpr const char* PRODUCT_180_DIAMOND = "Zorv_180diamonds";
    static constexpr const char* PRODUCT_420_DIAMOND = "Zorv_420diamonds";
    static constexpr const char* PRODUCT_960_DIAMOND = "Zorv_960diamonds";
    static constexpr const char* PRODUCT_2550_DIAMOND = "Zorv_2250diamonds";
    static constexpr const char* PRODUCT_5700_DIAMOND = "Zorv_5700diamonds";
    // The three one-time packs have no App Store id yet.
    static constexpr const char* PRODUCT_SPECIAL_ONE_TIME_OFFER_01 = "";
    static constexpr const char* PRODUCT_SPECIAL_ONE_TIME_OFFER_02 = "";
    static constexpr const char* PRODUCT_SPECIAL_ONE_TIME_OFFER_03 = "";

    static constexpr float kIdle = std::numeric_limits<float>::max();
    static constexpr float kWaitSeconds = 10;
    static constexpr float kTestWaitSeconds = 2;

    // The 16 products declared to the store, all consumable (the membership is not among them).
    static std::vector<platform::ProductDefinition> DeclaredProducts();

    // The current big offer's product id.
    std::string OFFER;
    void SetOfferSku(const std::string& sku);
    void LoadCurrentOfferSku();

    std::map<std::string, platform::AppleProduct> unConsumeProducts;
    float unconsumeTimer = kIdle;
    bool m_PurchaseInProgress = false;
    // Whether the device is an iPhone or a Mac, where purchases are granted; not on this build's
    // platform.
    bool applePlatform = false;

    bool IsInitialized() const { return initialized_; }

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
    void BuyProductID(const std::string& productId);
    void PurchaseButtonClick(const std::string& productID);
    bool NeedRestoreButton() const { return applePlatform; }
    void RestorePurchases() {}
    void OnTransactionsRestored(bool) {}
    const std::map<std::string, platform::AppleProduct>& GetUnConsumeProductsList() const {
        return unConsumeProducts;
    }

    // The library's call-backs.
    void OnInitialized() override;
    void OnInitializeFailed(const std::string& error, const std::string& message) override;
    ProcessingResult ProcessPurchase(const platform::AppleProduct& purchase) override;
    void OnPurchaseFailed(const platform::AppleProduct& product,
                          platform::PurchaseFailureReason reason) override;
    void OnDeferred(const platform::AppleProduct& product) override;

    std::string StateName() const override { return "IAPIOSManager"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void Enter(const std::string& event, bool goingToPurchase, const std::string& productId);
    void Refuse(const std::string& message);
    void GrantSubscription(const platform::AppleProduct& purchase);
    // The diamonds the purchase paid; throws when its owner is not there to pay it.
    int GrantConsumable(const platform::AppleProduct& purchase);
    void Report(const platform::AppleProduct& purchase, bool membership);

    bool initialized_ = false;
    bool registered_ = false;
};
