/*
 * Checks when two offers appear and what they show, reading the JSON dump at the end of a run of
 * the game from a seeded save. The limited-time offer opens without a tap, because of the vehicles
 * on the lot. The big sale follows a quick-buy tap and is played twice from the same save, once to
 * look at the window and once to pay with diamonds. The two helpers fix those saves, and the
 * expected levels, counts and amounts depend on them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/scenarios/ScenarioRun.h"
#include "foundations/ENUM_prefsKeys.h"

namespace {

using scenario::Field;
using scenario::ScriptWarnings;
using scenario::Shown;

// HANGAR_KEEP_SCREENSHOTS names a folder where the picture is kept to be looked at.
constexpr const char* kPage = "Canvas/FullPages/NewLimitedTimeOffer";

// Top level 16 with vehicles of levels 16, 15 and 14 parked: the bar stands at 0.875.
scenario::ScenarioRun NearlyFullBar() {
    scenario::ScenarioRun run;
    run.Seed({.levelIndex = 10, .lastFreeCar = 16, .coins = "100000", .cars = R"({"1":16,"2":15,"3":14})"});
    return run;
}

TEST(OfferScenarioTest, TheLimitedOfferOpensOnANearlyFullBarAtAnEvenTopLevelWithItsSalePrices) {
    scenario::ScenarioRun run = NearlyFullBar();
    // The script is empty: the offer has to open by itself within these 12 s, and the run ends
    // with the page still up.
    auto played = run.Play(12, "", scenario::ScenarioRun::kStart,
                           {"--screenshot", (run.folder() / "limited-offer.png").string()});
    ASSERT_EQ(played.exitCode, 0) << played.err;
    // HANGAR_KEEP_SCREENSHOTS names a folder where the picture is kept to be looked at.
    if (const char* folder = std::getenv("HANGAR_KEEP_SCREENSHOTS"))
        std::filesystem::copy_file(run.folder() / "limited-offer.png",
                                   std::filesystem::path(folder) / "limited-offer.png",
                                   std::filesystem::copy_options::overwrite_existing);
    const nlohmann::json dump = run.Dump();
    ASSERT_TRUE(Shown(dump, kPage));
    const std::string box = std::string(kPage) + "/Box/";
    EXPECT_EQ(Field(dump, box + "OldPriceEvent", "text"), "$66.63");
    // 19.99 is 30% of 66.63, which agrees with the 70 on the badge.
    EXPECT_EQ(Field(dump, box + "NewPriceEvent", "text"), "$19.99");
    EXPECT_EQ(Field(dump, box + "DiamondCount", "text"), "10000");
    EXPECT_EQ(Field(dump, box + "Badge/Text", "text"), "+70%");
    EXPECT_TRUE(Shown(dump, std::string(kPage) + "/NoThanks"));
    const nlohmann::json& handler = dump["state"]["LimitedTimeOfferHandler"];
    EXPECT_FALSE(handler["checkPercentage"].get<bool>());
    EXPECT_FALSE(handler["countDownState"].get<bool>());
    EXPECT_EQ(handler["lastFreeCarDiamondShop"], 16);
    EXPECT_EQ(dump["state"]["LimitedTimeOfferManager"]["sku"], "festival");
    // Ten minutes are the 600 s of booster that the purchase test of this offer expects.
    EXPECT_EQ(Field(dump, box + "Prizes/Prize/Description", "text"), "10 min x2 speed");
}

// Top level 20 with coins and 5 diamonds, the last sale long ago.
scenario::ScenarioRun SaleReadyPlayer() {
    scenario::ScenarioRun run;
    run.Seed({.levelIndex = 10, .lastFreeCar = 20, .coins = "1000000000000000", .diamonds = "5"});
    run.SeedValues({{ToString(ENUM_prefsKeys::LastShowFreeUpgrade), "63000000000"}});
    return run;
}

TEST(OfferScenarioTest, AQuickBuyFarBelowTheTopOffersTheBigSaleAndThreeDiamondsPayIt) {
    scenario::ScenarioRun run = SaleReadyPlayer();
    // Stops half a second after the tap, so that the dump and the screenshot both show the open
    // window.
    auto played = run.Play(7.5, "7 tap Canvas/CurrentCarButton\n", scenario::ScenarioRun::kStart,
                           {"--screenshot", (run.folder() / "big-sale.png").string()});
    ASSERT_EQ(played.exitCode, 0) << played.err;
    run.KeepScreenshot("big-sale.png");
    nlohmann::json dump = run.Dump();
    ASSERT_TRUE(Shown(dump, "Canvas/FullPages/BigSaleWindow"));
    const int count = dump["state"]["BigSaleManager"]["carCount"];
    EXPECT_EQ(Field(dump, "Canvas/FullPages/BigSaleWindow/Box/Brooch/Text", "text"),
              "x" + std::to_string(count));

    // The first run ended with the sale unpaid, so a second player starts from the same save. The
    // count read above holds for it too, because the runs' draws are seeded and the same start
    // gives the same sale.
    scenario::ScenarioRun paid = SaleReadyPlayer();
    played = paid.Play(
        10, "7 tap Canvas/CurrentCarButton\n8 tap Canvas/FullPages/BigSaleWindow/Box/DiamondButton\n");
    ASSERT_EQ(played.exitCode, 0) << played.err;
    EXPECT_EQ(ScriptWarnings(played.err), std::vector<std::string>{});
    dump = paid.Dump();
    EXPECT_FALSE(Shown(dump, "Canvas/FullPages/BigSaleWindow"));
    // The sale costs 3 of the 5 seeded diamonds: 5 - 3 = 2.
    EXPECT_DOUBLE_EQ(dump["state"]["DiamondManager"]["quantity"].get<double>(), 2);
    EXPECT_EQ(dump["state"]["BigSaleManager"]["earnedTime"], 1);
    EXPECT_EQ(scenario::ParkedObjects(dump).size(), static_cast<size_t>(count))
        << "the shop boxes opened on the lot";
}

}  // namespace
