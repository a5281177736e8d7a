/*
 * Follows one player through the diamond shop in two plays of the same data folder: the first only
 * opens the shop and checks how the special offer is presented, the second claims the free diamond
 * and buys the offer. The result is checked in three places: the diamond balance, the store's kept
 * orders, and the vehicles delivered to the lot or still waiting in boxes.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/scenarios/ScenarioRun.h"
#include "engine/storage/Preferences.h"
#include "platform/Store.h"
#include "support/TestWorld.h"

namespace {

using platform::LocalStore;
using platform::StoreOrder;
using scenario::Field;
using scenario::ScriptWarnings;
using scenario::Shown;

// Ends in a slash so that child names can be appended directly; one side of the first + must be a
// std::string, as two character pointers cannot be added.
constexpr const char* kShop = "Canvas/FullPages/DiamondShopWindow/Box/";

// HANGAR_KEEP_SCREENSHOTS names a folder where the picture is kept to be looked at.
std::vector<StoreOrder> KeptOrders(const scenario::ScenarioRun& run, StoreOrder::State state) {
    test::TestWorld world;
    return LocalStore(run.dataDir() / LocalStore::kFileName).Orders(state);
}

double Diamonds(const nlohmann::json& dump) {
    return dump["state"]["DiamondManager"]["quantity"].get<double>();
}

// A returning player at top level 9 with 10 diamonds and a free lot.
scenario::ScenarioRun Player() {
    // No vehicles are seeded, so any level 9 vehicle found at the end came with the offer.
    scenario::ScenarioRun run;
    run.Seed({.levelIndex = 6, .lastFreeCar = 9, .diamonds = "10"});
    return run;
}

// The shop opened at the start shows the offer with its bundle, the store's price and its old
// price, 29 days left and the free countdown; 120 s in the free diamond is claimed and the
// offer is bought through the store's sheet.
TEST(SpecialOfferScenarioTest, AFreeDiamondIsClaimedAfterItsCountdownAndTheOfferIsBought) {
    scenario::ScenarioRun run = Player();
    auto shown = run.Play(8, "7 tap Canvas/HudButtons/DiamondShopButton\n", scenario::ScenarioRun::kStart,
                          {"--screenshot", (run.folder() / "special-offer.png").string()});
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    run.KeepScreenshot("special-offer.png");
    nlohmann::json dump = run.Dump();
    const std::string box = std::string(kShop) + "SpecialOfferBox/";
    ASSERT_TRUE(Shown(dump, box));
    EXPECT_EQ(Field(dump, box + "Timer", "text"), "29Days");
    EXPECT_EQ(Field(dump, box + "OldPriceEvent", "text"), "$19.98");
    EXPECT_EQ(Field(dump, box + "BuyButton/NewPriceEvent", "text"), "$9.99");
    EXPECT_FALSE(Shown(dump, box + "BuyButton/Price")) << "the sale form is shown";
    EXPECT_EQ(dump["state"]["SpecialOfferManager"]["sku"], "offer_x1260");
    const nlohmann::json* items = scenario::FindNode(dump, box + "Items");
    ASSERT_NE(items, nullptr);
    // The count is asserted before the items are indexed; in each item the second child holds the
    // text.
    ASSERT_EQ((*items)["children"].size(), 2u);
    EXPECT_EQ((*items)["children"][0]["children"][1]["text"], "4000 diamonds");
    EXPECT_EQ((*items)["children"][1]["children"][1]["text"], "4 planes");
    EXPECT_NE(Field(dump, std::string(kShop) + "FreeDiamondButton/FreeTimer", "text"), "Claim");

    // The claim at 130 s lies beyond the 120 s countdown, which does not yet read "Claim" in the 8
    // s run. The purchase follows in the same play, so both gains show in one balance.
    const std::string script = std::string("7 tap Canvas/HudButtons/DiamondShopButton\n") + "130 tap " +
                               kShop + "FreeDiamondButton\n" + "132 tap " + kShop +
                               "SpecialOfferBox/BuyButton\n" + "133 tap StoreCanvas/StoreSheet/Box/Buy\n";
    auto bought = run.Play(136, script, "2026-03-01T10:05:00Z");
    ASSERT_EQ(bought.exitCode, 0) << bought.err;
    EXPECT_EQ(ScriptWarnings(bought.err), std::vector<std::string>{});
    dump = run.Dump();
    // 10 seeded, 1 claimed and 4,000 from the bundle make 4,011.
    EXPECT_DOUBLE_EQ(Diamonds(dump), 10 + 1 + 4000);
    // The run ends 6 s after the claim, so a countdown restarted from 120 stands near 114.
    EXPECT_GT(dump["state"]["SpecialOfferManager"]["freeTimeCounter"].get<double>(), 110)
        << "the claim restarts the countdown";
    const std::vector<StoreOrder> confirmed = KeptOrders(run, StoreOrder::State::Confirmed);
    ASSERT_EQ(confirmed.size(), 1u);
    EXPECT_EQ(confirmed.front().cart.front(), "offer_x1260");
    // How many boxes have opened by the end of the run does not matter: parked vehicles and queued
    // boxes are added up, each match counting as one.
    int topVehicles = 0;
    for (const auto& [slot, level] : scenario::ParkedObjects(dump)) topVehicles += level == 9;
    for (const nlohmann::json& box : dump["state"]["BoxManager"]["bonusBoxQueue"])
        topVehicles += box["boxMode"] == 1 && box["carIndex"] == 9;
    EXPECT_EQ(topVehicles, 4) << "four vehicles of the top level, parked or waiting in their boxes";
}

}  // namespace
