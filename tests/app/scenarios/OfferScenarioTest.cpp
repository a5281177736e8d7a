#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/scenarios/ScenarioRun.h"

namespace {

using scenario::Field;
using scenario::Shown;

constexpr const char* kPage = "Canvas/FullPages/NewLimitedTimeOffer";

// Top level 16 with vehicles of levels 16, 15 and 14 parked: the bar stands at 0.875.
scenario::ScenarioRun NearlyFullBar() {
    scenario::ScenarioRun run;
    run.Seed({.levelIndex = 10, .lastFreeCar = 16, .coins = "100000", .cars = R"({"1":16,"2":15,"3":14})"});
    return run;
}

TEST(OfferScenarioTest, TheLimitedOfferOpensOnANearlyFullBarAtAnEvenTopLevelWithItsSalePrices) {
    scenario::ScenarioRun run = NearlyFullBar();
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
    EXPECT_EQ(Field(dump, box + "NewPriceEvent", "text"), "$19.99");
    EXPECT_EQ(Field(dump, box + "DiamondCount", "text"), "10000");
    EXPECT_EQ(Field(dump, box + "Badge/Text", "text"), "+70%");
    EXPECT_TRUE(Shown(dump, std::string(kPage) + "/NoThanks"));
    const nlohmann::json& handler = dump["state"]["LimitedTimeOfferHandler"];
    EXPECT_FALSE(handler["checkPercentage"].get<bool>());
    EXPECT_FALSE(handler["countDownState"].get<bool>());
    EXPECT_EQ(handler["lastFreeCarDiamondShop"], 16);
    EXPECT_EQ(dump["state"]["LimitedTimeOfferManager"]["sku"], "festival");
    EXPECT_EQ(Field(dump, box + "Prizes/Prize/Description", "text"), "10 min x2 speed");
}

}  // namespace
