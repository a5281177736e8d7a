/*
 * Drives real purchases from a seeded save: a timed script taps an offer and then its pay button,
 * and JSON dumps tell what happened. Dumps ordered by the script show the state before payment,
 * while the one at the end of the run shows what was granted. Store purchases are also looked up
 * among the local store's confirmed orders; the big sale is paid by a sponsored break and needs
 * loopback servers instead. Taps and dumps share one timeline, so moving one can mean moving its
 * neighbours.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/scenarios/ScenarioRun.h"
#include "engine/core/Clock.h"
#include "platform/Store.h"
#include "support/LoopbackHttpServer.h"
#include "support/SntpResponder.h"

namespace {

using platform::LocalStore;
using platform::StoreOrder;
using scenario::Field;
using scenario::Shown;

// HANGAR_KEEP_SCREENSHOTS names a folder where the picture is kept to be looked at.
std::vector<std::string> Confirmed(const scenario::ScenarioRun& run) {
    test::TestWorld world;
    std::vector<std::string> ids;
    // Takes the first product of the cart, which must not be empty. Comparing the whole list lets
    // a test notice a purchase that was never confirmed as well as one confirmed twice.
    for (const StoreOrder& order :
         LocalStore(run.dataDir() / LocalStore::kFileName).Orders(StoreOrder::State::Confirmed))
        ids.push_back(order.cart.front());
    return ids;
}

// Reads back what a DumpLine of the same name had written. If the file is missing, parse throws on
// the empty input and the test fails.
nlohmann::json DumpAt(const scenario::ScenarioRun& run, const std::string& name) {
    return nlohmann::json::parse(std::ifstream(run.folder() / name));
}

// For 12.5 the line starts with "12.500000 dump", as to_string writes six decimals. The closing
// newline lets callers append the next line directly.
std::string DumpLine(const scenario::ScenarioRun& run, double at, const std::string& name) {
    return std::to_string(at) + " dump " + (run.folder() / name).string() + "\n";
}

// ---- the one-time offer box ----

// Top level 9 on lot 8 (11 slots), where the round boxes have filled the lot by 186 s: six of
// them opened and merged in pairs leave three slots for the reward box (about 201 s), the next
// round box and the offer box. With the scenarios' seed the offer box lands on slot 5.
constexpr const char* kMakeRoom =
    "186 tap ParkingLot8/Slot2\n186.3 tap ParkingLot8/Slot3\n186.6 tap ParkingLot8/Slot4\n"
    "186.9 tap ParkingLot8/Slot6\n187.2 tap ParkingLot8/Slot7\n187.5 tap ParkingLot8/Slot10\n"
    "188 drag ParkingLot8/Slot2 ParkingLot8/Slot3\n189 drag ParkingLot8/Slot4 ParkingLot8/Slot6\n"
    "190 drag ParkingLot8/Slot7 ParkingLot8/Slot10\n";
constexpr const char* kPopup = "Canvas/FullPages/SpecialOfferPopup";

// One level-3 vehicle leaves the rest of the lot to the boxes. The slots and times in kMakeRoom
// count on this start, so change the two together.
scenario::ScenarioRun OfferBoxPlayer() {
    scenario::ScenarioRun run;
    run.Seed({.levelIndex = 10, .lastFreeCar = 9, .coins = "100000", .cars = R"({"1":3})"});
    return run;
}

TEST(OfferPurchaseScenarioTest, AnOfferBoxDrops20SecondsAfterARewardBoxAndItsPackIsBought) {
    scenario::ScenarioRun run = OfferBoxPlayer();
    std::string script = kMakeRoom;
    // Sixty dumps from 195.0 to 224.5 s, half a second apart. Counting in whole tenths keeps the
    // names exact: 1950 gives at1950.json, taken at 195 s. The loop that reads them must keep the
    // same bounds and step.
    for (int tenth = 1950; tenth < 2250; tenth += 5)
        script += DumpLine(run, tenth / 10.0, "at" + std::to_string(tenth) + ".json");
    // The box is tapped after the last sample, so opening it cannot affect the measured drops. The
    // dump at 226 s falls between the popup's opening and the buy tap at 226.5 s.
    script += "225 tap ParkingLot8/Slot5\n" + DumpLine(run, 226, "popup.json") + "226.5 tap " + kPopup +
              "/Box/EventBuyButton\n227.5 tap StoreCanvas/StoreSheet/Box/Buy\n";
    auto played = run.Play(230, script);
    ASSERT_EQ(played.exitCode, 0) << played.err;
    EXPECT_EQ(scenario::ScriptWarnings(played.err), std::vector<std::string>{});

    // Zero means not seen yet, which no sample time can equal. The first sample with the flag set
    // fixes the time; later ones are ignored.
    double rewardAt = 0, offerAt = 0;
    for (int tenth = 1950; tenth < 2250; tenth += 5) {
        const nlohmann::json dump = DumpAt(run, "at" + std::to_string(tenth) + ".json");
        if (!rewardAt && dump["state"]["BoxManager"]["RewardBoxIsInParking"].get<bool>())
            rewardAt = tenth / 10.0;
        if (!offerAt && dump["state"]["NewOneTimeOfferManager"]["isOneTimeOfferBoxInParking"].get<bool>())
            offerAt = tenth / 10.0;
    }
    ASSERT_GT(rewardAt, 0) << "a reward box dropped";
    ASSERT_GT(offerAt, 0) << "an offer box dropped";
    // A drop is noticed up to half a second late, so the gap can be off by nearly 0.5 s either
    // way: drops at 201.4 and 221.6 s are read as 201.5 and 222, a gap of 20.5.
    EXPECT_NEAR(offerAt - rewardAt, 20, 0.6);

    const nlohmann::json popup = DumpAt(run, "popup.json");
    ASSERT_TRUE(Shown(popup, kPopup));
    const std::string box = std::string(kPopup) + "/Box/";
    // Band 8 to 11, its dearest pack first, in the sale form.
    EXPECT_EQ(Field(popup, box + "EventOldPrice", "text"), "19.99$");
    EXPECT_EQ(Field(popup, box + "EventBuyButton/Text", "text"), "9.99$");
    EXPECT_FALSE(Shown(popup, box + "BuyButton"));
    EXPECT_TRUE(Shown(popup, box + "Badge"));
    EXPECT_EQ(Field(popup, box + "PlaneLevel", "text"), "LVL 14");
    EXPECT_EQ(Field(popup, box + "Diamonds/Amount", "text"), "600");
    EXPECT_EQ(Field(popup, box + "Speed/Amount", "text"), "2400S");
    EXPECT_EQ(Field(popup, box + "UltimateBoxes/Amount", "text"), "X3 Box");

    // The state must now hold what the popup promised. Payment at 227.5 s leaves about 2.5 s of
    // play in which the booster can run down, hence the tolerance of 5 on its 2400 s.
    const nlohmann::json dump = run.Dump();
    EXPECT_FALSE(Shown(dump, kPopup)) << "the purchase closes the popup";
    EXPECT_EQ(dump["state"]["DiamondManager"]["quantity"].get<double>(), 600);
    EXPECT_NEAR(dump["state"]["SpeedBoosterManager"]["remainingTime"].get<double>(), 2400, 5);
    EXPECT_EQ(dump["state"]["CarRepository"]["lastFreeCar"], 14) << "the pack's vehicle unlocks its level";
    const nlohmann::json& offer = dump["state"]["NewOneTimeOfferManager"];
    EXPECT_EQ(offer["NewOneTimeOfferIdx"], 0);
    EXPECT_EQ(offer["NewOneTimeOfferPackIdx"], 2);
    EXPECT_FALSE(offer["isActive"].get<bool>()) << "the next box may come";
    EXPECT_EQ(dump["state"]["VideoVariablesContainer"]["intervalInSeconds"], 20);
    EXPECT_EQ(Confirmed(run), std::vector<std::string>{"special_onetime_offer_03"});
}

// ---- the power-up shop ----

TEST(OfferPurchaseScenarioTest, ThePowerUpShopShowsStorePricesAndSellsItsBoosters) {
    scenario::ScenarioRun run;
    run.Seed({.levelIndex = 6});
    const std::string item = "Canvas/FullPages/PowerUpShop/Box/Sections/Content/Section/TopItems/Item/";
    // The dump and the buy tap are both due at 8 s. The dump's line stands first, because it has
    // to show the shop before the store sheet comes up.
    auto played = run.Play(9.5,
                           "7 tap Canvas/HudOfferButtons/PowerUpButton\n" + DumpLine(run, 8, "shop.json") +
                               "8 tap " + item + "BuyButton\n9 tap StoreCanvas/StoreSheet/Box/Buy\n",
                           scenario::ScenarioRun::kStart,
                           {"--screenshot", (run.folder() / "powerup-shop.png").string()});
    ASSERT_EQ(played.exitCode, 0) << played.err;
    EXPECT_EQ(scenario::ScriptWarnings(played.err), std::vector<std::string>{});
    run.KeepScreenshot("powerup-shop.png");
    const nlohmann::json shop = DumpAt(run, "shop.json");
    ASSERT_TRUE(Shown(shop, "Canvas/FullPages/PowerUpShop"));
    // FindNode returns null when no node has the path, so the node must be absent, not merely
    // hidden.
    EXPECT_EQ(scenario::FindNode(shop, "Canvas/FullPages/PowerUpShop/Box/NotBuilt"), nullptr);
    EXPECT_EQ(Field(shop, "Canvas/FullPages/PowerUpShop/Box/Sections/Content/Section/Title", "text"),
              "Double Speed");
    EXPECT_EQ(Field(shop, item + "BuyButton/Text", "text"), "$2.99");
    EXPECT_EQ(Field(shop, item + "OldPrice", "text"), "$5.98");
    EXPECT_EQ(Field(shop, item + "Quantity", "text"), "30 Days");
    const nlohmann::json* sections =
        scenario::FindNode(shop, "Canvas/FullPages/PowerUpShop/Box/Sections/Content");
    ASSERT_NE(sections, nullptr);
    EXPECT_EQ((*sections)["children"].size(), 3u);

    const nlohmann::json dump = run.Dump();
    // 30 days are 30 x 86400 = 2592000 s; the tolerance covers the half second played after the
    // purchase.
    EXPECT_NEAR(dump["state"]["SpeedBoosterManager"]["remainingTime"].get<double>(), 30 * 86400, 5);
    EXPECT_EQ(Confirmed(run), std::vector<std::string>{"speedtwo_30"});
}

// ---- the limited-time offer's purchase ----

// Top level 16 with vehicles 16, 15 and 14 (the bar at 0.875), the 16 racing so that the lot
// earns: the offer opens at 12 s.
TEST(OfferPurchaseScenarioTest, TheLimitedOffersPurchasePaysItsWholeBundle) {
    scenario::ScenarioRun run;
    run.Seed({.levelIndex = 10,
              .lastFreeCar = 16,
              .coins = "100000",
              .cars = R"({"1":16,"2":15,"3":14})",
              .racing = R"({"1":true})"});
    const std::string page = "Canvas/FullPages/NewLimitedTimeOffer";
    // The dump precedes the buy tap of the same moment, since its coins are the base from which
    // the payment is measured.
    auto played = run.Play(15, DumpLine(run, 12.5, "before.json") + "12.5 tap " + page +
                                   "/Box/BuyButton\n13.5 tap StoreCanvas/StoreSheet/Box/Buy\n");
    ASSERT_EQ(played.exitCode, 0) << played.err;
    EXPECT_EQ(scenario::ScriptWarnings(played.err), std::vector<std::string>{});
    const nlohmann::json before = DumpAt(run, "before.json");
    ASSERT_TRUE(Shown(before, page));
    const double coinsBefore = before["state"]["CoinManager"]["quantity"].get<double>();

    // The grant leaves the page up (it hides only the first offer page); its clock closes it.
    const nlohmann::json dump = run.Dump();
    // The day of income is counted after the bundle's x2 speed, which comes first.
    const double income = dump["state"]["RacePathManager"]["incomePerSec"].get<double>();
    // If the rate had not risen, the speed booster would not be in it and the bounds below would
    // use the wrong income.
    ASSERT_GT(income, before["state"]["RacePathManager"]["incomePerSec"].get<double>());
    EXPECT_EQ(dump["state"]["DiamondManager"]["quantity"].get<double>(), 10000);
    EXPECT_NEAR(dump["state"]["SpeedBoosterManager"]["remainingTime"].get<double>(), 600, 3);
    // The difference also includes what the lot earned in the 2.5 s since the first dump, so it is
    // held to a range. At 100 coins a second that would be 8640000 up to 8652000, too narrow for a
    // second day's pay.
    const double paid = dump["state"]["CoinManager"]["quantity"].get<double>() - coinsBefore;
    EXPECT_GE(paid, 86400 * income) << "a day of income";
    EXPECT_LT(paid, 86400 * income + 120 * income) << "and only the laps of the seconds played";
    // When the run ends a bonus box may be on the lot or still queued, so both places are counted.
    int topLevel = 0;
    for (const auto& [slot, level] : scenario::ParkedObjects(dump)) topLevel += level == 16;
    for (const nlohmann::json& queued : dump["state"]["BoxManager"]["bonusBoxQueue"])
        topLevel += queued == 16;
    EXPECT_EQ(topLevel, 1 + 3) << "three boxes of the top level beside the parked 16";
    EXPECT_EQ(Confirmed(run), std::vector<std::string>{"festival"});
}

// ---- the big sale taken by a sponsored break ----

// Online (a loopback API root and time server), so that the stand-in ad network fills.
class OnlinePlay {
  public:
    scenario::ScenarioRun run;
    test::LoopbackHttpServer api{[](httplib::Server& server) {
        server.Get("/", [](const httplib::Request&, httplib::Response& reply) {
            reply.set_content("ok", "text/plain");
        });
    }};
    // Serves the scenarios' own start time. NTP counts from 1900 and Unix time from 1970;
    // 2208988800 is the number of seconds between them.
    test::SntpResponder time{
        static_cast<uint32_t>(engine::ToUnixSeconds(*engine::ParseIso8601(scenario::ScenarioRun::kStart)) +
                              2208988800),
        0};

    test::ProcessResult Play(double seconds, const std::string& script) {
        return run.PlayOnline(seconds, script, "http://127.0.0.1:" + std::to_string(api.port()) + "/api",
                              "127.0.0.1:" + std::to_string(time.port()));
    }
};

TEST(OfferPurchaseScenarioTest, TheBigSaleTakenByASponsoredBreakOpensItsBoxesAndKeepsTheDiamonds) {
    OnlinePlay online;
    online.run.Seed({.levelIndex = 10, .lastFreeCar = 20, .coins = "1000000000000000", .diamonds = "5"});
    online.run.SeedValues({{ToString(ENUM_prefsKeys::LastShowFreeUpgrade), "63000000000"}});
    // The first dump catches the window before the tap at 8 s starts the break, and the second
    // falls inside the break. Playing on to 16 s gives the break time to end and pay.
    const std::string script = "7 tap Canvas/CurrentCarButton\n" + DumpLine(online.run, 7.5, "sale.json") +
                               "8 tap Canvas/FullPages/BigSaleWindow/Box/VideoButton\n" +
                               DumpLine(online.run, 9, "break.json");
    auto played = online.Play(16, script);
    ASSERT_EQ(played.exitCode, 0) << played.err;
    EXPECT_EQ(scenario::ScriptWarnings(played.err), std::vector<std::string>{});
    const nlohmann::json sale = DumpAt(online.run, "sale.json");
    ASSERT_TRUE(Shown(sale, "Canvas/FullPages/BigSaleWindow"));
    // The game picks this number, so it is read from the open sale and compared with the lot at
    // the end.
    const int count = sale["state"]["BigSaleManager"]["carCount"];
    const nlohmann::json during = DumpAt(online.run, "break.json");
    EXPECT_TRUE(Shown(during, "AdsCanvas/SponsoredBreak"));
    EXPECT_EQ(during["state"]["BigSaleManager"]["earnedTime"], 0) << "not paid before the break ends";

    const nlohmann::json dump = online.run.Dump();
    EXPECT_FALSE(Shown(dump, "AdsCanvas/SponsoredBreak"));
    EXPECT_FALSE(Shown(dump, "Canvas/FullPages/BigSaleWindow"));
    EXPECT_EQ(dump["state"]["BigSaleManager"]["earnedTime"], 1);
    // Paying with diamonds would have left 5 - 3 = 2.
    EXPECT_DOUBLE_EQ(dump["state"]["DiamondManager"]["quantity"].get<double>(), 5) << "the break paid it";
    EXPECT_EQ(scenario::ParkedObjects(dump).size(), static_cast<size_t>(count)) << "the shop boxes opened";
}

}  // namespace
