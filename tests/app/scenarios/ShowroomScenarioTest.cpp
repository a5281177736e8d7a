/*
 * Plays the showroom from three sides: a purchase from its HUD page, the level-up that first
 * reveals its button, and the half-price sale that comes up by itself. Each test seeds a player,
 * plays one or more scripted runs, and compares the dump with what the run left on disk, read back
 * through the game's own stores. Plays on the same run object share a data folder, so a later one
 * starts from what an earlier one saved; a new object starts afresh. The script's warnings are
 * checked where a tap or drag matters, so that a missed one is reported as such.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/scenarios/ScenarioRun.h"
#include "engine/storage/Preferences.h"
#include "foundations/ENUM_prefsKeys.h"
#include "platform/Store.h"

namespace {

using scenario::Field;
using scenario::ScriptWarnings;
using scenario::Shown;

// HANGAR_KEEP_SCREENSHOTS names a folder where the picture is kept to be looked at.
std::vector<platform::StoreOrder> KeptOrders(const scenario::ScenarioRun& run,
                                             platform::StoreOrder::State state) {
    // Opens the store's file in the run's data folder anew at each call, so the answer reflects
    // the last finished play.
    test::TestWorld world;
    return platform::LocalStore(run.dataDir() / platform::LocalStore::kFileName).Orders(state);
}

// A value of the plain preferences, which the game keeps unenciphered.
std::string PlainSaved(const scenario::ScenarioRun& run, const char* key) {
    test::TestWorld world;
    // Preferences are reached through static calls, so the folder is opened just for this read and
    // closed again; the value is held in a string of its own before the close. A key never saved
    // reads as "<absent>".
    engine::Preferences::Open(run.dataDir());
    std::string value = engine::Preferences::GetString(key, "<absent>");
    engine::Preferences::Close();
    return value;
}

// The highest vehicle level unlocked, the same figure that lastFreeCar seeds, so a purchase shows
// as a jump from the seeded value.
int TopLevel(const nlohmann::json& dump) {
    return dump["state"]["CarRepository"]["lastFreeCar"].get<int>();
}

constexpr const char* kPage = "Canvas/FullPages/CarExhibitionPage";
// The path carries no index although the page has six items; the tests expect it to lead to the
// top vehicle, the one that unlocks level 135.
constexpr const char* kFirstItem = "Canvas/FullPages/CarExhibitionPage/Box/Scroll/Content/ShowroomItem";
constexpr const char* kSale = "Canvas/FullPages/ShowOfferSales";

// From the HUD's showroom button: the page lists the six vehicles, highest first, at the store's
// prices; the top one bought through the sheet unlocks level 135, is paid once and stays paid.
TEST(ShowroomScenarioTest, TheTopShowroomVehicleBoughtFromTheHudPageUnlocksItsLevel) {
    scenario::ScenarioRun run;
    run.Seed({.levelIndex = 10, .lastFreeCar = 20});
    // The tap comes at 7 s and the run ends at 8 s, which leaves one second for the page to open
    // before the dump is taken.
    auto shown = run.Play(8, "7 tap Canvas/HudOfferButtons/ExhibitionButton\n", scenario::ScenarioRun::kStart,
                          {"--screenshot", (run.folder() / "showroom.png").string()});
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    EXPECT_EQ(ScriptWarnings(shown.err), std::vector<std::string>{});
    run.KeepScreenshot("showroom.png");
    nlohmann::json dump = run.Dump();
    ASSERT_TRUE(Shown(dump, kPage));
    EXPECT_EQ(dump["state"]["CarExhibitionHandler"]["items"], 6);
    const std::string item = kFirstItem;
    EXPECT_EQ(Field(dump, item + "/Price", "text"), "99.99 USD");
    EXPECT_EQ(Field(dump, item + "/OldPrice", "text"), "199.98 USD");
    EXPECT_EQ(Field(dump, item + "/Description", "text"), "Buy this plane and unlock to level 135");
    EXPECT_TRUE(Shown(dump, item + "/Layout/left/Shine1")) << "the top vehicle is masked";
    // The product id is already saved once the page has been shown, before anything is bought; the
    // confirmed order below must carry the same id.
    EXPECT_EQ(run.Saved(ENUM_prefsKeys::carExhibitionsku6), "showroom06");

    // The taps depend on each other: the page must be open to reach the buy button, and that
    // button brings up the store's sheet. The last tap at 9 s leaves three seconds for the grant.
    auto bought = run.Play(12,
                           "7 tap Canvas/HudOfferButtons/ExhibitionButton\n"
                           "8 tap " +
                               item +
                               "/BuyButton\n"
                               "9 tap StoreCanvas/StoreSheet/Box/Buy\n",
                           "2026-03-01T10:02:00Z");
    ASSERT_EQ(bought.exitCode, 0) << bought.err;
    EXPECT_EQ(ScriptWarnings(bought.err), std::vector<std::string>{});
    dump = run.Dump();
    EXPECT_EQ(TopLevel(dump), 135);
    EXPECT_FALSE(Shown(dump, kPage)) << "the grant closes the page";
    EXPECT_TRUE(Shown(dump, "Canvas/FullPages/UnlockedCarPage"));
    EXPECT_EQ(run.Saved(ENUM_prefsKeys::HasPurchasedLastShowroomPlane), "1");
    // One confirmed order and no pending one means the purchase was both paid and completed; the
    // size is asserted first because front() needs an element.
    const auto confirmed = KeptOrders(run, platform::StoreOrder::State::Confirmed);
    ASSERT_EQ(confirmed.size(), 1u);
    EXPECT_EQ(confirmed.front().cart.front(), "showroom06");
    EXPECT_TRUE(KeptOrders(run, platform::StoreOrder::State::Pending).empty());

    // The third play only opens the page, so the level and the colours must come from what was
    // saved, and the order count must stay at one.
    auto again = run.Play(8, "7 tap Canvas/HudOfferButtons/ExhibitionButton\n", "2026-03-01T10:05:00Z");
    ASSERT_EQ(again.exitCode, 0) << again.err;
    dump = run.Dump();
    EXPECT_EQ(TopLevel(dump), 135);
    EXPECT_FALSE(Shown(dump, item + "/Layout/left/Shine1")) << "bought: shown in colour";
    EXPECT_EQ(KeptOrders(run, platform::StoreOrder::State::Confirmed).size(), 1u) << "paid once";
}

// Level 7 with 300 of its 311 points and the tutorial waiting for level 8: the showroom button is
// hidden until the merge that reaches level 8 opens its level-up page.
TEST(ShowroomScenarioTest, TheLevelEightPageRevealsTheShowroomButton) {
    constexpr const char* kButton = "Canvas/HudOfferButtons/ExhibitionButton";
    const std::string merge = "7 drag ParkingLot7/Slot1 ParkingLot7/Slot2\n";
    // Both runs get the same script, but the 6 s one ends before the drag at 7 s and so shows the
    // state before the merge.
    for (const double seconds : {6.0, 10.0}) {
        SCOPED_TRACE(seconds);
        scenario::ScenarioRun run;
        run.Seed(
            {.levelIndex = 7, .xp = "300", .lastFreeCar = 5, .cars = R"({"1":3,"2":3})", .tutorialStep = 27});
        auto played = run.Play(seconds, merge);
        ASSERT_EQ(played.exitCode, 0) << played.err;
        EXPECT_EQ(ScriptWarnings(played.err), std::vector<std::string>{});
        const nlohmann::json dump = run.Dump();
        const bool levelUp = seconds > 7;
        EXPECT_EQ(dump["state"]["LevelManager"]["currentLevel"], levelUp ? 8 : 7);
        EXPECT_EQ(Shown(dump, "Canvas/FullPages/LevelUpPage"), levelUp);
        EXPECT_EQ(Shown(dump, kButton), levelUp);
    }
}

// Top level 41, vehicles 41, 40 and 39 parked: the bar stands above 0.7.
scenario::ScenarioRun NearlyFullBarAt(int top) {
    scenario::ScenarioRun run;
    // A top of 40 parks 40, 39 and 38 in slots 1 to 3. The sale must be seeded as not yet
    // considered, or it would not come up at this top level.
    run.Seed({.levelIndex = 12,
              .lastFreeCar = top,
              .cars = "{\"1\":" + std::to_string(top) + ",\"2\":" + std::to_string(top - 1) +
                      ",\"3\":" + std::to_string(top - 2) + "}",
              .showroomSaleConsidered = false});
    return run;
}

// The sale offers a showroom vehicle more than five levels above an odd top level at half price;
// bought, it unlocks that level. At an even top level it is considered and nothing shows.
TEST(ShowroomScenarioTest, TheSaleAtAnOddTopLevelOffersAVehicleAboveItAndItsPurchaseUnlocksIt) {
    scenario::ScenarioRun run = NearlyFullBarAt(41);
    auto shown = run.Play(12, "", scenario::ScenarioRun::kStart,
                          {"--screenshot", (run.folder() / "showroom-sale.png").string()});
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    run.KeepScreenshot("showroom-sale.png");
    nlohmann::json dump = run.Dump();
    ASSERT_TRUE(Shown(dump, kSale));
    // The offered level is read from the dump and only bounded: above 41 + 5 = 46. The text on the
    // page must then name that same level.
    const int offered = dump["state"]["ShowRoomOffer"]["car_Level_Id"];
    EXPECT_GT(offered, 46);
    const std::string box = std::string(kSale) + "/Box/";
    EXPECT_EQ(Field(dump, box + "LevelUpText", "text"), "Unlock to Level " + std::to_string(offered));
    EXPECT_EQ(Field(dump, box + "DiscountImage/Text", "text"), "%50");
    EXPECT_EQ(PlainSaved(run, "CarSaleShowedLevel"), "41");

    // The purchase needs a new player, because the first run has saved 41 as considered and the
    // sale comes only once per top level. Its offer is therefore read from its own dump further
    // down.
    scenario::ScenarioRun buyer = NearlyFullBarAt(41);
    auto bought = buyer.Play(14, "10 tap " + box + "BuyButton\n11 tap StoreCanvas/StoreSheet/Box/Buy\n");
    ASSERT_EQ(bought.exitCode, 0) << bought.err;
    EXPECT_EQ(ScriptWarnings(bought.err), std::vector<std::string>{});
    dump = buyer.Dump();
    EXPECT_FALSE(Shown(dump, kSale));
    EXPECT_EQ(TopLevel(dump), dump["state"]["ShowRoomOffer"]["car_Level_Id"].get<int>());

    scenario::ScenarioRun even = NearlyFullBarAt(40);
    auto none = even.Play(12);
    ASSERT_EQ(none.exitCode, 0) << none.err;
    EXPECT_FALSE(Shown(even.Dump(), kSale));
    // The saved level proves that the sale was weighed and turned down; a hidden page alone would
    // also fit a bar that never got full enough.
    EXPECT_EQ(PlainSaved(even, "CarSaleShowedLevel"), "40") << "level 40 is not considered again";
}

}  // namespace
