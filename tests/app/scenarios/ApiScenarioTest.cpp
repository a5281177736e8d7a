/*
 * Starts the real game headless against a scripted API and a time responder on loopback, then
 * checks the dumped state and the requests the server saw. ApiRun holds the data folder and turns
 * a run into a dump, while Answer plays the server's side. One case has the API answering and the
 * other has nothing listening, so together they separate values that came from the server from
 * built-in defaults.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "app/HangarProcess.h"
#include "support/LoopbackHttpServer.h"
#include "support/ScriptedApiServer.h"
#include "support/SntpResponder.h"
#include "support/TestWorld.h"

namespace {

// Must name the same instant as kNowNtp below: 1772359200 Unix seconds plus the 2208988800 between
// 1900 and 1970 make 3981348000. Change both together, or the local clock and network time will
// disagree.
constexpr const char* kNow = "2026-03-01T10:00:00Z";
// 2026-03-01 10:00:00 UTC in NTP seconds.
constexpr uint32_t kNowNtp = 3981348000u;

// A new player's first minutes against the game's API on loopback.
class ApiRun {
  public:
    test::TempDir dir;

    test::ProcessResult Play(double seconds, const std::string& apiUrl, int timePort) const {
        return test::RunHangar(
            {"--headless", "--seconds", std::to_string(seconds), "--now", kNow, "--data-dir",
             (dir.path() / "data").string(), "--dump-state", (dir.path() / "s.json").string(), "--api-url",
             apiUrl, "--ntp", "127.0.0.1:" + std::to_string(timePort)},
            dir.path(), 90);
    }
    // Parses with exceptions turned off, so a missing or broken dump comes back as a discarded
    // value instead of throwing.
    nlohmann::json Dump() const {
        std::ifstream in(dir.path() / "s.json");
        return nlohmann::json::parse(in, nullptr, false);
    }
};

test::ScriptedApiServer::Reply Answer(const test::ScriptedApiServer::Seen& seen) {
    if (seen.path == "/api/authenticate")
        return {200, R"({"status":200,"result":{"token":"tok-start","user_name":"Skyhawk"}})"};
    // The values stop at notification_time, so the game finds the next one it reads missing and
    // bonusOffer keeps its default of 0.
    if (seen.path == "/api/config")
        return {200, R"({"status":200,"result":{"offline_earning_coin_or_video":1,"big_sale_time":600,
                 "video_in_shop_time":77,"membership_before_offline_earning":false,"big_offer":false,
                 "notification_time":45}})"};
    if (seen.path == "/api/shop/list/google")
        return {200, R"({"status":200,"result":{"result":[{"_id":"gems_100","count":100,"price":"$0.99"},
                 {"_id":"gems_600","count":600,"price":"$4.99"}]}})"};
    return {404, ""};
}

// The start signs in, keeps the token and asks for the configuration with it; the configuration
// read up to its first missing value is applied and cached.
TEST(ApiScenarioTest, AStartSignsInKeepsTheTokenAndAppliesTheConfiguration) {
    test::ScriptedApiServer api;
    api.Answer(Answer);
    test::SntpResponder timeServer{kNowNtp, 0};
    ApiRun run;
    test::ProcessResult played = run.Play(12, api.BaseUrl(), timeServer.port());
    ASSERT_EQ(played.exitCode, 0) << played.err;
    const nlohmann::json dump = run.Dump();
    EXPECT_EQ(dump["scene"], "mainScene");
    const nlohmann::json& state = dump["state"];
    EXPECT_EQ(state["ServerApi"]["token"]["held"], true);
    // Searches the whole dump as text, so the token is caught under whatever key it might appear.
    EXPECT_EQ(dump.dump().find("tok-start"), std::string::npos) << "the token itself is never dumped";
    EXPECT_EQ(state["GameConfig"]["bigSaleTime"], 600);
    EXPECT_EQ(state["GameConfig"]["videoInShopTime"], 77);
    EXPECT_EQ(state["GameConfig"]["notificationFireTime"], 45);
    EXPECT_EQ(state["GameConfig"]["bonusOffer"], 0) << "the first missing value and all after it: defaults";
    const nlohmann::json& shop = state["DiamondShopManager"]["items"];
    ASSERT_EQ(shop.size(), 2u) << "the diamond catalogue is fetched when the shop starts";
    EXPECT_EQ(shop[1]["_id"], "gems_600");
    EXPECT_EQ(shop[1]["count"], 600);

    // Sets of authorization values, not request counts: repeats collapse, and comparing with a
    // single value shows that at least one request came and that none carried anything else.
    std::set<std::string> signIns, configs, shopLists;
    for (const auto& seen : api.Requests()) {
        if (seen.path == "/api/authenticate") signIns.insert(seen.authorization);
        if (seen.path == "/api/config") configs.insert(seen.authorization);
        if (seen.path == "/api/shop/list/google") shopLists.insert(seen.authorization);
    }
    EXPECT_EQ(signIns, (std::set<std::string>{"<none>"}));
    EXPECT_EQ(configs, (std::set<std::string>{"Bearer tok-start"}));
    EXPECT_EQ(shopLists.size(), 1u);
}

// With the server down the start goes on at once with the defaults: nothing waits for an answer.
TEST(ApiScenarioTest, WithTheServerDownTheGamePlaysOnWithTheDefaults) {
    // Time is still served, so the API is the only thing absent from this run.
    test::SntpResponder timeServer{kNowNtp, 0};
    ApiRun run;
    const auto began = std::chrono::steady_clock::now();
    test::ProcessResult played = run.Play(
        12, "http://127.0.0.1:" + std::to_string(test::UnusedLoopbackPort()) + "/api", timeServer.port());
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    ASSERT_EQ(played.exitCode, 0) << played.err;
    const nlohmann::json dump = run.Dump();
    EXPECT_EQ(dump["scene"], "mainScene");
    const nlohmann::json& state = dump["state"];
    EXPECT_EQ(state["ServerApi"]["token"]["held"], false);
    // 300 is the default for both values; the answered run above has 600 and 77 in their place.
    EXPECT_EQ(state["GameConfig"]["bigSaleTime"], 300);
    EXPECT_EQ(state["GameConfig"]["videoInShopTime"], 300);
    // Startup has to be marked as handled even though no configuration arrived.
    EXPECT_EQ(state["GameConfig"]["GameConfigStartupHandled"], true);
    EXPECT_TRUE(state["DiamondShopManager"]["items"].empty());
    EXPECT_LT(wall, 20) << "12 s of game time ran headless without waiting on the server";
}

}  // namespace
