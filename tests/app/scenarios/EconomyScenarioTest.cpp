#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/scenarios/ScenarioRun.h"
#include "engine/core/Clock.h"
#include "support/LoopbackHttpServer.h"
#include "support/SntpResponder.h"

namespace {

using scenario::Shown;

const nlohmann::json& State(const nlohmann::json& dump, const char* name) {
    return dump["state"][name];
}

// A full board at level index 5: the UFO flies in, is tapped, and its bonus is taken for 3
// diamonds; the golden box's four boxes wait for free slots, x5 earnings run for 120 s.
TEST(EconomyScenario, TheUfoFliesInAndIsClaimedForDiamonds) {
    scenario::ScenarioRun run;
    run.Seed({.levelIndex = 5,
              .lastFreeCar = 6,
              .diamonds = "10",
              .cars = R"({"1":1,"2":2,"3":3,"4":4,"5":5,"6":6,"7":1,"8":2})"});
    const auto played = run.Play(76, scenario::ScriptText("ufo_claim.txt"));
    ASSERT_EQ(played.exitCode, 0) << played.err;
    const nlohmann::json dump = run.Dump();
    const nlohmann::json& ufo = State(dump, "UfoManager");
    EXPECT_EQ(ufo["ufosMade"], 1) << ufo;
    EXPECT_EQ(ufo["claims"], 1) << ufo;
    EXPECT_EQ(State(dump, "DiamondManager")["quantity"], 7);
    EXPECT_FALSE(Shown(dump, "Canvas/FullPages/UfoWindow"));
    EXPECT_TRUE(ufo["countdownRunning"].get<bool>());
}

std::string Text(const nlohmann::json& dump, const std::string& path) {
    const nlohmann::json* node = scenario::FindNode(dump, path);
    return node ? node->value("text", std::string("<none>")) : "<absent>";
}

double Coins(const nlohmann::json& dump) {
    return State(dump, "CoinManager")["quantity"].get<double>();
}

// Two racing level-10 planes earn a few hundred coins a second.
const scenario::ReturningPlayer kRacer{.levelIndex = 12,
                                       .lastFreeCar = 11,
                                       .coins = "1000",
                                       .diamonds = "100",
                                       .cars = R"({"1":10,"2":10})",
                                       .racing = R"({"1":true,"2":true})"};

// A spin for 5 diamonds turns the wheel for 4.5 s and opens the page of the prize it drew; the
// confirm pays that prize.
TEST(EconomyScenario, TheSpinTurnsAndPaysItsPrize) {
    scenario::ScenarioRun run;
    run.Seed(kRacer);
    const auto played = run.Play(17, scenario::ScriptText("lucky_spin_diamonds.txt"));
    ASSERT_EQ(played.exitCode, 0) << played.err;
    const nlohmann::json dump = run.Dump();
    const nlohmann::json& spin = State(dump, "LuckySpinMechanism");
    EXPECT_EQ(spin["spins"], 1) << spin;
    EXPECT_EQ(spin["unpaidPrizes"], 0) << "the confirm paid it";
    EXPECT_FALSE(Shown(dump, "Canvas/CongratulationPage"));
    const double income = State(dump, "RacePathManager")["incomePerSec"].get<double>();
    ASSERT_GT(income, 0);
    const double diamonds = State(dump, "DiamondManager")["quantity"].get<double>();
    const double coins = Coins(dump);
    const int draw = spin["lastDraw"].get<int>();
    SCOPED_TRACE("draw " + std::to_string(draw));
    switch (spin["lastPrize"].get<int>()) {
        case 46:
            EXPECT_EQ(diamonds, 100 - 5 + 20);
            break;
        case 65:
            EXPECT_EQ(diamonds, 95);
            EXPECT_GE(coins, 1000 + income * 86400);
            break;
        case 0:
            EXPECT_EQ(diamonds, 95);
            EXPECT_GE(coins, 1000 + income * 14400);
            EXPECT_LT(coins, 1000 + income * 86400);
            break;
        case 56:
            EXPECT_EQ(diamonds, 95);
            EXPECT_EQ(State(dump, "EarningBoosterManager")["getBy"], 1);
            EXPECT_GT(State(dump, "EarningBoosterManager")["remainingTime"].get<int>(), 140);
            break;
        case 73:
            EXPECT_EQ(diamonds, 95);
            EXPECT_GT(State(dump, "SpeedBoosterManager")["remainingTime"].get<int>(), 140);
            break;
        case 32:
            EXPECT_EQ(diamonds, 95);
            EXPECT_GE(scenario::SlotModel(dump).size(), 2u + 4u) << State(dump, "ParkingLotManager");
            break;
        default:
            ADD_FAILURE() << "no such prize: " << spin;
    }
    EXPECT_EQ(run.Saved(ENUM_prefsKeys::DiamondQuantity), std::to_string(static_cast<int>(diamonds)));
}

// Three of the four level-13 planes buy the first all-planes-speed level on the shop's boosters
// page; the card then asks for three level-17 planes.
TEST(EconomyScenario, ATycoonUpgradeIsBoughtByGivingUpPlanes) {
    scenario::ScenarioRun run;
    run.Seed({.levelIndex = 16,
              .lastFreeCar = 14,
              .cars = R"({"1":13,"2":13,"3":13,"4":13,"5":12})",
              .racing = R"({"5":true})"});
    const auto played = run.Play(12, scenario::ScriptText("tycoon_upgrade.txt"));
    ASSERT_EQ(played.exitCode, 0) << played.err;
    const nlohmann::json dump = run.Dump();
    EXPECT_EQ(State(dump, "TycoonBoosterManager")["allPlanesSpeedCurrentLevel"], 1);
    int left = 0;
    for (const auto& [slot, level] : scenario::SlotModel(dump)) left += level == 13;
    EXPECT_EQ(left, 1) << "exactly three given up";
    EXPECT_EQ(scenario::ParkedObjects(dump), scenario::SlotModel(dump));
    const std::string card = "Canvas/FullPages/ShopWindow/Box/BoostShop/AllPlanesSpeed/";
    EXPECT_EQ(Text(dump, card + "Previous"), "1.65 %");
    EXPECT_EQ(Text(dump, card + "Next"), "3.3 %");
    EXPECT_EQ(Text(dump, card + "RightPart/CarLevel"), "Lvl.17");
    EXPECT_EQ(Text(dump, card + "RightPart/Quantity"), "0 /3");
    EXPECT_EQ(Text(dump, card + "Level"), "2");
    EXPECT_EQ(run.Saved(ENUM_prefsKeys::AllPlanesSpeedBoosterCurrentLevel), "1");
}

// The 4-hour warp takes 45 diamonds and its page pays four hours of the income at once.
TEST(EconomyScenario, AWarpPaysItsHours) {
    scenario::ScenarioRun run;
    run.Seed(kRacer);
    const auto played = run.Play(12, scenario::ScriptText("warp_four_hours.txt"));
    ASSERT_EQ(played.exitCode, 0) << played.err;
    const nlohmann::json dump = run.Dump();
    EXPECT_EQ(State(dump, "DiamondManager")["quantity"], 55);
    const double income = State(dump, "RacePathManager")["incomePerSec"].get<double>();
    ASSERT_GT(income, 0);
    const double warp = income * 14400;
    // The race's own laps in these seconds add a little on top, far less than a second warp.
    EXPECT_GE(Coins(dump), 1000 + warp);
    EXPECT_LT(Coins(dump), 1000 + warp + income * 60);
    EXPECT_FALSE(Shown(dump, "Canvas/CongratulationPage"));
    EXPECT_EQ(run.Saved(ENUM_prefsKeys::DiamondQuantity), "55");
}

// The reward box drops once the board has room, its page is claimed for a rewarded video, and
// the congratulation page pays the first prize of the cycle, 10 diamonds; the next box's type
// is stored and comes back after a restart.
TEST(EconomyScenario, TheRewardBoxDropsAndIsClaimed) {
    test::LoopbackHttpServer api{[](httplib::Server& server) {
        server.Get("/", [](const httplib::Request&, httplib::Response& reply) {
            reply.set_content("ok", "text/plain");
        });
    }};
    constexpr int64_t kNtpFromUnix = 2208988800;
    const int64_t unix = engine::ToUnixSeconds(*engine::ParseIso8601(scenario::ScenarioRun::kStart));
    test::SntpResponder time{static_cast<uint32_t>(unix + kNtpFromUnix), 0};
    const std::string apiUrl = "http://127.0.0.1:" + std::to_string(api.port()) + "/api";
    const std::string ntp = "127.0.0.1:" + std::to_string(time.port());

    scenario::ScenarioRun run;
    run.Seed({.levelIndex = 4,
              .lastFreeCar = 8,
              .diamonds = "0",
              .cars = R"({"1":2,"2":3,"3":4,"4":5,"5":6,"6":7,"7":1})"});
    auto played = run.PlayOnline(222, scenario::ScriptText("reward_box_claim.txt"), apiUrl, ntp);
    ASSERT_EQ(played.exitCode, 0) << played.err;
    const nlohmann::json dump = run.Dump();
    const nlohmann::json& box = State(dump, "RewardBoxManager");
    EXPECT_EQ(box["boxClicks"], 1) << box;
    EXPECT_EQ(box["claims"], 1) << box;
    EXPECT_EQ(State(dump, "DiamondManager")["quantity"], 10);
    EXPECT_EQ(box["rewardType"], 1);
    EXPECT_FALSE(Shown(dump, "Canvas/FullPages/RewardBoxPage"));
    EXPECT_FALSE(Shown(dump, "Canvas/CongratulationPage"));
    EXPECT_EQ(run.Saved(ENUM_prefsKeys::lastRewardBoxType), "1");
    EXPECT_EQ(run.Saved(ENUM_prefsKeys::DiamondQuantity), "10");

    played = run.Play(3, "", "2026-03-01T10:10:00Z");
    ASSERT_EQ(played.exitCode, 0) << played.err;
    EXPECT_EQ(State(run.Dump(), "RewardBoxManager")["rewardType"], 1) << "the free plane comes next";
}

}  // namespace
