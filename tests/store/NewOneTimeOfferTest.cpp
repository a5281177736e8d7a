#include "store/NewOneTimeOfferManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundations/ENUM_prefsKeys.h"
#include "foundations/UplayerPrefs.h"
#include "playfield/BoxManager.h"
#include "playfield/CarRepository.h"
#include "playfield/ParkedCarController.h"
#include "playfield/ParkingLotManager.h"
#include "services/FirebaseAnalytics.h"
#include "services/FirebaseLogs.h"
#include "session/DiamondManager.h"
#include "session/SpeedBoosterManager.h"
#include "store/CarExhibitionHandler.h"
#include "store/SpecialOfferPopup.h"
#include "support/ConnectedStore.h"
#include "support/SessionScene.h"
#include "support/TestWorld.h"
#include "ui/VideoVariablesContainer.h"

namespace {

using platform::StoreOrder;

// Band 0 holds levels 8 to 11 with vehicles 12, 13 and 14; band 1 levels 12 to 15, whose
// cheapest vehicle (13) the player may own already; band 2 levels 20 to 25 with nothing above 25.
constexpr const char* kTable = R"({"offers": [
 {"startLevel": 8, "endLevel": 11, "rewards": [
  {"planeLevel": 12, "gem": 10, "speed": 150, "ultimateBox": 1},
  {"planeLevel": 13, "gem": 20, "speed": 300, "ultimateBox": 2},
  {"planeLevel": 14, "gem": 30, "speed": 400, "ultimateBox": 3}]},
 {"startLevel": 12, "endLevel": 15, "rewards": [
  {"planeLevel": 13, "gem": 40, "speed": 0, "ultimateBox": 0},
  {"planeLevel": 16, "gem": 50, "speed": 0, "ultimateBox": 0},
  {"planeLevel": 17, "gem": 60, "speed": 0, "ultimateBox": 0}]},
 {"startLevel": 20, "endLevel": 25, "rewards": [
  {"planeLevel": 21, "gem": 1, "speed": 0, "ultimateBox": 0},
  {"planeLevel": 22, "gem": 1, "speed": 0, "ultimateBox": 0},
  {"planeLevel": 23, "gem": 1, "speed": 0, "ultimateBox": 0}]}]})";

NewOneTimeOfferTriple Table() {
    std::string error;
    std::optional<NewOneTimeOfferTriple> table = NewOneTimeOfferTriple::Parse(kTable, &error);
    EXPECT_TRUE(table) << error;
    return table.value_or(NewOneTimeOfferTriple{});
}

// Each popup in a band shows the next lower pack whose vehicle is above the player's top level,
// from the dearest; a new band starts at the dearest, and a level in no band keeps the last pack.
TEST(NewOneTimeOfferTest, PopupsStepDownThroughTheBandsPacks) {
    test::TestWorld world;
    const NewOneTimeOfferTriple table = Table();
    struct Step {
        int level, band, pack;
    };
    const std::vector<Step> steps = {
        {9, 0, 2},
        {9, 0, 1},
        {9, 0, 0},
        {10, 0, 2},
        {11, 0, 1},
        // A new band: the dearest pack at once.
        {12, 1, 2},
        {13, 1, 1},
        // Pack 0's vehicle (13) is owned: the highest pack above the level instead.
        {13, 1, 2},
        // No band holds level 5 or 17: the last pack stays.
        {5, 1, 2},
        {17, 1, 2},
        // Nothing in band 2 is above 25: a new band still starts at 2, then it stays.
        {25, 2, 2},
        {25, 2, 2},
        {21, 2, 1},
    };
    for (const Step& step : steps) {
        SpecialOfferPopup::ChoosePack(table, step.level);
        EXPECT_EQ(SpecialOfferPopup::offerIndex, step.band) << "level " << step.level;
        EXPECT_EQ(SpecialOfferPopup::offerPackIndex, step.pack) << "level " << step.level;
    }
}

TEST(NewOneTimeOfferTest, TablesWithoutThreePacksOrWithNegativeAmountsAreRefused) {
    const char* bad[] = {
        R"({"offers": [{"startLevel": 8, "endLevel": 11, "rewards": [{"planeLevel": 12, "gem": 1, "speed": 0,
            "ultimateBox": 0}]}]})",
        R"({"offers": [{"startLevel": 8, "endLevel": 11, "rewards": [
            {"planeLevel": 12, "gem": 1, "speed": -5, "ultimateBox": 0},
            {"planeLevel": 12, "gem": 1, "speed": 0, "ultimateBox": 0},
            {"planeLevel": 12, "gem": 1, "speed": 0, "ultimateBox": 0}]}]})",
        R"({"offers": [{"startLevel": 12, "endLevel": 11, "rewards": []}]})",
        R"({"bands": []})",
        "not json",
    };
    for (const char* text : bad) {
        std::string error;
        EXPECT_FALSE(NewOneTimeOfferTriple::Parse(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

// The shipped table covers every level from 8 to the top in order, three packs a band, each
// vehicle above its band (or the top level) so that every popup has a pack to show.
TEST(NewOneTimeOfferTest, TheShippedTableCoversLevelsEightToTheTop) {
    test::TestWorld world;
    const NewOneTimeOfferTriple table = NewOneTimeOfferTriple::Load();
    ASSERT_FALSE(table.offers.empty());
    int next = NewOneTimeOfferManager::kFromLevel;
    for (const NewOneTimeOffer& band : table.offers) {
        EXPECT_EQ(band.startLevel, next);
        EXPECT_EQ(band.rewards.size(), 3u);
        for (const NewOneTimeOfferItem& pack : band.rewards) {
            EXPECT_LE(pack.planeLevel, 135);
            EXPECT_TRUE(pack.planeLevel > band.endLevel || pack.planeLevel == 135) << band.startLevel;
        }
        next = band.endLevel + 1;
    }
    EXPECT_EQ(next, 136);
}

// A main scene's managers with the offer box's manager on the fixture table, connected to the
// stand-in store.
struct OfferWorld {
    test::TestWorld world{"2026-03-01T10:00:00Z"};
    test::SessionScene scene{world, {.slots = 4}};
    CarExhibition::CarExhibitionHandler* showroom =
        world.Object("Showroom")->AddComponent<CarExhibition::CarExhibitionHandler>();
    NewOneTimeOfferManager* offers = world.Object("Offers")->AddComponent<NewOneTimeOfferManager>();
    test::ConnectedStore shop{world};

    OfferWorld() {
        offers->offers = Table();
        scene.WaitForBoard();
        CarRepository::lastFreeCar = 9;
    }

    // Bought through the sheet; whether the store holds the order confirmed.
    bool Buy(const std::string& id) {
        shop.iap->PurchaseItem(id);
        shop.store->Buy();
        world.Frames(4);
        return shop.store->Orders(StoreOrder::State::Pending).empty();
    }

    static void StoreChoice(int band, int pack) {
        UplayerPrefs::SetInt(ToString(ENUM_prefsKeys::NewOneTimeOfferIdx), band);
        UplayerPrefs::SetInt(ToString(ENUM_prefsKeys::NewOneTimeOfferPackIdx), pack);
    }

    int OfferBoxes() const {
        int boxes = 0;
        for (auto* car : engine::GameObject::FindObjectsOfType<ParkedCarController>())
            boxes += car->isItOneTimeOffer;
        return boxes;
    }
};

int SpeedBoosts() {
    int count = 0;
    for (const auto& event : FirebaseAnalytics::loggedEvents)
        count += event.name == FirebaseLogs::SpeedBoosterByDailyReward;
    return count;
}

// The pack is the bought id's (01 to 03) in the band stored at the buy, whatever pack the
// popup stored: an order paid after another popup pays what was bought.
TEST(NewOneTimeOfferTest, ABoughtPackPaysTheIdsPackOfTheStoredBand) {
    OfferWorld w;
    DiamondManager::quantity = 0;
    OfferWorld::StoreChoice(0, 0);
    FirebaseAnalytics::loggedEvents.clear();
    EXPECT_TRUE(w.Buy("special_onetime_offer_03"));
    EXPECT_EQ(DiamondManager::quantity, 30);
    EXPECT_EQ(CarRepository::lastFreeCar, 14) << "the pack's vehicle unlocks its level";
    EXPECT_NEAR(SpeedBoosterManager::ins->remainingTime, 400, 1);
    EXPECT_EQ(SpeedBoosts(), 3) << "400 s as 150 + 150 + 100";
    EXPECT_EQ(BoxManager::ins->bonusBoxQueue.size() + ParkingLotManager::ins->carInBoxByLotIdex.size(), 4u)
        << "the vehicle's shop box and three ultimate boxes";
}

// Nothing is paid without a stored choice or for an id that names no pack; such an order stays
// unconfirmed and is paid when it comes again once a choice is stored.
TEST(NewOneTimeOfferTest, APackWithoutAStoredChoiceStaysUnconfirmedAndIsPaidWhenItComesAgain) {
    OfferWorld w;
    DiamondManager::quantity = 0;
    EXPECT_FALSE(w.Buy("special_onetime_offer_02"));
    EXPECT_EQ(DiamondManager::quantity, 0);
    EXPECT_EQ(CarRepository::lastFreeCar, 9);
    for (const char* id : {"special_onetime_offer_00", "special_onetime_offer_04", "special_onetime_offer_1",
                           "special_onetime_offer_011"}) {
        OfferWorld::StoreChoice(0, 0);
        EXPECT_FALSE(NewOneTimeOfferManager::GiveRewards(id)) << id;
    }
    OfferWorld::StoreChoice(9, 0);
    EXPECT_FALSE(NewOneTimeOfferManager::GiveRewards("special_onetime_offer_01")) << "a band the table lacks";
    EXPECT_EQ(DiamondManager::quantity, 0);

    OfferWorld::StoreChoice(1, 2);
    w.shop.store->FetchPurchases();
    w.world.Frames(4);
    EXPECT_EQ(DiamondManager::quantity, 50) << "band 1's pack 1";
    EXPECT_TRUE(w.shop.store->Orders(StoreOrder::State::Pending).empty());
}

// From level 8 a trigger drops one offer box once the parking has room; a second trigger while
// one waits or lies there does nothing; below level 8 or in the rescue game none drops.
TEST(NewOneTimeOfferTest, TheBoxDropsOnceFromLevelEightWhenTheParkingHasRoom) {
    OfferWorld w;
    CarRepository::lastFreeCar = 7;
    w.offers->StartCoroutine(w.offers->PopUpNewMethod());
    w.world.Frames(2);
    EXPECT_FALSE(NewOneTimeOfferManager::isActive);
    EXPECT_EQ(w.OfferBoxes(), 0);

    CarRepository::lastFreeCar = 8;
    ParkingLotManager* lot = ParkingLotManager::ins;
    const std::vector<int> free = lot->freeParkingLotIndexes;
    lot->freeParkingLotIndexes.clear();
    ASSERT_TRUE(lot->IsParkingFull());
    w.offers->StartCoroutine(w.offers->PopUpNewMethod());
    w.offers->StartCoroutine(w.offers->PopUpNewMethod());
    w.world.Advance(3);
    EXPECT_TRUE(NewOneTimeOfferManager::isActive) << "waiting for room";
    EXPECT_FALSE(NewOneTimeOfferManager::isOneTimeOfferBoxInParking);
    EXPECT_EQ(w.OfferBoxes(), 0);
    lot->freeParkingLotIndexes = free;
    w.world.Advance(2);
    EXPECT_TRUE(NewOneTimeOfferManager::isOneTimeOfferBoxInParking);
    EXPECT_EQ(w.OfferBoxes(), 1) << "one box for two triggers";

    NewOneTimeOfferManager::SetOneTimeOfferBoxNotInParking();
    EXPECT_FALSE(NewOneTimeOfferManager::isActive);
    EXPECT_FLOAT_EQ(VideoVariablesContainer::intervalInSeconds, 20);
}

}  // namespace
