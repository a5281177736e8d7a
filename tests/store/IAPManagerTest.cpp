/*
 * Runs purchases through IAPManager against a local store and checks the three things a buy can
 * leave behind: a message on the HUD strip, an analytics event and an open store sheet. The
 * fixture gives each test a new world with preferences and a hidden strip, and the tests add the
 * store and the purchase manager themselves. Table tests share one connected store between rows,
 * so each row has to cancel the sheet, run two frames and drain the strip before the next one
 * starts. Logged events, the offer id and preferences are reached through statics, so rows that
 * depend on them clear or reload them first.
 */
#include "store/IAPManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundations/ENUM_prefsKeys.h"
#include "foundations/UplayerPrefs.h"
#include "services/FirebaseAnalytics.h"
#include "store/StoreManager.h"
#include "support/ConnectedStore.h"
#include "support/TestWorld.h"
#include "ui/GameHudController.h"

namespace {

using platform::PurchaseFailureReason;

std::string Key(ENUM_prefsKeys key) {
    return ToString(key);
}

class IAPManagerTest : public ::testing::Test {
  protected:
    test::TestWorld world{"2026-03-01T10:00:00Z"};
    GameHudController* hud = nullptr;

    // The text object is a child of the strip, and the strip starts hidden, so TakeMessage reads
    // as empty until the code under test shows something.
    void SetUp() override {
        world.Object("Prefs")->AddComponent<UplayerPrefs>();
        hud = world.Object("Hud")->AddComponent<GameHudController>();
        hud->warningMsg = world.Object("Warning");
        hud->warningMsg->SetActive(false);
        hud->messageText = world.Object("Text", hud->warningMsg.get())->AddComponent<engine::Text>();
    }

    // The message strip's text, cleared for the next one; empty when nothing was shown.
    std::string TakeMessage() {
        // Visibility decides, not the text: a hidden strip gives an empty result even if old text
        // is still in it.
        if (!hud->warningMsg->activeSelf()) return "";
        // Hiding and clearing makes each message readable once. A second call returns an empty
        // string unless something new was shown, and the loops below rely on that.
        hud->warningMsg->SetActive(false);
        const std::string text = hud->messageText->text;
        hud->messageText->text.clear();
        return text;
    }

    // Names come back in the order they were logged. Tests compare the whole vector, so an extra
    // or repeated event fails as well as a missing one.
    std::vector<std::string> Events() const {
        std::vector<std::string> names;
        for (const auto& event : FirebaseAnalytics::loggedEvents) names.push_back(event.name);
        return names;
    }
};

TEST_F(IAPManagerTest, TheStoreIsInitialisedOnceAndUntilThenEveryPurchaseIsRefused) {
    auto store = std::make_shared<platform::LocalStore>(std::filesystem::path());
    // Installed before the components are added, and kept in a shared pointer, so that the request
    // counter read below belongs to the store they talk to.
    platform::Store::Install(store);
    auto* selector = world.Object("Selector")->AddComponent<StoreManager>();
    IAPManager* iap = world.Object("IAP")->AddComponent<IAPManager>();
    // No frame has run since the component was added, so the connection cannot have finished and
    // the buy must be refused.
    iap->BuyProductID("180diamonds");
    EXPECT_EQ(TakeMessage(), "Purchase not initialized. Please, restart the game.");
    world.Frames(1);  // the selector's start asks again while the first initialisation runs
    world.Frames(6);
    EXPECT_EQ(store->initializeRequests, 1);
    EXPECT_TRUE(iap->IsInitialized());
    // A third request, this time after the connection is up, must not reach the store either: the
    // counter stays at 1.
    selector->InitializeIap();
    world.Frames(3);
    EXPECT_EQ(store->initializeRequests, 1);
    // Being initialised is not remembered once reached: losing the store turns it off again and
    // brings back the same refusal as before the first connection.
    store->Disconnect("maintenance");
    EXPECT_FALSE(iap->IsInitialized());
    iap->BuyProductID("180diamonds");
    EXPECT_EQ(TakeMessage(), "Purchase not initialized. Please, restart the game.");
}

// After one lifetime booster its four products are refused; the other booster's stay buyable.
TEST_F(IAPManagerTest, ALifetimeBoosterRefusesItsOwnKindOnly) {
    test::ConnectedStore shop(world);
    const char* speed[] = {"speedtwo_30", "speedtwo_90", "speedtwo_180", "speedtwo_lifetime"};
    const char* earning[] = {"extra_earning_30", "extra_earning_90", "extra_earning_180",
                             "extra_earning_lifetime"};
    // Both lists must hold four ids, since the loop below runs to 4 without asking for a length,
    // and the lifetime id must be one of the refused ones.
    struct Case {
        ENUM_prefsKeys flag;
        const char* const* refused;
        const char* const* buyable;
        const char* kindMessage;
        const char* lifetime;
    };
    const Case cases[] = {
        {ENUM_prefsKeys::HasPurchasedUnlimitedSpeedBoost, speed, earning,
         "You cannot purchase another speed booster after buying the unlimited version.",
         "speedtwo_lifetime"},
        {ENUM_prefsKeys::HasPurchasedUnlimitedEarnings, earning, speed,
         "You cannot purchase another earning booster after buying the unlimited version.",
         "extra_earning_lifetime"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Key(c.flag));
        // Without this the first row's flag would still be set in the second row, and the products
        // expected to be buyable there would be refused.
        UplayerPrefs::DeleteAll();
        UplayerPrefs::SetInt(Key(c.flag), 1);
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(c.refused[i]);
            shop.iap->BuyProductID(c.refused[i]);
            // The std::string on the right makes this compare characters, not pointers. With the
            // speed flag set, speedtwo_30 gets the message about the kind, while speedtwo_lifetime
            // gets the one about owning that very product.
            EXPECT_EQ(TakeMessage(), c.refused[i] == std::string(c.lifetime)
                                         ? "You have already purchased this lifetime product."
                                         : c.kindMessage);
            // A refusal comes before the store is asked, so no sheet may be open.
            EXPECT_EQ(shop.SheetProduct(), "");
            shop.iap->BuyProductID(c.buyable[i]);
            EXPECT_EQ(TakeMessage(), "");
            EXPECT_EQ(shop.SheetProduct(), c.buyable[i]);
            // The sheet just opened has to be closed before the next id is tried. The two frames
            // let the cancellation arrive, and its message is thrown away so that the next check
            // does not read it.
            shop.store->Cancel();
            world.Frames(2);
            TakeMessage();
        }
    }
}

TEST_F(IAPManagerTest, EntryPointsLogTheirEventAndRefuseWhatTheStoreDoesNotSell) {
    test::ConnectedStore shop(world);
    struct Case {
        const char* what;
        std::function<void(IAPManager&)> buy;
        std::vector<std::string> events;
        std::string message;
        std::string sheet;
    };
    // The pack index counts from zero: 1 opens the sheet for special_onetime_offer_02, while 3
    // matches no id, so its event stops after the prefix and the buy is refused.
    const Case cases[] = {
        {"no big offer yet",
         [](IAPManager& iap) { iap.SpecialOffer(); },
         {"Click_BigOffer_Button"},
         "Not purchasing product!",
         ""},
        {"an emptied big offer",
         [](IAPManager& iap) {
             // The offer id is static, so emptying it outlives this row; the loop loads it again
             // before each buy. An empty id ends the call early, with neither event nor message,
             // unlike the row before it, which logs its click and is then refused.
             IAPManager::OFFER.clear();
             iap.SpecialOffer();
         },
         {},
         "",
         ""},
        {"a fourth pack",
         [](IAPManager& iap) { iap.BuyNewOneTimeOffer(3); },
         {"Clicked_Buy_"},
         "Not purchasing product!",
         ""},
        {"the second pack",
         [](IAPManager& iap) { iap.BuyNewOneTimeOffer(1); },
         {"Clicked_Buy_special_onetime_offer_02"},
         "",
         "special_onetime_offer_02"},
        {"the 2550 pack",
         [](IAPManager& iap) { iap.Buy2550Diamond(); },
         {"Click_2550Diamond_Button"},
         "",
         "2250_diamonds"},
        {"membership",
         [](IAPManager& iap) { iap.BuyMemberShip(); },
         {"Click_MemeberShip_Button"},
         "",
         "membership"},
        {"a withdrawn product",
         [&shop](IAPManager& iap) {
             // This works only while the first product in the list is the mini pack bought on the
             // next line. The flag is not set back, so a row added after this one would find that
             // product still withdrawn.
             shop.iap->_products.front().availableToPurchase = false;
             iap.PurchaseItem(IAPManager::PRODUCT_MINI_PACK);
         },
         {"Purchase_Click"},
         "Not purchasing product!",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FirebaseAnalytics::loggedEvents.clear();
        IAPManager::LoadCurrentOfferSku();
        c.buy(*shop.iap);
        EXPECT_EQ(Events(), c.events);
        EXPECT_EQ(TakeMessage(), c.message);
        EXPECT_EQ(shop.SheetProduct(), c.sheet);
        // Rows that opened no sheet go through the same cancel, so the clean-up needs no case of
        // its own.
        shop.store->Cancel();
        world.Frames(2);
        TakeMessage();
    }
}

TEST_F(IAPManagerTest, EachFailureReasonHasItsMessageAndNothingIsGranted) {
    test::ConnectedStore shop(world);
    // The first six reasons have a text of their own; the last two show the fallback, which is a
    // fixed prefix followed by the reason's name.
    const std::pair<PurchaseFailureReason, const char*> cases[] = {
        {PurchaseFailureReason::ExistingPurchasePending, "A purchase is already pending."},
        {PurchaseFailureReason::ProductUnavailable, "Product is currently unavailable."},
        {PurchaseFailureReason::SignatureInvalid, "Invalid purchase signature."},
        {PurchaseFailureReason::UserCancelled, "Purchase cancelled."},
        {PurchaseFailureReason::PaymentDeclined, "Payment was declined."},
        {PurchaseFailureReason::DuplicateTransaction, "Duplicate purchase detected."},
        {PurchaseFailureReason::Unknown, "Purchase failed: Unknown"},
        {PurchaseFailureReason::PurchasingUnavailable, "Purchase failed: PurchasingUnavailable"},
    };
    for (const auto& [reason, message] : cases) {
        SCOPED_TRACE(message);
        // Set again for every row, before the purchase starts. The failure then arrives within the
        // two frames, without the test pressing anything on the sheet.
        shop.store->failNextPurchase = reason;
        shop.iap->PurchaseItem("warp_30");
        world.Frames(2);
        EXPECT_EQ(TakeMessage(), message);
        // No order may be left pending, because a pending one could still be paid out later.
        EXPECT_TRUE(shop.store->Orders(platform::StoreOrder::State::Pending).empty());
    }
}

TEST_F(IAPManagerTest, PricesComeFromTheStoreAndAreEmptyForAnUnknownProduct) {
    test::ConnectedStore shop(world);
    EXPECT_EQ(shop.iap->GetProductPriceBySKU("membership"), "$4.99");
    EXPECT_DOUBLE_EQ(shop.iap->GetProductPriceValueBySKU("5700diamonds"), 47.99);
    EXPECT_DOUBLE_EQ(shop.iap->GetOnlyProductPriceBySKU("coinpack_01"), 0.99);
    EXPECT_EQ(shop.iap->GetProductISOBySKU("coinpack_01"), "USD");
    // An id the store does not know is no error: the text getters give an empty string and the
    // numeric one gives 0.
    EXPECT_EQ(shop.iap->GetProductPriceBySKU("nothing"), "");
    EXPECT_EQ(shop.iap->GetProductPriceValueBySKU(""), 0);
    EXPECT_EQ(shop.iap->GetProductISOBySKU("nothing"), "");
}

// The selector forwards only for Google Play: another store gets no event, no page, no purchase.
TEST_F(IAPManagerTest, TheSelectorForwardsNothingForAnotherStore) {
    test::ConnectedStore shop(world);
    auto* selector = world.Object("Selector")->AddComponent<StoreManager>();
    world.Frames(1);
    const std::function<void(StoreManager&)> calls[] = {
        [](StoreManager& s) { s.BuyItem("warp_30"); }, [](StoreManager& s) { s.GetMemberShip(); },
        [](StoreManager& s) { s.Get30Diamond(); },     [](StoreManager& s) { s.Get5700Diamond(); },
        [](StoreManager& s) { s.GetLimitedOffer(); },  [](StoreManager& s) { s.GetSpecialOffer(); },
    };
    for (ENUM_Store other : {ENUM_Store::AppStore, ENUM_Store::CafeBazaar}) {
        // Changed after the selector's start has run, so the forwarding calls must read the field
        // at the time of the call.
        selector->store = other;
        FirebaseAnalytics::loggedEvents.clear();
        for (const auto& call : calls) call(*selector);
        EXPECT_TRUE(Events().empty());
        EXPECT_EQ(shop.SheetProduct(), "");
    }
    // The same selector with only the store changed now logs and opens a sheet, which shows that
    // the silence above came from the store value and not from a setup that could not buy at all.
    selector->store = ENUM_Store::GooglePlay;
    selector->Get960Diamond();
    EXPECT_EQ(Events(), std::vector<std::string>{"Click_960Diamond_Button"});
    EXPECT_EQ(shop.SheetProduct(), "960diamonds");
}

}  // namespace
