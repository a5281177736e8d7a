/*
 * Buys products in scripted plays of the game and checks what the player gets, what the store
 * keeps and what a restart does with both. A test seeds one ScenarioRun, plays it for some seconds
 * with taps written as a second and a path, requires exit code 0 and then reads the state dump.
 * Later plays on the same run continue from the data the earlier ones left, so their order and
 * clock times matter. KeptOrders reads the store's own file next to the dump, so the diamonds paid
 * can be compared with the orders pending or confirmed.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/scenarios/ScenarioRun.h"
#include "platform/Store.h"
#include "support/TestWorld.h"

namespace {

using platform::LocalStore;
using platform::StoreOrder;

// The orders the stand-in store keeps in the data folder, read as the next start would.
std::vector<StoreOrder> KeptOrders(const scenario::ScenarioRun& run, StoreOrder::State state) {
    // The world is declared before the store so that it is still there while the temporary store
    // reads its file. Both are gone when the function returns, and each call reads the file
    // afresh, so a caller sees what the last play left there.
    test::TestWorld world;
    return LocalStore(run.dataDir() / LocalStore::kFileName).Orders(state);
}

// The whole path has to be in the dump: operator[] on a const json does not create a missing key,
// and get throws when the value is not a number.
double Diamonds(const nlohmann::json& dump) {
    return dump["state"]["DiamondManager"]["quantity"].get<double>();
}

// Each step leaves the game a second before the next one: the page opens at 7, the sheet at 8, and
// the purchase is made at 9. A play has to last beyond 9 to buy; the window test cuts the last
// line off to stop at the open sheet.
constexpr const char* kBuyMembership =
    "7 tap Canvas/HudButtons/MemberButton\n"
    "8 tap Canvas/FullPages/MemberWindow/Box/JoinButton\n"
    "9 tap StoreCanvas/StoreSheet/Box/Buy\n";

// Bought on the page through the sheet: 20 diamonds once, two more slots and signs, and the
// membership stays for its week across restarts; the daily diamonds come the next day.
TEST(PurchaseScenarioTest, MembershipBoughtThroughTheSheetLastsItsWeekAcrossRestarts) {
    scenario::ScenarioRun run;
    // From level 6 the members' parking layout has two more slots.
    run.Seed({.levelIndex = 6, .diamonds = "100"});
    // This play only opens the page and buys nothing. It supplies the slot and sign counts that
    // the later checks are measured against, so the test does not depend on the layout's absolute
    // numbers.
    auto before = run.Play(8, "7 tap Canvas/HudButtons/MemberButton\n");
    ASSERT_EQ(before.exitCode, 0) << before.err;
    const nlohmann::json plain = run.Dump();
    const int slots = static_cast<int>(plain["state"]["ParkingLotManager"]["freeParkingLotIndexes"].size());
    const int signs = plain["state"]["RacePathLimitationManager"]["signs"];
    ASSERT_TRUE(scenario::Shown(plain, "Canvas/FullPages/MemberWindow"));
    EXPECT_EQ(scenario::Field(plain, "Canvas/FullPages/MemberWindow/Box/Price", "text"), "$4.99");

    // The same data folder is played again a little later on the same day, now with the full
    // purchase. The clock is given explicitly because the membership's week and the daily diamonds
    // are counted from it.
    auto bought = run.Play(12, kBuyMembership, "2026-03-01T10:01:00Z");
    ASSERT_EQ(bought.exitCode, 0) << bought.err;
    EXPECT_TRUE(scenario::ScriptWarnings(bought.err).empty()) << bought.err;
    const nlohmann::json member = run.Dump();
    EXPECT_TRUE(member["state"]["MemberShipManager"]["isMember"].get<bool>());
    // The seeded 100 plus the 20 paid at activation.
    EXPECT_EQ(Diamonds(member), 120);
    EXPECT_FALSE(scenario::Shown(member, "Canvas/FullPages/MemberWindow")) << "activation closes the page";
    EXPECT_EQ(scenario::Field(member, "Canvas/FullPages/MemberWindow/Box/JoinButton/Text", "text"),
              " You have gold membership ");
    // The unsigned 2u makes the sum unsigned, so it compares with size() without mixing signed and
    // unsigned values.
    EXPECT_EQ(member["state"]["ParkingLotManager"]["freeParkingLotIndexes"].size(), slots + 2u);
    EXPECT_EQ(member["state"]["RacePathLimitationManager"]["signs"], signs + 2);
    // One confirmed order and no pending one show that the purchase was completed in this play; an
    // order left pending would be paid again at the next start.
    const std::vector<StoreOrder> confirmed = KeptOrders(run, StoreOrder::State::Confirmed);
    ASSERT_EQ(confirmed.size(), 1u);
    EXPECT_EQ(confirmed.front().cart.front(), "membership");
    EXPECT_TRUE(KeptOrders(run, StoreOrder::State::Pending).empty());

    // Six hours later on the purchase date, with an empty script: whatever changes here comes from
    // starting the game, not from a tap.
    auto sameDay = run.Play(10, "", "2026-03-01T16:00:00Z");
    ASSERT_EQ(sameDay.exitCode, 0) << sameDay.err;
    const nlohmann::json restarted = run.Dump();
    EXPECT_TRUE(restarted["state"]["MemberShipManager"]["isMember"].get<bool>());
    EXPECT_EQ(Diamonds(restarted), 120) << "activation counted as today's daily diamonds";
    EXPECT_EQ(restarted["state"]["ParkingLotManager"]["freeParkingLotIndexes"].size(), slots + 2u);
    EXPECT_EQ(restarted["state"]["RacePathLimitationManager"]["signs"], signs + 2);

    // The first start on a new date adds one day's diamonds: 120 + 20 = 140.
    auto nextDay = run.Play(10, "", "2026-03-02T16:00:00Z");
    ASSERT_EQ(nextDay.exitCode, 0) << nextDay.err;
    EXPECT_EQ(Diamonds(run.Dump()), 140);

    // Eight days after the purchase, so the seven-day week has ended. The game was not started
    // between March 2 and this play, and the total of 140 also shows that the days in between are
    // not paid afterwards.
    auto expired = run.Play(10, "", "2026-03-09T16:00:00Z");
    ASSERT_EQ(expired.exitCode, 0) << expired.err;
    const nlohmann::json after = run.Dump();
    EXPECT_FALSE(after["state"]["MemberShipManager"]["isMember"].get<bool>());
    EXPECT_EQ(Diamonds(after), 140) << "no daily diamonds once the week is over";
    // The two extra signs go away with the membership, back to the count taken before the
    // purchase.
    EXPECT_EQ(after["state"]["RacePathLimitationManager"]["signs"], signs);
}

// The 180-diamond pack bought on the diamond shop through the store's sheet: paid once, its
// order confirmed in the store's file, and the diamonds kept across a restart.
TEST(PurchaseScenarioTest, TheDiamondShopSellsAPackThroughTheSheetOnce) {
    scenario::ScenarioRun run;
    run.Seed({.levelIndex = 6, .diamonds = "100"});
    constexpr const char* kItem = "Canvas/FullPages/DiamondShopWindow/Box/Items/DiamondItem1";
    // Shared by both plays: the shop opens at 7 and the pack is tapped at 8. The second play
    // appends the Buy tap at 9, so the two differ only in whether the sheet is accepted.
    const std::string open = std::string("7 tap Canvas/HudButtons/DiamondShopButton\n8 tap ") + kItem + "\n";
    // Stops at 9 with the sheet still open, which allows the prices and the unpaid state to be
    // checked before any purchase.
    auto sheet = run.Play(9, open);
    ASSERT_EQ(sheet.exitCode, 0) << sheet.err;
    const nlohmann::json asked = run.Dump();
    EXPECT_EQ(scenario::Field(asked, std::string(kItem) + "/DiamondCount", "text"), "180");
    EXPECT_EQ(scenario::Field(asked, std::string(kItem) + "/PriceTag/Price", "text"), "$2.39");
    // Twice the current price: 2 x 2.39 = 4.78.
    EXPECT_EQ(scenario::Field(asked, std::string(kItem) + "/OldPrice", "text"), "$4.78");
    EXPECT_TRUE(scenario::Shown(asked, "StoreCanvas/StoreSheet"));
    EXPECT_EQ(scenario::Field(asked, "StoreCanvas/StoreSheet/Box/Title", "text"), "180 Diamonds");
    EXPECT_EQ(scenario::Field(asked, "StoreCanvas/StoreSheet/Box/Price", "text"), "$2.39");
    EXPECT_EQ(Diamonds(asked), 100);
    EXPECT_TRUE(KeptOrders(run, StoreOrder::State::Pending).empty()) << "nothing is bought before Buy";

    // The sheet left open by the first play is not relied on; the script walks through the shop
    // again from the start.
    auto bought = run.Play(12, open + "9 tap StoreCanvas/StoreSheet/Box/Buy\n", "2026-03-01T10:01:00Z");
    ASSERT_EQ(bought.exitCode, 0) << bought.err;
    EXPECT_TRUE(scenario::ScriptWarnings(bought.err).empty()) << bought.err;
    const nlohmann::json paid = run.Dump();
    // 100 seeded + 180 from the pack = 280. Paying the order twice would give 460.
    EXPECT_EQ(Diamonds(paid), 280);
    EXPECT_FALSE(scenario::Shown(paid, "StoreCanvas/StoreSheet"));
    const std::vector<StoreOrder> confirmed = KeptOrders(run, StoreOrder::State::Confirmed);
    ASSERT_EQ(confirmed.size(), 1u);
    EXPECT_EQ(confirmed.front().cart.front(), "180diamonds");
    EXPECT_TRUE(KeptOrders(run, StoreOrder::State::Pending).empty());

    auto restarted = run.Play(10, "", "2026-03-01T12:00:00Z");
    ASSERT_EQ(restarted.exitCode, 0) << restarted.err;
    const nlohmann::json later = run.Dump();
    EXPECT_EQ(Diamonds(later), 280) << "kept, and not paid again";
    // The confirmed order stays in the store's file, so this list is what tells an old order from
    // one handled in this run. It has to be empty although the file still holds one order.
    EXPECT_TRUE(later["state"]["IAPManager"]["confirmedThisRun"].empty());
    EXPECT_EQ(KeptOrders(run, StoreOrder::State::Confirmed).size(), 1u);
}

// An order paid and never confirmed (the game was closed before) pays at the next start, once,
// and is confirmed then; a later start pays nothing more.
TEST(PurchaseScenarioTest, ASeededPendingOrderPaysOnceAtTheNextStart) {
    scenario::ScenarioRun run;
    run.Seed({.levelIndex = 3});
    {
        // The inner block ends this world before the game is played, so the test's own store is
        // gone by the time the game opens the file.
        test::TestWorld world;
        LocalStore(run.dataDir() / LocalStore::kFileName).RecordPendingOrder("extra_earning_30");
    }
    // Guards the rest of the test: without an order in the file, the first start would have
    // nothing to pay.
    ASSERT_EQ(KeptOrders(run, StoreOrder::State::Pending).size(), 1u);
    auto first = run.Play(10);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const nlohmann::json paid = run.Dump();
    const int remaining = paid["state"]["EarningBoosterManager"]["remainingTime"];
    // 2592000 is 30 x 86400, the seconds in 30 days. The booster is already running down when the
    // dump is taken, so the value may be up to 30 below the full time but never above it.
    EXPECT_GT(remaining, 2592000 - 30);
    EXPECT_LE(remaining, 2592000);
    EXPECT_TRUE(KeptOrders(run, StoreOrder::State::Pending).empty());
    EXPECT_EQ(KeptOrders(run, StoreOrder::State::Confirmed).size(), 1u);

    auto second = run.Play(10);
    ASSERT_EQ(second.exitCode, 0) << second.err;
    const nlohmann::json later = run.Dump();
    // Time only runs down between the two plays, so a smaller value shows that the order did not
    // top the booster up again.
    EXPECT_LT(later["state"]["EarningBoosterManager"]["remainingTime"].get<int>(), remaining);
    // The order is still fetched at this start, but being confirmed already it is neither paid nor
    // confirmed a second time.
    EXPECT_EQ(later["state"]["IAPManager"]["ordersFetched"], 1);
    EXPECT_TRUE(later["state"]["IAPManager"]["confirmedThisRun"].empty());
}

#if HANGAR_WINDOW
// The sheet a purchase opens over the membership page, and the page itself, as a player sees them.
// HANGAR_KEEP_SCREENSHOTS names a folder where the frames and the played data folder are kept.
TEST(PurchaseScenarioTest, TheSheetShowsTheProductAndItsPriceOverThePage) {
    scenario::ScenarioRun run;
    run.Seed({.levelIndex = 6, .diamonds = "100"});
    const char* keep = std::getenv("HANGAR_KEEP_SCREENSHOTS");
    // Without the variable the frames go to the run's own folder, so the test needs no setup.
    const std::filesystem::path shots = keep ? std::filesystem::path(keep) : run.folder();
    std::filesystem::create_directories(shots);
    auto page = run.Play(8, "7 tap Canvas/HudButtons/MemberButton\n", scenario::ScenarioRun::kStart,
                         {"--screenshot", (shots / "membership-page.png").string()});
    ASSERT_EQ(page.exitCode, 0) << page.err;
    EXPECT_TRUE(scenario::Shown(run.Dump(), "Canvas/FullPages/MemberWindow/Box/JoinButton"));
    auto sheet =
        run.Play(9, std::string(kBuyMembership).substr(0, std::string(kBuyMembership).rfind("9 tap")),
                 "2026-03-01T10:01:00Z", {"--screenshot", (shots / "store-sheet.png").string()});
    ASSERT_EQ(sheet.exitCode, 0) << sheet.err;
    const nlohmann::json dump = run.Dump();
    EXPECT_TRUE(scenario::Shown(dump, "StoreCanvas/StoreSheet"));
    EXPECT_EQ(scenario::Field(dump, "StoreCanvas/StoreSheet/Box/Title", "text"), "Gold Membership (weekly)");
    EXPECT_EQ(scenario::Field(dump, "StoreCanvas/StoreSheet/Box/Price", "text"), "$4.99");
    EXPECT_TRUE(KeptOrders(run, StoreOrder::State::Pending).empty()) << "nothing is bought before Buy";
    // file_size throws when the file is missing, so this also checks that both frames were
    // written.
    for (const char* name : {"membership-page.png", "store-sheet.png"})
        EXPECT_GT(std::filesystem::file_size(shots / name), 10000u) << name;
    if (keep)
        std::filesystem::copy(run.dataDir(), shots / "purchase-data",
                              std::filesystem::copy_options::recursive);
}
#endif

}  // namespace
