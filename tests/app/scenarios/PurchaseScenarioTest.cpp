#include <gtest/gtest.h>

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
    test::TestWorld world;
    return LocalStore(run.dataDir() / LocalStore::kFileName).Orders(state);
}

double Diamonds(const nlohmann::json& dump) {
    return dump["state"]["DiamondManager"]["quantity"].get<double>();
}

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
    auto before = run.Play(8, "7 tap Canvas/HudButtons/MemberButton\n");
    ASSERT_EQ(before.exitCode, 0) << before.err;
    const nlohmann::json plain = run.Dump();
    const int slots = static_cast<int>(plain["state"]["ParkingLotManager"]["freeParkingLotIndexes"].size());
    const int signs = plain["state"]["RacePathLimitationManager"]["signs"];
    ASSERT_TRUE(scenario::Shown(plain, "Canvas/FullPages/MemberWindow"));
    EXPECT_EQ(scenario::Field(plain, "Canvas/FullPages/MemberWindow/Box/Price", "text"), "$4.99");

    auto bought = run.Play(12, kBuyMembership, "2026-03-01T10:01:00Z");
    ASSERT_EQ(bought.exitCode, 0) << bought.err;
    EXPECT_TRUE(scenario::ScriptWarnings(bought.err).empty()) << bought.err;
    const nlohmann::json member = run.Dump();
    EXPECT_TRUE(member["state"]["MemberShipManager"]["isMember"].get<bool>());
    EXPECT_EQ(Diamonds(member), 120);
    EXPECT_FALSE(scenario::Shown(member, "Canvas/FullPages/MemberWindow")) << "activation closes the page";
    EXPECT_EQ(scenario::Field(member, "Canvas/FullPages/MemberWindow/Box/JoinButton/Text", "text"),
              " You have gold membership ");
    EXPECT_EQ(member["state"]["ParkingLotManager"]["freeParkingLotIndexes"].size(), slots + 2u);
    EXPECT_EQ(member["state"]["RacePathLimitationManager"]["signs"], signs + 2);
    const std::vector<StoreOrder> confirmed = KeptOrders(run, StoreOrder::State::Confirmed);
    ASSERT_EQ(confirmed.size(), 1u);
    EXPECT_EQ(confirmed.front().cart.front(), "membership");
    EXPECT_TRUE(KeptOrders(run, StoreOrder::State::Pending).empty());

    auto sameDay = run.Play(10, "", "2026-03-01T16:00:00Z");
    ASSERT_EQ(sameDay.exitCode, 0) << sameDay.err;
    const nlohmann::json restarted = run.Dump();
    EXPECT_TRUE(restarted["state"]["MemberShipManager"]["isMember"].get<bool>());
    EXPECT_EQ(Diamonds(restarted), 120) << "activation counted as today's daily diamonds";
    EXPECT_EQ(restarted["state"]["ParkingLotManager"]["freeParkingLotIndexes"].size(), slots + 2u);
    EXPECT_EQ(restarted["state"]["RacePathLimitationManager"]["signs"], signs + 2);

    auto nextDay = run.Play(10, "", "2026-03-02T16:00:00Z");
    ASSERT_EQ(nextDay.exitCode, 0) << nextDay.err;
    EXPECT_EQ(Diamonds(run.Dump()), 140);

    auto expired = run.Play(10, "", "2026-03-09T16:00:00Z");
    ASSERT_EQ(expired.exitCode, 0) << expired.err;
    const nlohmann::json after = run.Dump();
    EXPECT_FALSE(after["state"]["MemberShipManager"]["isMember"].get<bool>());
    EXPECT_EQ(Diamonds(after), 140) << "no daily diamonds once the week is over";
    EXPECT_EQ(after["state"]["RacePathLimitationManager"]["signs"], signs);
}

// An order paid and never confirmed (the game was closed before) pays at the next start, once,
// and is confirmed then; a later start pays nothing more.
TEST(PurchaseScenarioTest, ASeededPendingOrderPaysOnceAtTheNextStart) {
    scenario::ScenarioRun run;
    run.Seed({.levelIndex = 3});
    {
        test::TestWorld world;
        LocalStore(run.dataDir() / LocalStore::kFileName).RecordPendingOrder("extra_earning_30");
    }
    ASSERT_EQ(KeptOrders(run, StoreOrder::State::Pending).size(), 1u);
    auto first = run.Play(10);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const nlohmann::json paid = run.Dump();
    const int remaining = paid["state"]["EarningBoosterManager"]["remainingTime"];
    EXPECT_GT(remaining, 2592000 - 30);
    EXPECT_LE(remaining, 2592000);
    EXPECT_TRUE(KeptOrders(run, StoreOrder::State::Pending).empty());
    EXPECT_EQ(KeptOrders(run, StoreOrder::State::Confirmed).size(), 1u);

    auto second = run.Play(10);
    ASSERT_EQ(second.exitCode, 0) << second.err;
    const nlohmann::json later = run.Dump();
    EXPECT_LT(later["state"]["EarningBoosterManager"]["remainingTime"].get<int>(), remaining);
    EXPECT_EQ(later["state"]["IAPManager"]["ordersFetched"], 1);
    EXPECT_TRUE(later["state"]["IAPManager"]["confirmedThisRun"].empty());
}

}  // namespace
