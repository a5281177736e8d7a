#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/scenarios/ScenarioRun.h"
#include "engine/core/Clock.h"
#include "foundations/CommonFunctions.h"
#include "support/LoopbackHttpServer.h"
#include "support/SntpResponder.h"

namespace {

using scenario::Shown;

const nlohmann::json& State(const nlohmann::json& dump, const char* name) {
    return dump["state"][name];
}

constexpr const char* kEarningTimer = "Canvas/EarningBoostIcon/Timer";

std::string Text(const nlohmann::json& dump, const std::string& path) {
    const nlohmann::json* node = scenario::FindNode(dump, path);
    return node ? node->value("text", std::string("<none>")) : "<absent>";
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
    // The x5 bonus counts down on the earning icon; the golden box leaves the icon without a time.
    const nlohmann::json& earning = State(dump, "EarningBoosterManager");
    const bool boosted = earning["isTimerRunning"].get<bool>();
    EXPECT_EQ(Shown(dump, kEarningTimer), boosted);
    if (boosted) {
        // The text is written before the frame's countdown tick: it may be a second behind.
        const int left = earning["remainingTime"].get<int>();
        EXPECT_GT(left, 100);
        const auto clock = [](int t) {
            char text[32];
            std::snprintf(text, sizeof text, "%02d:%02d", t / 60, t % 60);
            return std::string(text);
        };
        const std::string shown = Text(dump, kEarningTimer);
        EXPECT_TRUE(shown == clock(left) || shown == clock(left + 1)) << shown << " for " << left << " s";
    }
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
    const std::string card = "Canvas/FullPages/ShopWindow/Box/BoostShop/Cards/AllPlanesSpeed/";
    EXPECT_EQ(Text(dump, card + "Previous"), "1.65 %");
    EXPECT_EQ(Text(dump, card + "Next"), "3.3 %");
    EXPECT_EQ(Text(dump, card + "RightPart/CarLevel"), "Lvl.17");
    EXPECT_EQ(Text(dump, card + "RightPart/Quantity"), "0 /3");
    EXPECT_EQ(Text(dump, card + "Level"), "2");
    EXPECT_EQ(run.Saved(ENUM_prefsKeys::AllPlanesSpeedBoosterCurrentLevel), "1");
}

// A warp prize's page names the coins its hours pay at the income of that moment; the other
// prizes' pages name no amount. The draw is seeded: new seeds are played until one draws a warp.
TEST(EconomyScenario, AWarpPrizePageNamesItsCoins) {
    const std::map<int, std::pair<std::string, double>> warps = {{0, {"x4h", 4}}, {65, {"x1 day", 24}}};
    std::string drawn;
    bool warpSeen = false;
    for (int seed = 1; seed <= 150 && !warpSeen; ++seed) {
        scenario::ScenarioRun run;
        run.SetSeed(std::to_string(seed));
        run.Seed(kRacer);
        const auto played = run.Play(14.5,
                                     "8 tap Canvas/HudButtons/LuckySpinButton\n"
                                     "9 tap Canvas/FullPages/LuckySpinWindow/Box/SpinByDiamond\n");
        ASSERT_EQ(played.exitCode, 0) << played.err;
        const nlohmann::json page = run.Dump();
        SCOPED_TRACE("seed " + std::to_string(seed));
        ASSERT_TRUE(Shown(page, "Canvas/CongratulationPage"));
        const std::string text = Text(page, "Canvas/CongratulationPage/Picture/BonusText");
        const int prize = State(page, "LuckySpinMechanism")["lastPrize"].get<int>();
        drawn += std::to_string(prize) + " ";
        const auto warp = warps.find(prize);
        if (warp == warps.end()) {
            EXPECT_EQ(text.find(" = "), std::string::npos) << text;
            continue;
        }
        warpSeen = true;
        const double income = State(page, "RacePathManager")["incomePerSec"].get<double>();
        ASSERT_GT(income, 0);
        EXPECT_EQ(text, warp->second.first + " = " +
                            CommonFunctions::GetShowableCoinWithUnit(income * warp->second.second * 3600));
    }
    EXPECT_TRUE(warpSeen) << "prizes drawn: " << drawn;
}

// A warp the diamonds do not cover takes nothing and says so; the diamond shop opens over the
// warps' window.
TEST(EconomyScenario, AWarpTheDiamondsDoNotCoverSaysWhy) {
    scenario::ScenarioRun run;
    scenario::ReturningPlayer player = kRacer;
    player.diamonds = "18";
    run.Seed(player);
    const auto played = run.Play(10, scenario::ScriptText("warp_four_hours.txt"));
    ASSERT_EQ(played.exitCode, 0) << played.err;
    const nlohmann::json dump = run.Dump();
    EXPECT_EQ(State(dump, "DiamondManager")["quantity"], 18);
    EXPECT_TRUE(Shown(dump, "Canvas/WarningMsg"));
    EXPECT_EQ(Text(dump, "Canvas/WarningMsg/Message"), "Not enough diamonds!");
    EXPECT_FALSE(Shown(dump, "Canvas/CongratulationPage"));
    ASSERT_TRUE(Shown(dump, "Canvas/FullPages/DiamondShopWindow"));
    std::vector<std::string> order;
    for (const nlohmann::json& page : scenario::FindNode(dump, "Canvas/FullPages")->at("children"))
        if (page.value("activeInHierarchy", false)) order.push_back(page.value("name", ""));
    EXPECT_EQ(order, (std::vector<std::string>{"BoostsWindow", "DiamondShopWindow"})) << "the shop is on top";
}

// Tycoon percentages are single-precision products shown to seven digits: no float noise.
TEST(EconomyScenario, TycoonCardsShowTheirPercentagesWithoutNoise) {
    scenario::ScenarioRun run;
    run.Seed({.levelIndex = 16, .lastFreeCar = 14, .cars = R"({"1":13})"});
    run.SeedValues({{ToString(ENUM_prefsKeys::AllPlanesSpeedBoosterCurrentLevel), "20"},
                    {ToString(ENUM_prefsKeys::ExchangeRateBoosterCurrentLevel), "25"},
                    {ToString(ENUM_prefsKeys::offlineEarningBoosterCurrentLevel), "25"}});
    const auto played =
        run.Play(10, "8 tap Canvas/ShopButton\n9 tap Canvas/FullPages/ShopWindow/Box/Tabs/Boosters\n");
    ASSERT_EQ(played.exitCode, 0) << played.err;
    const nlohmann::json dump = run.Dump();
    const std::string cards = "Canvas/FullPages/ShopWindow/Box/BoostShop/Cards/";
    const struct {
        const char* card;
        const char* previous;
        const char* next;
    } shown[] = {{"AllPlanesSpeed", "33 %", "34.65 %"},
                 {"ExchangeRate", "68.75 %", "71.5 %"},
                 {"OfflineEarning", "35 %", "36.4 %"}};
    for (const auto& card : shown) {
        SCOPED_TRACE(card.card);
        EXPECT_EQ(Text(dump, cards + card.card + "/Previous"), card.previous);
        EXPECT_EQ(Text(dump, cards + card.card + "/Next"), card.next);
    }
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
