/*
 * Keeps a scripted app store in memory and turns each outcome into a queued event. Initialize,
 * Complete, Fail and Defer put a closure in the queue, and Update runs them and calls the
 * listener. Products exist only once the Initialize event has run, so an outcome asked for earlier
 * finds no product and is dropped.
 */
#include "platform/AppleStore.h"

#include <algorithm>

#include "engine/core/Statics.h"

namespace platform {
namespace {
std::shared_ptr<AppleStore>& Installed() {
    static std::shared_ptr<AppleStore> store;
    return store;
}
engine::StaticReset reset([] { Installed().reset(); });
}  // namespace

AppleStore& AppleStore::Current() {
    if (!Installed()) Installed() = std::make_shared<AppleStore>();
    return *Installed();
}

void AppleStore::Install(std::shared_ptr<AppleStore> store) {
    Installed() = std::move(store);
}

void AppleStore::Initialize(const std::vector<ProductDefinition>& products, AppleStoreListener* listener) {
    listener_ = listener;
    Later([this, products] {
        // Forget may have cleared the listener between the call and this event, so it is looked at
        // again here; without one no product is listed.
        if (!listener_) return;
        if (failInitialize) return listener_->OnInitializeFailed("PurchasingUnavailable", *failInitialize);
        for (const ProductDefinition& definition : products) {
            if (definition.id.empty()) continue;
            AppleProduct product;
            product.id = definition.id;
            product.kind = definition.kind;
            product.availableToPurchase =
                std::find(unavailable.begin(), unavailable.end(), definition.id) == unavailable.end();
            // A repeated id overwrites the earlier entry: the last definition counts.
            products_[definition.id] = product;
        }
        // Set before the call-back, so a listener asking initialized() from OnInitialized gets
        // true.
        initialized_ = true;
        listener_->OnInitialized();
    });
}

void AppleStore::Forget(const AppleStoreListener* listener) {
    // A former listener going away must not detach the one that replaced it.
    if (listener_ == listener) listener_ = nullptr;
}

const AppleProduct* AppleStore::WithId(const std::string& id) const {
    auto it = products_.find(id);
    return it == products_.end() ? nullptr : &it->second;
}

void AppleStore::InitiatePurchase(const std::string& id, const std::string& /*developerPayload*/) {
    started_.push_back(id);
}

void AppleStore::ConfirmPendingPurchase(const std::string& id) {
    confirmedPending_.push_back(id);
}

void AppleStore::Complete(const std::string& id, std::vector<engine::SystemTime> expiries) {
    auto it = products_.find(id);
    if (it == products_.end()) return;
    it->second.receipt = "receipt-" + std::to_string(++receipts_);
    it->second.subscriptionExpiries = std::move(expiries);
    // The copy fixes what the listener will see: two Completes before one Update deliver receipt-1
    // and then receipt-2, not receipt-2 twice.
    const AppleProduct product = it->second;
    Later([this, product] {
        if (!listener_) return;
        if (listener_->ProcessPurchase(product) == AppleStoreListener::ProcessingResult::Complete)
            completedAtOnce_.push_back(product.id);
    });
}

void AppleStore::Fail(const std::string& id, PurchaseFailureReason reason) {
    auto it = products_.find(id);
    if (it == products_.end()) return;
    const AppleProduct product = it->second;
    Later([this, product, reason] {
        if (listener_) listener_->OnPurchaseFailed(product, reason);
    });
}

void AppleStore::Defer(const std::string& id) {
    auto it = products_.find(id);
    if (it == products_.end()) return;
    const AppleProduct product = it->second;
    Later([this, product] {
        if (listener_ && deferredRegistered_) listener_->OnDeferred(product);
    });
}

void AppleStore::Update() {
    std::vector<std::function<void()>> now;
    // Call-backs may queue new events; they land in the emptied queue and wait for the next
    // Update, while the vector this loop walks stays unchanged.
    now.swap(queued_);
    for (auto& event : now) event();
}

}  // namespace platform
