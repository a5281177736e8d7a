#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundations/ENUM_prefsKeys.h"
#include "foundations/UplayerPrefs.h"
#include "minigames/rescue/MiniSave.h"
#include "playfield/BoxManager.h"
#include "playfield/CarRepository.h"
#include "playfield/ParkingLotManager.h"
#include "playfield/RacePathManager.h"
#include "services/BannerManager.h"
#include "session/CoinManager.h"
#include "session/DiamondManager.h"
#include "session/EarningBoosterManager.h"
#include "session/SpeedBoosterManager.h"
#include "store/CarExhibitionHandler.h"
#include "store/DiamondShopNewHud.h"
#include "store/IAPManager.h"
#include "store/MemberShipManager.h"
#include "store/PowerUpShopManager.h"
#include "support/ConnectedStore.h"
#include "support/SessionScene.h"
#include "support/TestWorld.h"
#include "ui/GameHudController.h"

namespace {

using platform::StoreOrder;

std::string Key(ENUM_prefsKeys key) {
    return ToString(key);
}

// A result of -1 means the key was never written, which the tables below use to check that a grant
// left a flag alone.
int Stored(ENUM_prefsKeys key) {
    return UplayerPrefs::GetInt(Key(key), -1);
}

// Replaces the removal of the banner with a counter, so a test can tell one removal from none or
// two.
class CountingBanner : public IAP::BannerManager {
  public:
    int destroyed = 0;
    void DestroyBannerAfterPurchase() override { ++destroyed; }
};

// A main scene's managers with the grant owners that wake with it, connected to the stand-in
// store; diamond packs are credited by a recorder in place of the diamond shop page.
struct GrantWorld {
    // Members are built in this order and destroyed in reverse: the world comes first because
    // everything after it lives in it, and the grant owners exist before the store connects. The
    // fixed start time is 1772359200 in Unix seconds, the base of the membership expiry checked
    // below.
    test::TestWorld world{"2026-03-01T10:00:00Z"};
    test::SessionScene scene{world};
    CountingBanner* banner = world.Object("Banner")->AddComponent<CountingBanner>();
    PowerShop::PowerUpShopManager* powerUps =
        world.Object("PowerUps")->AddComponent<PowerShop::PowerUpShopManager>();
    CarExhibition::CarExhibitionHandler* showroom =
        world.Object("Showroom")->AddComponent<CarExhibition::CarExhibitionHandler>();
    test::ConnectedStore shop{world};
    DiamondShopNewHud* diamondShop = nullptr;

    GrantWorld() {
        scene.WaitForBoard();
        // The page's window has never been shown: its grant works all the same.
        engine::GameObject* window = world.Object("DiamondShopWindow");
        // The window is switched off before the component is added, so the page never sees an
        // active window.
        window->SetActive(false);
        diamondShop = window->AddComponent<DiamondShopNewHud>();
    }

    // The order bought through the sheet and answered; whether the store holds it confirmed.
    bool Buy(const std::string& id) {
        // If PurchaseItem opens no sheet, the order is recorded as pending and passed straight to
        // the purchase manager, so such products take the same grant path as the rest. The four
        // frames let grant and confirmation run. The result is true only when no order at all is
        // pending, so an older unconfirmed order also makes it false.
        shop.iap->PurchaseItem(id);
        if (!shop.store->Showing()) {
            const StoreOrder order = shop.store->RecordPendingOrder(id);
            shop.iap->OnPurchasePending(order);
        } else {
            shop.store->Buy();
        }
        world.Frames(4);
        return shop.store->Orders(StoreOrder::State::Pending).empty();
    }
};

// One product, whether its order ends confirmed, and the checks special to it. The default check
// does nothing, so a row may leave it out.
struct Row {
    std::string id;
    bool paid;
    std::function<void(GrantWorld&)> expect = [](GrantWorld&) {};
};

// Which owner pays each of the 35 products, and the common steps around every grant: nothing
// unpaid is confirmed, banners go off for the player and only a paid consumable is remembered.
TEST(PurchaseGrantsTest, EveryProductIsPaidByItsOwnerAndOnlyPaidOrdersAreConfirmed) {
    // Amounts are written out in the rows because the ids do not give them: "2250_diamonds"
    // credits 2550 and "coinpack_01" credits 30. The balance starts at 0, so it must equal the
    // amount, and the saved value is a whole number kept as text.
    const auto pack = [](const char* id, double diamonds) {
        return Row{id, true, [diamonds](GrantWorld&) {
                       EXPECT_EQ(DiamondManager::quantity, diamonds);
                       EXPECT_EQ(UplayerPrefs::GetString(Key(ENUM_prefsKeys::DiamondQuantity), ""),
                                 std::to_string(static_cast<int>(diamonds)))
                           << "credited and saved";
                   }};
    };
    const auto unpaidOffer = [](const char* id) {
        return Row{id, false, [](GrantWorld&) { EXPECT_EQ(DiamondManager::quantity, 0); }};
    };
    // The loop sets an income of 2 coins per second, so 720 hours pay 2 * 720 * 3600 = 5184000
    // coins.
    const auto warp = [](const char* id, double hours) {
        return Row{id, true,
                   [hours](GrantWorld&) { EXPECT_DOUBLE_EQ(CoinManager::quantity, 2 * hours * 3600); }};
    };
    // The 2 s tolerance covers time running off the booster during the frames of Buy. The lifetime
    // product is a finite 158112000 s, or 1830 days, together with a stored flag; the shorter ones
    // must leave that flag unwritten.
    const auto speed = [](const char* id, int seconds) {
        return Row{id, true, [seconds](GrantWorld&) {
                       EXPECT_NEAR(SpeedBoosterManager::ins->remainingTime, seconds, 2);
                       EXPECT_EQ(Stored(ENUM_prefsKeys::HasPurchasedUnlimitedSpeedBoost),
                                 seconds == 158112000 ? 1 : -1);
                   }};
    };
    // Unlike the speed booster, the lifetime product here switches on an infinite mode. The -1 in
    // its row only selects that branch and is not a time.
    const auto earning = [](const char* id, int seconds) {
        return Row{id, true, [seconds](GrantWorld&) {
                       if (seconds < 0) {
                           EXPECT_TRUE(EarningBoosterManager::ins->isInfiniteBoost);
                           EXPECT_EQ(Stored(ENUM_prefsKeys::HasPurchasedUnlimitedEarnings), 1);
                       } else {
                           EXPECT_NEAR(EarningBoosterManager::ins->remainingTime, seconds, 2);
                           EXPECT_EQ(Stored(ENUM_prefsKeys::HasPurchasedUnlimitedEarnings), -1);
                       }
                   }};
    };
    // The stored count differs per product, and -1 is also what Stored gives for an unwritten key.
    // The vehicle may be boxed on a lot or waiting in the queue, so the two sizes together must be
    // 1.
    const auto plane = [](const char* id, int count) {
        return Row{id, true, [count](GrantWorld&) {
                       EXPECT_EQ(Stored(ENUM_prefsKeys::BuyExtraPlaneCount), count);
                       EXPECT_EQ(BoxManager::ins->bonusBoxQueue.size() +
                                     ParkingLotManager::ins->carInBoxByLotIdex.size(),
                                 1u)
                           << "one vehicle of the top level, boxed";
                   }};
    };
    // Only level 135, the highest in the rows, sets the flag for the last showroom vehicle; for
    // the others the key must stay unwritten.
    const auto showroom = [](const char* id, int level) {
        return Row{
            id, true, [level](GrantWorld&) {
                EXPECT_EQ(CarRepository::lastFreeCar, level) << "unlocked up to the vehicle";
                EXPECT_EQ(
                    BoxManager::ins->bonusBoxQueue.size() + ParkingLotManager::ins->carInBoxByLotIdex.size(),
                    1u)
                    << "the vehicle, boxed";
                EXPECT_EQ(Stored(ENUM_prefsKeys::HasPurchasedLastShowroomPlane), level == 135 ? 1 : -1);
            }};
    };
    const std::vector<Row> rows = {
        {"mini_game_pack", true,
         [](GrantWorld&) { EXPECT_TRUE(MiniMergeGame::Scripts::MiniSave::PackOwned()); }},
        pack("coinpack_01", 30),
        pack("180diamonds", 180),
        pack("420diamonds", 420),
        pack("960diamonds", 960),
        pack("2250_diamonds", 2550),
        pack("5700diamonds", 5700),
        unpaidOffer("festival"),
        unpaidOffer("onetimeoffer"),
        unpaidOffer("offer_x1260"),
        showroom("showroom01", 33),
        showroom("showroom02", 63),
        showroom("showroom03", 80),
        showroom("showroom04", 100),
        showroom("showroom05", 125),
        showroom("showroom06", 135),
        {"membership", true,
         [](GrantWorld&) {
             EXPECT_TRUE(MemberShipManager::ins->isMember);
             EXPECT_EQ(DiamondManager::quantity, 20);
             EXPECT_EQ(Stored(ENUM_prefsKeys::MemberShipBuyStatus), 1);
             // Seven days after the start time is 1772359200 + 604800 = 1772964000. The expiry is
             // kept as a float, whose steps are 128 s at this size, so the tolerance of 200 s has
             // to be wider than one step.
             EXPECT_NEAR(UplayerPrefs::GetFloat(Key(ENUM_prefsKeys::ExpiredTime), -1), 1772359200 + 7 * 86400,
                         200);
         }},
        unpaidOffer("special_onetime_offer_01"),
        unpaidOffer("special_onetime_offer_02"),
        unpaidOffer("special_onetime_offer_03"),
        warp("warp_30", 720),
        warp("warp_180", 4320),
        warp("warp_90", 2160),
        warp("warp_360", 8760),
        speed("speedtwo_30", 2592000),
        speed("speedtwo_180", 15552000),
        speed("speedtwo_90", 7776000),
        speed("speedtwo_lifetime", 158112000),
        earning("extra_earning_30", 2592000),
        earning("extra_earning_180", 15552000),
        earning("extra_earning_90", 7776000),
        earning("extra_earning_lifetime", -1),
        plane("extraplane", 1),
        plane("extraplane2", 0),
        plane("extraplane3", -1),
    };
    // Together with the id check inside the loop this ties the rows to the catalogue one to one,
    // so a product added, removed or moved there fails here until its row follows.
    ASSERT_EQ(rows.size(), IAPManager::Catalogue().size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.id);
        ASSERT_EQ(row.id, IAPManager::Catalogue()[i].id) << "rows follow the catalogue";
        GrantWorld g;
        // Set after the world is up, so that the scene's own start cannot change the numbers the
        // rows compare with.
        RacePathManager::ins->incomePerSec = 2;
        CoinManager::quantity = 0;
        DiamondManager::quantity = 0;
        EXPECT_EQ(g.Buy(row.id), row.paid);
        // This flag is written for unpaid orders too, while the banner itself is removed only
        // after a paid one.
        EXPECT_EQ(Stored(ENUM_prefsKeys::BannerUser), 0);
        // The membership is the one subscription among the rows, so its purchase must not set the
        // flag for a paid consumable.
        const bool consumable = row.id != "membership";
        EXPECT_EQ(Stored(ENUM_prefsKeys::PlayerHadSuccessfulpurchase), consumable && row.paid ? 1 : -1);
        EXPECT_EQ(g.banner->destroyed, row.paid ? 1 : 0);
        if (!row.paid) {
            EXPECT_EQ(g.shop.store->Orders(StoreOrder::State::Pending).size(), 1u)
                << "kept for a later delivery";
        }
        row.expect(g);
    }
}

// The current offers are matched first, whatever product the server named for them.
TEST(PurchaseGrantsTest, AnOfferNamingAFixedProductIsPaidAsTheOffer) {
    // "180diamonds" is normally a fixed pack worth 180, but here the limited offer claims the same
    // id and is asked first, so the pack's owner never pays it. The fourth showroom sku is set to
    // another name to show that "showroom04" does not depend on it.
    GrantWorld g;
    UplayerPrefs::SetString(Key(ENUM_prefsKeys::limitedOfferSku), "180diamonds");
    UplayerPrefs::SetString(Key(ENUM_prefsKeys::carExhibitionsku4), "showroom99");
    EXPECT_FALSE(g.Buy("180diamonds")) << "the limited offer owns it, and has nothing to pay yet";
    EXPECT_EQ(DiamondManager::quantity, 0);
    // The result is not checked, since Buy returns false as long as the offer's order is still
    // pending.
    g.Buy("showroom04");
    EXPECT_EQ(CarRepository::lastFreeCar, 100) << "showroom04 stays a showroom product";
    EXPECT_EQ(g.shop.store->Orders(StoreOrder::State::Pending).size(), 1u) << "only the offer's order waits";
}

// A showroom product its table does not hold pays nothing and stays unconfirmed; delivered again
// once the table has it, it is paid once.
TEST(PurchaseGrantsTest, AShowroomProductMissingFromTheTableIsKeptAndPaidWhenDeliveredAgain) {
    GrantWorld g;
    const int top = CarRepository::lastFreeCar;
    // This is a copy, so clearing the handler's list leaves it whole and it can be put back later.
    const CarExhibitionModel table = g.showroom->carExhibitionCallBack;
    g.showroom->carExhibitionCallBack.result.clear();
    EXPECT_FALSE(g.Buy("showroom02"));
    EXPECT_EQ(GameHudController::ins->messageText->text, "Check your internet connection!");
    EXPECT_EQ(CarRepository::lastFreeCar, top);
    EXPECT_EQ(g.shop.store->Orders(StoreOrder::State::Pending).size(), 1u);
    g.showroom->carExhibitionCallBack = table;
    // The store offers its pending order again, and now that the table holds the product, the same
    // order is granted and confirmed.
    g.shop.store->FetchPurchases();
    g.world.Frames(4);
    EXPECT_EQ(CarRepository::lastFreeCar, 63);
    EXPECT_TRUE(g.shop.store->Orders(StoreOrder::State::Pending).empty());
    // With the order confirmed, another fetch must not bring a second vehicle.
    g.shop.store->FetchPurchases();
    g.world.Frames(4);
    EXPECT_EQ(BoxManager::ins->bonusBoxQueue.size() + ParkingLotManager::ins->carInBoxByLotIdex.size(), 1u)
        << "paid once";
}

// A grant that fails leaves its order unconfirmed; the store's next delivery pays it, once.
TEST(PurchaseGrantsTest, AFailedGrantIsPaidOnceWhenTheOrderComesAgain) {
    GrantWorld g;
    // Removing the component takes away the owner of the earning products; the frame lets the
    // removal take effect before the purchase. The pointer in the world is not used after this.
    engine::GameObject::Destroy(g.powerUps);
    g.world.Frames(1);
    EXPECT_FALSE(g.Buy("extra_earning_30"));
    EXPECT_EQ(GameHudController::ins->messageText->text, "An error occurred while completing the purchase.");
    EXPECT_EQ(EarningBoosterManager::ins->remainingTime, 0);
    // A new owner on another object is enough, as the purchase manager does not hold on to the one
    // destroyed.
    g.world.Object("PowerUpsAgain")->AddComponent<PowerShop::PowerUpShopManager>();
    g.shop.store->FetchPurchases();
    g.world.Frames(4);
    EXPECT_NEAR(EarningBoosterManager::ins->remainingTime, 2592000, 2);
    EXPECT_TRUE(g.shop.store->Orders(StoreOrder::State::Pending).empty());
    g.shop.store->FetchPurchases();
    g.world.Frames(4);
    // A second payment would raise the time to about 5184000 s, far outside the 2 s tolerance.
    EXPECT_NEAR(EarningBoosterManager::ins->remainingTime, 2592000, 2) << "paid once";
}

// The transaction is saved with its grant: when the confirmation does not get through, the order
// that comes again is confirmed and not paid twice, also after a restart.
TEST(PurchaseGrantsTest, ARedeliveredPaidOrderIsConfirmedWithoutPayingAgain) {
    GrantWorld g;
    g.shop.store->failConfirm = true;
    // False although the booster is paid: the grant went through, but the failed confirmation
    // leaves the order pending.
    EXPECT_FALSE(g.Buy("speedtwo_30"));
    const int paid = SpeedBoosterManager::ins->remainingTime;
    EXPECT_NEAR(paid, 2592000, 2);
    const std::vector<StoreOrder> pending = g.shop.store->Orders(StoreOrder::State::Pending);
    ASSERT_EQ(pending.size(), 1u);
    // The grant is remembered by transaction id, and this is what separates a redelivered order
    // from a new purchase of the same product.
    EXPECT_TRUE(IAPManager::WasGranted(pending.front().transactionId));
    g.shop.store->failConfirm = false;
    g.shop.store->FetchPurchases();
    g.world.Frames(4);
    EXPECT_TRUE(g.shop.store->Orders(StoreOrder::State::Pending).empty());
    // The booster may run down in the meantime, so the time can only be equal or lower; paying
    // again would push it above the first value.
    EXPECT_LE(SpeedBoosterManager::ins->remainingTime, paid);
}

// The welcome of 20 diamonds belongs to the first purchase, while each renewal moves the expiry.
// The clock goes forward 6 days, so the membership is still running when it is renewed. The new
// expiry must lie more than 5 days after the first, a margin far larger than the rounding of a
// float.
TEST(PurchaseGrantsTest, MembershipRenewalMovesTheExpiryAndPaysNoSecondWelcome) {
    GrantWorld g;
    DiamondManager::quantity = 0;
    EXPECT_TRUE(g.Buy("membership"));
    const float firstExpiry = UplayerPrefs::GetFloat(Key(ENUM_prefsKeys::ExpiredTime), -1);
    g.world.clock().Advance(6 * 86400.0);
    EXPECT_TRUE(g.Buy("membership"));
    EXPECT_EQ(DiamondManager::quantity, 20);
    EXPECT_GT(UplayerPrefs::GetFloat(Key(ENUM_prefsKeys::ExpiredTime), -1), firstExpiry + 5 * 86400);
    // The membership grant compares the product with this sku, so changing it makes the same
    // purchase a foreign subscription. Its order must not stay pending, and the balance stays at
    // 20.
    MemberShipManager::ins->memberSku = "gold_weekly";
    EXPECT_TRUE(g.Buy("membership")) << "another subscription than the offer's: confirmed, nothing granted";
    EXPECT_EQ(DiamondManager::quantity, 20);
}

}  // namespace
