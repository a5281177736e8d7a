/*
 * Plays the game once against scripted servers on loopback and twice offline, to check what
 * becomes of a one-time offer and of an order for it. Each test seeds a save, runs the game, then
 * judges it from the state dump and from what it left on disk. The online test also reads the
 * API's request log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/scenarios/ScenarioRun.h"
#include "engine/core/Clock.h"
#include "foundations/ENUM_prefsKeys.h"
#include "platform/Store.h"
#include "support/ScriptedApiServer.h"
#include "support/SntpResponder.h"
#include "support/TestWorld.h"

namespace {

using platform::LocalStore;
using platform::StoreOrder;

// Reads the run's store file afresh, so it sees what the game left on disk; call it between plays.
std::vector<StoreOrder> KeptOrders(const scenario::ScenarioRun& run, StoreOrder::State state) {
    test::TestWorld world;
    return LocalStore(run.dataDir() / LocalStore::kFileName).Orders(state);
}

// Every path but the offer's gets a 404 with an empty body.
test::ScriptedApiServer::Reply OneTimeOffer(const test::ScriptedApiServer::Seen& seen) {
    if (seen.path == "/api/shop/one_time_offer/google")
        return {200, R"({"status":200,"result":{"diamond_count":500,"price":"$4.99","discount":"+50%",
                 "sku":"onetimeoffer","store":"google","bundle":[{"type":2,"quantity":30},
                 {"type":4,"quantity":2}]}})"};
    return {404, ""};
}

// Online, the API's one-time offer is loaded and its product stored; no push message asked for
// it, so its page stays hidden for the whole run.
TEST(OneTimeOfferScenarioTest, WithTheApiOnLoopbackTheOfferIsLoadedAndStaysHidden) {
    test::ScriptedApiServer api;
    api.Answer(OneTimeOffer);
    // NTP counts seconds from 1900 and Unix time from 1970, 2208988800 seconds apart: Unix
    // 1772359200 becomes 3981348000, which still fits in 32 bits.
    test::SntpResponder time{
        static_cast<uint32_t>(engine::ToUnixSeconds(*engine::ParseIso8601(scenario::ScenarioRun::kStart)) +
                              2208988800),
        0};
    scenario::ScenarioRun run;
    run.Seed({.levelIndex = 6, .lastFreeCar = 9});
    auto played = run.PlayOnline(40, "", api.BaseUrl(), "127.0.0.1:" + std::to_string(time.port()));
    ASSERT_EQ(played.exitCode, 0) << played.err;
    const nlohmann::json dump = run.Dump();
    // A reference into `dump`, which must outlive it.
    const nlohmann::json& offer = dump["state"]["OneTimeNotificationManager"];
    EXPECT_TRUE(offer["resultLoaded"].get<bool>());
    EXPECT_FALSE(offer["resultHandled"].get<bool>());
    EXPECT_EQ(offer["pagesBuilt"], 0);
    // The reply's first entry has type 2, so the state does not hold the number as sent.
    EXPECT_EQ(offer["bundle"][0]["type"], 1);
    EXPECT_EQ(run.Saved(ENUM_prefsKeys::oneTimeOfferSku), "onetimeoffer");
    EXPECT_FALSE(scenario::Shown(dump, "Canvas/FullPages/OneTimeOffer"));
    bool asked = false;
    for (const auto& seen : api.Requests()) asked = asked || seen.path == "/api/shop/one_time_offer/google";
    EXPECT_TRUE(asked);
}

// Offline no offer is loaded: a paid one-time order is not granted, stays unconfirmed and comes
// again at the next start.
TEST(OneTimeOfferScenarioTest, AnOrderPaidWhileNoOfferIsLoadedStaysPending) {
    scenario::ScenarioRun run;
    run.Seed({.levelIndex = 6, .diamonds = "7"});
    {
        test::TestWorld world;
        LocalStore(run.dataDir() / LocalStore::kFileName).RecordPendingOrder("onetimeoffer");
    }
    // Seeding happens once, before the loop, so the second start continues from the first one's
    // data. A size of exactly 1 catches both a lost order and a duplicated one.
    for (int start = 0; start < 2; ++start) {
        auto played = run.Play(10);
        ASSERT_EQ(played.exitCode, 0) << played.err;
        EXPECT_EQ(run.Dump()["state"]["DiamondManager"]["quantity"].get<double>(), 7);
        EXPECT_EQ(KeptOrders(run, StoreOrder::State::Pending).size(), 1u) << "start " << start;
        EXPECT_TRUE(KeptOrders(run, StoreOrder::State::Confirmed).empty());
    }
}

}  // namespace
