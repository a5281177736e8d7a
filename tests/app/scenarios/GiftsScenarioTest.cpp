#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/scenarios/ScenarioRun.h"
#include "engine/core/Clock.h"
#include "foundations/CommonFunctions.h"
#include "foundations/ENUM_eventPrefsKeys.h"
#include "support/CheckoutPaths.h"
#include "support/LoopbackHttpServer.h"
#include "support/SntpResponder.h"

namespace {

using scenario::Shown;

constexpr const char* kStartUnix = "1772359200";  // ScenarioRun::kStart

// The shipped gift row of a vehicle level, read straight from the resource file.
nlohmann::json GiftRow(int level) {
    std::ifstream in(std::filesystem::path(test::ResourceDir()) / "Jsons/REPO_speedRewards.json");
    return nlohmann::json::parse(in).at(static_cast<size_t>(level - 1));
}

// HANGAR_KEEP_SCREENSHOTS names a folder where the pictures are kept to be looked at.
std::vector<std::string> ShotArguments(const scenario::ScenarioRun& run, const std::string& name) {
    return {"--screenshot", (run.folder() / name).string()};
}

void Keep(const scenario::ScenarioRun& run, const std::string& name) {
    if (const char* folder = std::getenv("HANGAR_KEEP_SCREENSHOTS"))
        std::filesystem::copy_file(run.folder() / name, std::filesystem::path(folder) / name,
                                   std::filesystem::copy_options::overwrite_existing);
}

scenario::ScenarioRun BoostedPlayer(int boosterSeconds) {
    scenario::ScenarioRun run;
    run.Seed({.levelIndex = 3, .lastFreeCar = 10, .coins = "100000", .cars = R"({"1":8,"2":9})"});
    run.SeedValues(
        {{ToString(ENUM_eventPrefsKeys::SpeedBoosterRemainingTime_e), std::to_string(boosterSeconds)},
         {ToString(ENUM_eventPrefsKeys::SpeedBoosterSaveTime_e), kStartUnix}});
    return run;
}

TEST(GiftsScenarioTest, TheSpeedWindowPaysTheGiftTheBarHasPassedAndRestsIt) {
    scenario::ScenarioRun run = BoostedPlayer(1000);
    auto played = run.Play(8.5, scenario::ScriptText("speed_gifts.txt"), scenario::ScenarioRun::kStart,
                           ShotArguments(run, "speed-gift-page.png"));
    ASSERT_EQ(played.exitCode, 0) << played.err;
    Keep(run, "speed-gift-page.png");
    const double gift = GiftRow(10)["second_gift"];
    nlohmann::json page = run.Dump();
    ASSERT_TRUE(Shown(page, "Canvas/CongratulationPage"))
        << "the gift passes through the congratulation page";
    EXPECT_DOUBLE_EQ(page["state"]["CongratulatonManeger"]["coinValue"].get<double>(), gift);

    scenario::ScenarioRun again = BoostedPlayer(1000);
    played = again.Play(10, scenario::ScriptText("speed_gifts.txt"));
    ASSERT_EQ(played.exitCode, 0) << played.err;
    const nlohmann::json dump = again.Dump();
    EXPECT_FALSE(Shown(dump, "Canvas/CongratulationPage"));
    EXPECT_GE(dump["state"]["CoinManager"]["quantity"].get<double>(), 100000 + gift);
    const nlohmann::json& items = dump["state"]["SpeedRewardManager"]["items"];
    // 1000 s of 1800 passes the first two marks only; the taken one rests from now.
    EXPECT_EQ(items[0]["itemState"], 2);
    EXPECT_EQ(items[1]["itemState"], 0);
    EXPECT_EQ(items[1]["lastShowRewardTime"].get<std::string>().substr(0, 13), "2026-03-01T10");
    EXPECT_EQ(items[2]["itemState"], 1);
    EXPECT_FALSE(Shown(dump, "Canvas/HalfPages/SpeedXTwoWindow/Box/RewardItem1"));
    EXPECT_TRUE(Shown(dump, "Canvas/HalfPages/SpeedXTwoWindow/Box/RewardItem0"));
}

// Online: the game's API and time server answer on loopback, so rewarded videos play.
test::ProcessResult PlayOnline(const scenario::ScenarioRun& run, double seconds, const std::string& script) {
    test::LoopbackHttpServer api{[](httplib::Server& server) {
        server.Get("/", [](const httplib::Request&, httplib::Response& reply) {
            reply.set_content("ok", "text/plain");
        });
    }};
    constexpr int64_t kNtpFromUnix = 2208988800;
    const int64_t unix = engine::ToUnixSeconds(*engine::ParseIso8601(scenario::ScenarioRun::kStart));
    test::SntpResponder time{static_cast<uint32_t>(unix + kNtpFromUnix), 0};
    return run.PlayOnline(seconds, script, "http://127.0.0.1:" + std::to_string(api.port()) + "/api",
                          "127.0.0.1:" + std::to_string(time.port()));
}

// A tap on the speed icon while the booster runs shows the video row for 3 s at one row's height.
TEST(GiftsScenarioTest, TheSpeedIconShowsTheRunningBoosterForThreeSeconds) {
    const std::string tap = "7 tap Canvas/SpeedBoostIcon\n";
    scenario::ScenarioRun shown = BoostedPlayer(1000);
    auto played =
        shown.Play(9.5, tap, scenario::ScenarioRun::kStart, ShotArguments(shown, "booster-popup.png"));
    ASSERT_EQ(played.exitCode, 0) << played.err;
    Keep(shown, "booster-popup.png");
    const nlohmann::json dump = shown.Dump();
    const nlohmann::json& popup = dump["state"]["BoosterPopupController"];
    ASSERT_TRUE(popup["shown"].get<bool>()) << popup;
    EXPECT_EQ(popup["height"], 40);
    EXPECT_TRUE(Shown(dump, "Canvas/BoosterPopup/OneLinePopup/WatchVideoItem")) << "the speed booster's row";

    scenario::ScenarioRun hidden = BoostedPlayer(1000);
    played = hidden.Play(10.5, tap);
    ASSERT_EQ(played.exitCode, 0) << played.err;
    EXPECT_FALSE(hidden.Dump()["state"]["BoosterPopupController"]["shown"].get<bool>()) << "gone after 3 s";
}

// A returning level-3 player whose level-3 vehicle races: its laps feed the delivery fund. The
// random boxes fill the board before the cycle is due; the script frees two slots.
scenario::ScenarioRun DeliveryPlayer() {
    scenario::ScenarioRun run;
    run.Seed({.levelIndex = 3,
              .lastFreeCar = 6,
              .coins = "1000",
              .cars = R"({"1":3,"2":2})",
              .racing = R"({"1":true})"});
    return run;
}

bool Contains(const nlohmann::json& list, int slot) {
    for (const nlohmann::json& item : list)
        if (item.get<int>() == slot) return true;
    return false;
}

// The cycle turns the fund into the box value 780 s in and drops the box on a free slot, which
// it holds; the tap opens the delivery window with the value and gives the slot back.
TEST(GiftsScenarioTest, ADeliveryBoxDropsWhenTheCycleIsDueAndItsTapOpensTheWindow) {
    scenario::ScenarioRun run = DeliveryPlayer();
    std::string script = scenario::ScriptText("free_delivery.txt");
    const std::string tap = script.substr(script.rfind("792"));
    script.erase(script.rfind("792"));
    auto played = run.Play(779, script);
    ASSERT_EQ(played.exitCode, 0) << played.err;
    nlohmann::json dump = run.Dump();
    EXPECT_TRUE(dump["state"]["FreeDeliveryManager"]["box"].is_null()) << "not due yet";
    EXPECT_EQ(dump["state"]["FreeDeliveryManager"]["getCoin"], 0);

    scenario::ScenarioRun landed = DeliveryPlayer();
    played =
        landed.Play(791, script, scenario::ScenarioRun::kStart, ShotArguments(landed, "delivery-box.png"));
    ASSERT_EQ(played.exitCode, 0) << played.err;
    Keep(landed, "delivery-box.png");
    dump = landed.Dump();
    const nlohmann::json& delivery = dump["state"]["FreeDeliveryManager"];
    ASSERT_TRUE(delivery["box"].is_object()) << delivery;
    EXPECT_EQ(delivery["boxesDropped"], 1);
    EXPECT_TRUE(delivery["box"]["isClickable"].get<bool>()) << "landed";
    EXPECT_GT(delivery["getCoin"].get<double>(), 0) << "the race's laps fed the fund";
    const int slot = delivery["box"]["slotParking"];
    const nlohmann::json& lot = dump["state"]["ParkingLotManager"];
    EXPECT_FALSE(Contains(lot["freeParkingLotIndexes"], slot)) << "the box holds its slot";
    EXPECT_FALSE(lot["usedParkingLot"].contains(std::to_string(slot)));

    scenario::ScenarioRun opened = DeliveryPlayer();
    played = opened.Play(795, script + tap, scenario::ScenarioRun::kStart,
                         ShotArguments(opened, "delivery-window.png"));
    ASSERT_EQ(played.exitCode, 0) << played.err;
    Keep(opened, "delivery-window.png");
    dump = opened.Dump();
    const nlohmann::json& open = dump["state"]["FreeDeliveryManager"];
    EXPECT_TRUE(open["box"].is_null()) << "the tapped box is gone";
    EXPECT_EQ(open["boxesOpened"], 1);
    ASSERT_TRUE(Shown(dump, "Canvas/HalfPages/FreeDeliveryWindow"));
    EXPECT_EQ((*scenario::FindNode(dump, "Canvas/HalfPages/FreeDeliveryWindow/Box/DeliveryCoin"))["text"],
              CommonFunctions::GetShowableCoinWithUnit(open["getCoin"].get<double>()));
    EXPECT_TRUE(Contains(dump["state"]["ParkingLotManager"]["freeParkingLotIndexes"], slot) ||
                dump["state"]["ParkingLotManager"]["usedParkingLot"].contains(std::to_string(slot)))
        << "the slot is back in play";
}

// Online, the window's video pays the box value once through the congratulation page.
TEST(GiftsScenarioTest, TheDeliveryWindowsVideoPaysTheBoxValueOnce) {
    scenario::ScenarioRun run = DeliveryPlayer();
    const std::string script = scenario::ScriptText("free_delivery.txt") +
                               "793 tap Canvas/HalfPages/FreeDeliveryWindow/Box/AdsButton\n"
                               "799 tap Canvas/CongratulationPage/ConfirmButton\n"
                               // A resume after the paid video opens nothing more.
                               "800 pause\n800.5 resume 10\n";
    const auto played = PlayOnline(run, 803, script);
    ASSERT_EQ(played.exitCode, 0) << played.err;
    const nlohmann::json dump = run.Dump();
    const nlohmann::json& delivery = dump["state"]["FreeDeliveryManager"];
    EXPECT_EQ(delivery["boxesOpened"], 1);
    EXPECT_EQ(delivery["getCoin"], 0) << "paid";
    EXPECT_FALSE(delivery["rewarded"].get<bool>());
    EXPECT_FALSE(Shown(dump, "Canvas/HalfPages/FreeDeliveryWindow"));
    EXPECT_FALSE(Shown(dump, "Canvas/CongratulationPage"));
    const double paid = dump["state"]["CongratulatonManeger"]["coinValue"];
    EXPECT_GT(paid, 0);
    // Every coin added feeds the fund, the payout too: since the cycle the fund took the payout
    // once and a few laps, far less than a second payout.
    const double since = delivery["deliveryCoin"];
    EXPECT_GE(since, paid);
    EXPECT_LT(since, 2 * paid);
    // The balance: the start, the incomes up to the cycle (the paid value) and since.
    EXPECT_DOUBLE_EQ(dump["state"]["CoinManager"]["quantity"].get<double>(), 1000 + paid + since);
}

// The HUD's Free button offers the quick-buy level's upgrade by the table; the player takes
// the first offer for 3 diamonds and the higher level lands on the board, once.
TEST(GiftsScenarioTest, TheFreeButtonsOfferIsTakenForDiamondsAndPlacesTheHigherLevel) {
    scenario::ScenarioRun run;
    run.Seed({.levelIndex = 5, .lastFreeCar = 10, .diamonds = "10", .cars = R"({"1":8,"2":9})"});
    auto played = run.Play(44, scenario::ScriptText("free_upgrade_offer.txt"));
    ASSERT_EQ(played.exitCode, 0) << played.err;
    const nlohmann::json dump = run.Dump();
    const nlohmann::json& upgrade = dump["state"]["FreeUpgradeManager"];
    EXPECT_EQ(upgrade["earnedTime"], 1) << upgrade;
    EXPECT_EQ(upgrade["freeUpgradeInterval"], 300) << "the next offer waits the longer pause";
    EXPECT_EQ(dump["state"]["DiamondManager"]["quantity"], 7);
    // The quick-buy level of a level-10 player is 5; its row adds 2 levels.
    const int offered = 5 + upgrade["addedLevel"].get<int>();
    int placed = 0;
    for (const auto& [slot, level] : scenario::SlotModel(dump))
        if (level == offered) ++placed;
    EXPECT_EQ(placed, 1) << "one vehicle of the offered level";
    EXPECT_FALSE(Shown(dump, "Canvas/HalfPages/FreeUpgradeWindow"));
}

// Below plane level 6 there is no free upgrade, and no Free button; the merge that makes the
// first level-6 plane brings the button, which opens the window with an offer.
TEST(GiftsScenarioTest, TheFreeButtonComesWithThePlaneLevelTheOffersStartAt) {
    const std::string script =
        "7 drag ParkingLot1/Slot1 ParkingLot1/Slot2\n"
        "11 tap Canvas/FullPages/UnlockedCarPage/Box/Great\n"
        "14 tap Canvas/HudOfferButtons/FreeUpgradeButton\n";
    const std::string button = "Canvas/HudOfferButtons/FreeUpgradeButton";
    struct Moment {
        double seconds;
        bool button, window;
    };
    for (const Moment at : {Moment{6.5, false, false}, Moment{14.5, true, true}}) {
        SCOPED_TRACE(at.seconds);
        scenario::ScenarioRun run;
        run.Seed({.lastFreeCar = 5, .diamonds = "10", .cars = R"({"1":5,"2":5})"});
        auto played = run.Play(at.seconds, script);
        ASSERT_EQ(played.exitCode, 0) << played.err;
        const nlohmann::json dump = run.Dump();
        EXPECT_EQ(Shown(dump, button), at.button);
        EXPECT_EQ(Shown(dump, "Canvas/HalfPages/FreeUpgradeWindow"), at.window);
        EXPECT_TRUE(scenario::ScriptWarnings(played.err).empty()) << played.err;
    }
}

scenario::ScenarioRun VideoPlayer() {
    scenario::ScenarioRun run;
    run.Seed({.levelIndex = 5, .lastFreeCar = 10, .cars = R"({"1":8,"2":9})"});
    // The day's reward is taken: a resume opens no daily page over the button.
    run.SeedValues({{"DailyRewardsFirst", "1"}, {"DailyRewardsItem", "1"}, {"DailyRewardsTime", kStartUnix}});
    return run;
}

int CountLevel(const nlohmann::json& dump, int level) {
    int count = 0;
    for (const auto& [slot, placed] : scenario::SlotModel(dump))
        if (placed == level) ++count;
    return count;
}

// The video vehicle button grants its level once for a watched video; a resume adds nothing,
// and a press 20 s after the reward tells the 40 s left of the cool-down and grants nothing.
TEST(GiftsScenarioTest, TheVideoVehicleButtonGrantsOnceAndThenCountsDown) {
    const std::string watch = "7 tap Canvas/VideoCarButton\n";
    scenario::ScenarioRun first = VideoPlayer();
    auto played = PlayOnline(first, 13, watch);
    ASSERT_EQ(played.exitCode, 0) << played.err;
    nlohmann::json dump = first.Dump();
    const nlohmann::json& button = dump["state"]["VideoCarButtonController"];
    ASSERT_EQ(button["delivered"], 1) << button;
    // The offer of a level-10 player is level 4.
    EXPECT_EQ(button["carIndex"], 4);
    EXPECT_EQ(CountLevel(dump, 4), 1);
    EXPECT_TRUE(Shown(dump, "Canvas/VideoCarButton/Car")) << "the picture is back after the delivery";
    const double left = button["coolDownSeconds"];
    ASSERT_GT(left, 50);
    ASSERT_LT(left, 60);
    // Frames run in fixed steps: the reward came at the same moment in every run of this script.
    const double rewardAt = 13 - (60 - left);

    scenario::ScenarioRun sending = VideoPlayer();
    played = PlayOnline(sending, rewardAt + 0.3, watch);
    ASSERT_EQ(played.exitCode, 0) << played.err;
    EXPECT_FALSE(Shown(sending.Dump(), "Canvas/VideoCarButton/Car"))
        << "the delivered picture leaves for a moment";

    char at[32];
    std::snprintf(at, sizeof at, "%.2f", rewardAt + 20);
    scenario::ScenarioRun again = VideoPlayer();
    played =
        PlayOnline(again, rewardAt + 20.5,
                   watch + "14 pause\n14.5 resume 30\n" + std::string(at) + " tap Canvas/VideoCarButton\n");
    ASSERT_EQ(played.exitCode, 0) << played.err;
    dump = again.Dump();
    EXPECT_EQ(dump["state"]["GameHudController"]["messageText"], "Next free plane available within 40s");
    EXPECT_EQ(dump["state"]["VideoCarButtonController"]["delivered"], 1) << "granted once";
    EXPECT_EQ(CountLevel(dump, 4), 1);
}

}  // namespace
