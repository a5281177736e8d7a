/*
 * Drives the App Store purchase manager against a scripted store and checks what it starts,
 * confirms and tells the player. IosWorld installs the store first and then builds the message
 * strip and the manager. A test starts a purchase through a Buy method, lets the store complete,
 * defer or fail it, and runs a frame before looking at the result. Two things block a new
 * purchase: the flag for an open purchase and the list of products not yet consumed.
 */
#include "store/IAPIOSManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundations/DevelopmentManager.h"
#include "foundations/UplayerPrefs.h"
#include "store/DiamondShopNewHud.h"
#include "support/TestWorld.h"
#include "ui/GameHudController.h"

namespace {

using platform::AppleStore;

// The App Store path on the listener-form stand-in, with the message strip.
struct IosOptions {
    // Shortens the wait before an unanswered purchase is confirmed pending from 10 s to 2 s.
    bool iosTestSwitch = false;
    // When set, initialisation fails with this text; when empty, the store starts normally.
    std::optional<std::string> failInitialize;
};

struct IosWorld {
    // The order matters: the store must be installed with its failure setting, and the switch and
    // message strip must exist, before the manager is added and the two frames let it initialise.
    explicit IosWorld(IosOptions options = IosOptions()) {
        store->failInitialize = options.failInitialize;
        AppleStore::Install(store);
        world.Object("Prefs")->AddComponent<UplayerPrefs>();
        world.Object("Dev")->AddComponent<DevelopmentManager>()->IAPIosTest = options.iosTestSwitch;
        hud = world.Object("Hud")->AddComponent<GameHudController>();
        hud->warningMsg = world.Object("Warning");
        hud->warningMsg->SetActive(false);
        hud->messageText = world.Object("Text", hud->warningMsg.get())->AddComponent<engine::Text>();
        iap = world.Object("IAPIOS")->AddComponent<IAPIOSManager>();
        world.Frames(2);
    }
    // Reading a message also hides the strip and clears its text, so the next call returns a
    // message shown since then, or an empty string if there was none.
    std::string TakeMessage() {
        if (!hud->warningMsg->activeSelf()) return "";
        hud->warningMsg->SetActive(false);
        const std::string text = hud->messageText->text;
        hud->messageText->text.clear();
        return text;
    }

    test::TestWorld world{"2026-03-01T10:00:00Z"};
    std::shared_ptr<AppleStore> store = std::make_shared<AppleStore>();
    GameHudController* hud = nullptr;
    IAPIOSManager* iap = nullptr;
};

class IosPurchaseTest : public ::testing::Test {
  protected:
    IosWorld w;
    // These references are bound to members of w, so w has to be declared before them.
    std::shared_ptr<AppleStore>& store = w.store;
    IAPIOSManager*& iap = w.iap;
    test::TestWorld& world = w.world;
    std::string TakeMessage() { return w.TakeMessage(); }
};

TEST_F(IosPurchaseTest, ItDeclaresItsSixteenConsumablesAndRegistersTheDeferredListener) {
    ASSERT_TRUE(iap->IsInitialized());
    EXPECT_EQ(IAPIOSManager::DeclaredProducts().size(), 16u);
    EXPECT_TRUE(store->WithId("Zorv_30diamonds"));
    EXPECT_FALSE(store->WithId("Zorv_Membership")) << "the membership is not declared";
    EXPECT_TRUE(store->deferredRegistered());
    EXPECT_EQ(store->detailRequests(), 2);
}

// The first purchase is never answered and therefore stays open. The block covers other products
// as well as the same one, and neither refused call reaches the store.
TEST_F(IosPurchaseTest, ASecondPurchaseWhileOneIsOpenIsRefused) {
    iap->Buy30Diamond();
    EXPECT_EQ(TakeMessage(), "");
    iap->Buy30Diamond();
    EXPECT_EQ(TakeMessage(), "Another Purchase in progress.");
    iap->Buy180Diamond();
    EXPECT_EQ(TakeMessage(), "Another Purchase in progress.");
    EXPECT_EQ(store->started(), std::vector<std::string>{"Zorv_30diamonds"});
}

TEST_F(IosPurchaseTest, ProductsTheStoreDoesNotSellAreRefused) {
    struct Case {
        const char* name;
        std::function<void(IAPIOSManager&)> buy;
    };
    const std::vector<Case> cases = {
        {"membership", [](IAPIOSManager& m) { m.BuyMemberShip(); }},
        {"one-time pack 0", [](IAPIOSManager& m) { m.BuyNewOneTimeOffer(0); }},
        {"one-time pack 7", [](IAPIOSManager& m) { m.BuyNewOneTimeOffer(7); }},
        {"a Google Play id", [](IAPIOSManager& m) { m.PurchaseItem("coinpack_01"); }},
    };
    // A refusal must not leave the purchase marked as open. If it did, the second case would
    // already get the message about another purchase in progress.
    for (const Case& c : cases) {
        c.buy(*iap);
        EXPECT_EQ(TakeMessage(), "Not purchasing product!") << c.name;
    }
    EXPECT_TRUE(store->started().empty());
    EXPECT_FALSE(iap->m_PurchaseInProgress);
}

TEST(IosPurchase, BeforeInitialisationEveryPurchaseIsRefused) {
    IosWorld w({.failInitialize = "no network"});
    EXPECT_FALSE(w.iap->IsInitialized());
    w.iap->Buy30Diamond();
    EXPECT_EQ(w.TakeMessage(), "BuyProductID FAIL. Not initialized.");
}

TEST(IosPurchase, AnUnansweredPurchaseIsConfirmedPendingAfterItsWaitAndStaysBlockedUntilItsAnswer) {
    for (bool testSwitch : {false, true}) {
        SCOPED_TRACE(testSwitch ? "IAPIosTest on" : "IAPIosTest off");
        IosWorld w({.iosTestSwitch = testSwitch});
        w.iap->Buy420Diamond();
        const double wait = testSwitch ? 2 : 10;
        // The check falls half a second either side of the wait: 9.5 s and 10.5 s with the switch
        // off, 1.5 s and 2.5 s with it on. Waiting twice as long again must not confirm a second
        // time.
        w.world.Advance(wait - 0.5);
        EXPECT_TRUE(w.store->confirmedPending().empty());
        w.world.Advance(1);
        EXPECT_EQ(w.store->confirmedPending(), std::vector<std::string>{"Zorv_420diamonds"});
        w.world.Advance(wait * 2);
        EXPECT_EQ(w.store->confirmedPending().size(), 1u) << "confirmed once";
        // Clearing the flag by hand takes away the first block, so this attempt reaches the check
        // on unconsumed products. The store's answer then removes the product from that list, and
        // the same pack can be bought again.
        w.iap->m_PurchaseInProgress = false;
        w.iap->Buy420Diamond();
        EXPECT_EQ(w.TakeMessage(), "UnConsumed product!");
        EXPECT_EQ(w.store->started().size(), 1u);
        w.store->Complete("Zorv_420diamonds");
        w.world.Frames(1);
        EXPECT_TRUE(w.iap->unConsumeProducts.empty());
        w.iap->Buy420Diamond();
        EXPECT_EQ(w.store->started().size(), 2u);
    }
}

// There is no shop in this test, yet the purchase is still completed. On an Apple device the same
// situation leaves it unconfirmed, as the next test shows.
TEST_F(IosPurchaseTest, OffAnAppleDeviceAPurchaseIsAnsweredCompleteWithoutAGrant) {
    ASSERT_FALSE(iap->applePlatform);
    iap->Buy960Diamond();
    store->Complete("Zorv_960diamonds");
    world.Frames(1);
    EXPECT_EQ(store->completedAtOnce(), std::vector<std::string>{"Zorv_960diamonds"});
    EXPECT_FALSE(iap->m_PurchaseInProgress);
    EXPECT_TRUE(iap->unConsumeProducts.empty());
}

TEST_F(IosPurchaseTest, OnAnAppleDeviceADiamondPackIsConfirmedOnlyWhenTheShopCanPayIt) {
    iap->applePlatform = true;
    iap->Buy2550Diamond();
    store->Complete("Zorv_2250diamonds");
    world.Frames(1);
    EXPECT_TRUE(store->completedAtOnce().empty()) << "no shop to pay it: left for the store to deliver again";

    auto* shop = world.Object("Shop")->AddComponent<DiamondShopNewHud>();
    // The counts and the skus are listed in the same order, so 2250diamonds stands beside the pack
    // of 2550 and the shop can now pay it.
    shop->result.result = {{.count = 30}, {.count = 2550}};
    shop->diamondShopSku = {"Zorv_30diamonds", "Zorv_2250diamonds"};
    iap->Buy2550Diamond();
    store->Complete("Zorv_2250diamonds");
    world.Frames(1);
    EXPECT_EQ(store->completedAtOnce(), std::vector<std::string>{"Zorv_2250diamonds"});
}

TEST_F(IosPurchaseTest, AFailureOrADeferralTellsThePlayer) {
    iap->Buy5700Diamond();
    // A deferral is not a final answer, so the purchase stays open after its message. The failure
    // that follows ends it, clearing both the flag and the unconsumed list so that the player can
    // try again.
    store->Defer("Zorv_5700diamonds");
    world.Frames(1);
    EXPECT_EQ(TakeMessage(), "Your purchase will be completed when it is approved.");
    EXPECT_TRUE(iap->m_PurchaseInProgress) << "a deferred purchase stays open";
    store->Fail("Zorv_5700diamonds", platform::PurchaseFailureReason::UserCancelled);
    world.Frames(1);
    EXPECT_EQ(TakeMessage(), "Purchase failed. Try again!");
    EXPECT_FALSE(iap->m_PurchaseInProgress);
    EXPECT_TRUE(iap->unConsumeProducts.empty());
}

}  // namespace
