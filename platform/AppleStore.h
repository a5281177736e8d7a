#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "platform/Store.h"

namespace platform {

// The App Store's purchases in the purchase library's listener form: initialise with a
// configuration of products; the library then calls its listener back for the initialisation,
// every completed purchase, failures, and, through the Apple extensions, deferred purchases
// (a purchase waiting for someone's approval). Every call-back comes from Update, on the main
// thread.

// A product as the store holds it, with the receipt of its last purchase.
struct AppleProduct {
    std::string id;
    ProductKind kind = ProductKind::Consumable;
    std::string priceText;
    bool availableToPurchase = true;
    // The store's receipt; empty until bought. Proves the purchase to a server: never logged.
    std::string receipt;
    // The expiry dates a subscription's purchase data carries.
    std::vector<engine::SystemTime> subscriptionExpiries;
};

class AppleStoreListener {
  public:
    enum class ProcessingResult { Complete, Pending };

    virtual ~AppleStoreListener() = default;
    virtual void OnInitialized() = 0;
    virtual void OnInitializeFailed(const std::string& error, const std::string& message) = 0;
    virtual ProcessingResult ProcessPurchase(const AppleProduct& purchase) = 0;
    virtual void OnPurchaseFailed(const AppleProduct& product, PurchaseFailureReason reason) = 0;
    virtual void OnDeferred(const AppleProduct& product) = 0;
};

// The stand-in: the store sells exactly the products declared at initialisation (a product
// without an id is never listed). A purchase waits for the test, or a player's sheet, to end it
// with Complete, Fail or Defer.
class AppleStore {
  public:
    // Scripted outcomes.
    std::optional<std::string> failInitialize;
    std::vector<std::string> unavailable;

    // The store in use; tests install their own.
    static AppleStore& Current();
    static void Install(std::shared_ptr<AppleStore> store);

    void Initialize(const std::vector<ProductDefinition>& products, AppleStoreListener* listener);
    bool initialized() const { return initialized_; }
    // The listener's object is going away: nothing more is delivered to it.
    void Forget(const AppleStoreListener* listener);

    // The store controller.
    const AppleProduct* WithId(const std::string& id) const;
    void InitiatePurchase(const std::string& id, const std::string& developerPayload);
    // A purchase answered pending is confirmed later with this.
    void ConfirmPendingPurchase(const std::string& id);

    // The Apple extensions.
    void RegisterDeferredListener() { deferredRegistered_ = true; }
    void GetIntroductoryPriceDictionary() { ++detailRequests_; }
    void RefreshProductDetails() { ++detailRequests_; }

    // Ends the purchase in progress of that product; a subscription's with its expiry dates.
    void Complete(const std::string& id, std::vector<engine::SystemTime> expiries = {});
    void Fail(const std::string& id, PurchaseFailureReason reason);
    void Defer(const std::string& id);

    void Update();

    // What the store saw.
    const std::vector<std::string>& started() const { return started_; }
    const std::vector<std::string>& confirmedPending() const { return confirmedPending_; }
    const std::vector<std::string>& completedAtOnce() const { return completedAtOnce_; }
    bool deferredRegistered() const { return deferredRegistered_; }
    int detailRequests() const { return detailRequests_; }

  private:
    void Later(std::function<void()> event) { queued_.push_back(std::move(event)); }

    AppleStoreListener* listener_ = nullptr;
    std::map<std::string, AppleProduct> products_;
    std::vector<std::function<void()>> queued_;
    std::vector<std::string> started_;
    std::vector<std::string> confirmedPending_;
    std::vector<std::string> completedAtOnce_;
    bool initialized_ = false;
    bool deferredRegistered_ = false;
    int detailRequests_ = 0;
    int receipts_ = 0;
};

}  // namespace platform
