#include <gtest/gtest.h>

#include <string>

#include "app/scenarios/ScenarioRun.h"

namespace {

using scenario::Shown;

constexpr const char* kOfflinePage = "Canvas/FullPages/OfflineEarningPage";
constexpr const char* kNoNetwork = "Please Check your Internet connection!";

// A player with a racer comes back after two hours, with no network (every scenario run is
// offline), and taps the offline page's video, then its plain close, then the speed window's video.
nlohmann::json PlayUntil(double seconds) {
    scenario::ScenarioRun run;
    run.Seed({.levelIndex = 3,
              .lastFreeCar = 7,
              .coins = "4000",
              .cars = R"({"1":1,"2":1,"3":3})",
              .racing = R"({"3":true})"});
    auto first = run.Play(10);
    EXPECT_EQ(first.exitCode, 0) << first.err;
    auto played = run.Play(seconds, scenario::ScriptText("ads_without_network.txt"), "2026-03-01T12:00:00Z");
    EXPECT_EQ(played.exitCode, 0) << played.err;
    nlohmann::json dump = run.Dump();
    EXPECT_EQ(dump.value("scene", ""), "mainScene");
    return dump;
}

void ExpectNoNetworkMessageOnTop(const nlohmann::json& dump) {
    EXPECT_TRUE(Shown(dump, "Canvas/WarningMsg"));
    EXPECT_EQ(dump["state"]["GameHudController"]["messageText"], kNoNetwork);
    const nlohmann::json* canvas = scenario::FindNode(dump, "Canvas");
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ((*canvas)["children"].back()["name"], "WarningMsg") << "drawn over every window";
}

TEST(AdsScenarioTest, OfflinePageVideoSaysThereIsNoNetworkAndTheCloseStillPays) {
    const nlohmann::json asked = PlayUntil(8);
    ASSERT_TRUE(Shown(asked, kOfflinePage)) << "the page stays open";
    EXPECT_EQ(asked["state"]["OfflineEarningManager"]["shown"], true);
    ExpectNoNetworkMessageOnTop(asked);
    EXPECT_DOUBLE_EQ(asked["state"]["CoinManager"]["quantity"].get<double>(), 4000);

    const nlohmann::json later = PlayUntil(14);
    EXPECT_FALSE(Shown(later, kOfflinePage));
    const double prize = later["state"]["OfflineEarningManager"]["prize"];
    ASSERT_GT(prize, 0);
    const double coins = later["state"]["CoinManager"]["quantity"];
    EXPECT_GE(coins, 4000 + prize) << "the plain prize is paid";
    EXPECT_LT(coins, 4000 + 2 * prize) << "no video factor without a video";
}

TEST(AdsScenarioTest, SpeedWindowVideoSaysThereIsNoNetworkAndGrantsNothing) {
    const nlohmann::json dump = PlayUntil(14);
    ASSERT_TRUE(Shown(dump, "Canvas/HalfPages/SpeedXTwoWindow"));
    ExpectNoNetworkMessageOnTop(dump);
    EXPECT_EQ(dump["state"]["SpeedBoosterManager"]["remainingTime"], 0);
    EXPECT_EQ(dump["state"]["SpeedBoosterManager"]["isTimerRunning"], false);
}

}  // namespace
