/*
 * Drives LocalStore from the request for a product to the confirmed order and checks what its
 * listener hears. Purchase opens a sheet, Buy accepts it, and the answer arrives with a later
 * Update, which OpenStore wraps as Pump. Orders live in a database file, so opening a second
 * OpenStore on the same path plays the part of restarting the game. Failures are provoked through
 * the store's own switches, such as failConfirm and throwOnPurchase.
 */
#include "platform/Store.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "store/IAPManager.h"
#include "support/TestWorld.h"

namespace {

using platform::LocalStore;
using platform::PurchaseFailureReason;
using platform::StoreOrder;

// What the store told its listener, in order.
struct Heard {
    std::vector<std::string> events;
    std::vector<StoreOrder> pending;
    std::vector<StoreOrder> confirmed;
    std::vector<StoreOrder> failed;
    std::vector<platform::StoreProduct> products;
    // Holds the count from the latest purchases fetch. After a restart a confirmed order is
    // counted here and no longer arrives as pending.
    size_t fetchedConfirmed = 0;
};

// A store on a file of the test's data folder, connected and with the game's products fetched.
struct OpenStore {
    // Declared before the store so that it outlives it: the listener's callbacks write here. They
    // capture `this`, so an OpenStore has to stay where it was built.
    Heard heard;
    std::unique_ptr<LocalStore> store;

    explicit OpenStore(const std::filesystem::path& file) : store(std::make_unique<LocalStore>(file)) {
        platform::Store::Listener listener;
        listener.connected = [this] { heard.events.push_back("connected"); };
        listener.productsFetched = [this](const auto& products) { heard.products = products; };
        listener.purchasesFetched = [this](const auto& orders) { heard.fetchedConfirmed = orders.size(); };
        listener.pending = [this](const StoreOrder& o) { heard.pending.push_back(o); };
        listener.confirmed = [this](const StoreOrder& o) { heard.confirmed.push_back(o); };
        listener.failed = [this](const StoreOrder& o) { heard.failed.push_back(o); };
        // The listener goes in before Connect, so nothing the connection reports can be missed.
        store->SetListener(listener);
        store->Connect({});
        store->FetchProducts(IAPManager::Catalogue());
        // Purchases are asked for after this pump, once the connection and the products have been
        // dealt with. The second pump brings the purchases, so a test starts with the orders left
        // over from an earlier store already in `heard`.
        Pump();
        store->FetchPurchases();
        Pump();
    }
    void Pump() { store->Update(0); }
};

class StoreTest : public ::testing::Test {
  protected:
    test::TestWorld world{"2026-03-01T10:00:00Z"};
    // Initialised from the world's data folder, so it must stay declared after `world`.
    std::filesystem::path file = world.dataDir() / LocalStore::kFileName;
};

TEST_F(StoreTest, EveryProductOfTheGameIsSoldWithItsPriceAndMembershipIsTheOneSubscription) {
    OpenStore open(file);
    ASSERT_EQ(open.heard.products.size(), IAPManager::Catalogue().size());
    for (const platform::StoreProduct& product : open.heard.products) {
        SCOPED_TRACE(product.id);
        EXPECT_EQ(product.priceText.front(), '$');
        EXPECT_GT(product.priceValue, 0);
        EXPECT_EQ(product.isoCurrencyCode, "USD");
        // Comparing the two conditions checks both directions: membership must be a subscription,
        // and no other product may be one.
        EXPECT_EQ(product.kind == platform::ProductKind::Subscription, product.id == "membership");
    }
}

// A bought order stays pending in the file until confirmed; a new store on the same file (the
// next start) delivers it again, and once confirmed never again.
TEST_F(StoreTest, TheSheetsBuyKeepsTheOrderUntilItIsConfirmedAcrossRestarts) {
    std::string transaction;
    {
        OpenStore open(file);
        open.store->Purchase("180diamonds");
        // An assertion and not an expectation, because the next lines dereference the result.
        ASSERT_TRUE(open.store->Showing());
        EXPECT_EQ(open.store->Showing()->title, "180 Diamonds");
        EXPECT_EQ(open.store->Showing()->priceText, "$2.39");
        open.store->Buy();
        EXPECT_FALSE(open.store->Showing());
        EXPECT_TRUE(open.heard.pending.empty()) << "the answer comes with the next update";
        open.Pump();
        ASSERT_EQ(open.heard.pending.size(), 1u);
        const StoreOrder& order = open.heard.pending.front();
        // Copied out because `heard` goes away with this block, and the order delivered after the
        // restart is compared with it.
        transaction = order.transactionId;
        EXPECT_EQ(order.cart, std::vector<std::string>{"180diamonds"});
        EXPECT_FALSE(order.purchaseToken.empty());
        EXPECT_NE(order.purchaseToken, transaction);
        EXPECT_EQ(open.store->Orders(StoreOrder::State::Pending).size(), 1u);
    }
    {
        // The first store is destroyed before this one opens the file, so the order it delivers
        // can only have come from disk.
        OpenStore again(file);
        ASSERT_EQ(again.heard.pending.size(), 1u) << "unconfirmed: delivered at the next connect";
        EXPECT_EQ(again.heard.pending.front().transactionId, transaction);
        again.store->Confirm(again.heard.pending.front());
        again.Pump();
        ASSERT_EQ(again.heard.confirmed.size(), 1u);
        EXPECT_EQ(again.heard.confirmed.front().state, StoreOrder::State::Confirmed);
    }
    OpenStore third(file);
    EXPECT_TRUE(third.heard.pending.empty());
    EXPECT_EQ(third.heard.fetchedConfirmed, 1u);
}

TEST_F(StoreTest, EveryOtherOutcomeIsAFailedOrderWithItsReason) {
    struct Case {
        const char* what;
        // Runs on a store that is already connected and has its products. The failure it causes is
        // heard at the pump that follows.
        std::function<void(LocalStore&)> arrange;
        PurchaseFailureReason reason;
    };
    const Case cases[] = {
        {"the buyer cancels", [](LocalStore& s) { s.Purchase("420diamonds"), s.Cancel(); },
         PurchaseFailureReason::UserCancelled},
        {"a second purchase while the sheet is open",
         [](LocalStore& s) { s.Purchase("420diamonds"), s.Purchase("960diamonds"); },
         PurchaseFailureReason::ExistingPurchasePending},
        {"a product the store has withdrawn",
         [](LocalStore& s) { s.unavailable = {"960diamonds"}, s.Purchase("960diamonds"); },
         PurchaseFailureReason::ProductUnavailable},
        {"a product the game never declared", [](LocalStore& s) { s.Purchase("unknown_pack"); },
         PurchaseFailureReason::ProductUnavailable},
        {"a declined payment",
         [](LocalStore& s) {
             // The reason is set before the request it applies to. Buy is not called here, so the
             // failure does not wait for the sheet to be accepted.
             s.failNextPurchase = PurchaseFailureReason::PaymentDeclined, s.Purchase("warp_30");
         },
         PurchaseFailureReason::PaymentDeclined},
        {"a lost connection", [](LocalStore& s) { s.Disconnect("gone"), s.Purchase("warp_30"); },
         PurchaseFailureReason::PurchasingUnavailable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has a database of its own, named after its description, so an order or failure
        // from one cannot show up in the next.
        OpenStore open(world.dataDir() / (std::string(c.what) + ".sqlite3"));
        c.arrange(*open.store);
        open.Pump();
        // For the second purchase this one failure belongs to the refused request. The first
        // product's sheet has had no answer yet and adds nothing.
        ASSERT_EQ(open.heard.failed.size(), 1u);
        EXPECT_EQ(open.heard.failed.back().failureReason, c.reason);
        EXPECT_TRUE(open.heard.pending.empty());
        EXPECT_TRUE(open.store->Orders(StoreOrder::State::Pending).empty()) << "nothing is recorded";
    }
}

TEST_F(StoreTest, ARefusedRequestThrowsAndAFailedConfirmationLeavesTheOrderPending) {
    OpenStore open(file);
    open.store->throwOnPurchase = true;
    EXPECT_THROW(open.store->Purchase("warp_30"), std::runtime_error);
    open.store->throwOnPurchase = false;
    // Makes a pending order without going through the sheet, so that the confirmation can be
    // tested by itself.
    const StoreOrder order = open.store->RecordPendingOrder("warp_30");
    open.store->failConfirm = true;
    open.store->Confirm(order);
    open.Pump();
    // A confirmation that fails is still reported through the `confirmed` callback, with the state
    // Failed. A listener has to look at the state before it treats the order as finished.
    ASSERT_EQ(open.heard.confirmed.size(), 1u);
    EXPECT_EQ(open.heard.confirmed.front().state, StoreOrder::State::Failed);
    EXPECT_EQ(open.store->Orders(StoreOrder::State::Pending).size(), 1u);
}

TEST_F(StoreTest, AMembershipOrderCarriesItsWeekAndTrial) {
    OpenStore open(file);
    open.store->freeTrial = true;
    const StoreOrder order = open.store->RecordPendingOrder("membership");
    ASSERT_EQ(order.purchased.size(), 1u);
    ASSERT_TRUE(order.purchased.front().subscription);
    // The term is measured against the device clock right after the order was made. duration_cast
    // drops a partial hour, so a clock that had moved on by one second would give 167 instead of
    // 168.
    const auto term = order.purchased.front().subscription->expiry - engine::DeviceClock::UtcNow();
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::hours>(term).count(), 7 * 24);
    EXPECT_TRUE(order.purchased.front().subscription->freeTrial);
    // Read back through Orders, because the returned object alone would not show that the term was
    // stored.
    const std::vector<StoreOrder> kept = open.store->Orders(StoreOrder::State::Pending);
    ASSERT_EQ(kept.size(), 1u);
    ASSERT_TRUE(kept.front().purchased.front().subscription) << "the term is kept with the order";
    // freeTrial is still set here, yet a product that is not a subscription gets no term.
    EXPECT_FALSE(open.store->RecordPendingOrder("warp_30").purchased.front().subscription);
}

}  // namespace
