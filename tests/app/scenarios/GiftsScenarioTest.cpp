#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/scenarios/ScenarioRun.h"
#include "foundations/ENUM_eventPrefsKeys.h"

namespace {

constexpr const char* kStartUnix = "1772359200";  // ScenarioRun::kStart

bool Shown(const nlohmann::json& dump, const std::string& path) {
    const nlohmann::json* node = scenario::FindNode(dump, path);
    return node && (*node)["activeInHierarchy"].get<bool>();
}

// The shipped gift row of a vehicle level, read straight from the resource file.
nlohmann::json GiftRow(int level) {
    std::ifstream in(std::filesystem::path(HANGAR_RESOURCE_DIR) / "Jsons/REPO_speedRewards.json");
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

}  // namespace
