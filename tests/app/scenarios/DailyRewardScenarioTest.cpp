#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/scenarios/ScenarioRun.h"
#include "foundations/CommonFunctions.h"
#include "support/CheckoutPaths.h"
#include "support/LoopbackHttpServer.h"
#include "support/SntpResponder.h"

namespace {

using scenario::Shown;

// The start's time in Unix seconds and as the time server sends it (seconds from 1900).
constexpr int64_t kStartUnix = 1772359200;
constexpr uint32_t kNtpOffset = 2208988800u;
constexpr int64_t kDay = 86400;
constexpr const char* kWindow = "Canvas/FullPages/DailyRewardsWindow";
constexpr const char* kDay2Claim =
    "Canvas/FullPages/DailyRewardsWindow/Box/Scroll/Content/Week1/Days/Day2/ClaimButton";

// The API answers nothing useful for the calendar, so the game's own list stands in.
class DailyRewardScenarioTest : public ::testing::Test {
  protected:
    scenario::ScenarioRun run;
    test::LoopbackHttpServer api{[](httplib::Server& server) {
        server.Get("/", [](const httplib::Request&, httplib::Response& reply) {
            reply.set_content("ok", "text/plain");
        });
    }};

    // A run whose network time and device time both stand `offset` seconds after the start.
    nlohmann::json PlayAt(int64_t offset, const std::string& script, const std::string& now) {
        test::SntpResponder timeServer{static_cast<uint32_t>(kStartUnix + offset + kNtpOffset), 0};
        const test::ProcessResult played =
            run.PlayOnline(30, script, "http://127.0.0.1:" + std::to_string(api.port()) + "/",
                           "127.0.0.1:" + std::to_string(timeServer.port()), now);
        EXPECT_EQ(played.exitCode, 0) << played.err;
        return run.Dump();
    }
};

// Day 1 was claimed at the start. The same day the page does not open by itself; the next day a
// restart opens it, day 2's diamonds are paid once; a restart later that day pays nothing more,
// even when the player taps the day's button. Each paid claim walks the reminder index eight
// steps over the five reminder texts, wrapping past the last; a refused one leaves it.
TEST_F(DailyRewardScenarioTest, ANextDayRestartOpensThePageAndTheClaimPaysOnce) {
    scenario::ReturningPlayer player;
    player.levelIndex = 6;
    player.diamonds = "0";
    run.Seed(player);
    run.SeedValues({{"DailyRewardsFirst", "1"},
                    {"DailyRewardsItem", "1"},
                    {"DailyRewardsTime", std::to_string(kStartUnix)}});

    const nlohmann::json sameDay = PlayAt(3600, "", "2026-03-01T11:00:00Z");
    EXPECT_FALSE(Shown(sameDay, kWindow));
    EXPECT_EQ(run.Saved("DailyRewardsItem"), "1");

    const nlohmann::json opened = PlayAt(kDay + 60, "", "2026-03-02T10:01:00Z");
    ASSERT_TRUE(Shown(opened, kWindow));
    const nlohmann::json& page = opened["state"]["DailyRewardsManager"];
    EXPECT_EQ(page["weeks"], 4);
    ASSERT_EQ(page["cells"].size(), 28u);
    EXPECT_EQ(page["cells"][0], "claimed");
    EXPECT_EQ(page["cells"][1], "claimable");
    EXPECT_EQ(page["cells"][2], "plain");
    EXPECT_EQ(page["claimsGranted"], 0);
    EXPECT_EQ(run.Saved("DailyRewardsItem"), "1");
    const nlohmann::json& reminders = opened["state"]["LocalNotificationManager"];
    EXPECT_EQ(reminders["messages"], 5);
    EXPECT_EQ(reminders["notifIndexNew"], 0);

    // Each run starts after the last one quit: a device clock behind it would raise the time warning.
    const nlohmann::json claimed =
        PlayAt(kDay + 120, std::string("16 tap ") + kDay2Claim + "\n", "2026-03-02T10:02:00Z");
    EXPECT_EQ(claimed["state"]["DailyRewardsManager"]["claimsGranted"], 1);
    EXPECT_EQ(claimed["state"]["DiamondManager"]["quantity"], 5);
    EXPECT_EQ(claimed["state"]["LocalNotificationManager"]["notifIndexNew"], 3);
    EXPECT_EQ(claimed["state"]["LocalNotificationManager"]["kept"], "The hangar misses you");
    EXPECT_EQ(run.Saved("DailyRewardsItem"), "2");
    const int64_t claimTime = std::stoll(run.Saved("DailyRewardsTime"));
    EXPECT_GE(claimTime, kStartUnix + kDay + 120 + 10);
    EXPECT_LE(claimTime, kStartUnix + kDay + 120 + 20);

    // An hour later the same day: the page does not open by itself; opened by hand, day 3 counts
    // down (23 hours left) and its button pays nothing.
    const std::string again =
        std::string("12 tap Canvas/HudButtons/DailyButton\n16 tap ") +
        "Canvas/FullPages/DailyRewardsWindow/Box/Scroll/Content/Week1/Days/Day3/ClaimButton\n";
    const nlohmann::json later = PlayAt(kDay + 3660, again, "2026-03-02T11:01:00Z");
    const nlohmann::json& after = later["state"]["DailyRewardsManager"];
    EXPECT_EQ(after["claimsGranted"], 0);
    EXPECT_EQ(after["cells"][1], "claimed");
    EXPECT_EQ(after["cells"][2], "countdown");
    EXPECT_EQ(after["countdown"].get<std::string>().substr(0, 4), "23 :") << after["countdown"];
    EXPECT_EQ(later["state"]["DiamondManager"]["quantity"], 5);
    EXPECT_EQ(run.Saved("DailyRewardsItem"), "2");
    EXPECT_EQ(std::stoll(run.Saved("DailyRewardsTime")), claimTime);
    EXPECT_EQ(later["state"]["LocalNotificationManager"]["notifIndexNew"], 3)
        << "a refused claim walks nothing";

    // The next day's claim pays day 3 and walks on from 3: past the fifth text back to the second.
    const nlohmann::json third = PlayAt(2 * kDay + 300,
                                        "16 tap Canvas/FullPages/DailyRewardsWindow/Box/Scroll/Content/Week1/"
                                        "Days/Day3/ClaimButton\n",
                                        "2026-03-03T10:05:00Z");
    EXPECT_EQ(third["state"]["DailyRewardsManager"]["claimsGranted"], 1);
    EXPECT_EQ(run.Saved("DailyRewardsItem"), "3");
    EXPECT_EQ(third["state"]["LocalNotificationManager"]["notifIndexNew"], 1);
    EXPECT_EQ(third["state"]["LocalNotificationManager"]["kept"], "Your daily reward is waiting");
}

// A coin day pays hours of the income at the claim, a sum the calendar cannot show: the label
// that follows the claim says what was paid. The first coin day of the shipped list is claimed.
TEST_F(DailyRewardScenarioTest, ACoinDaysLabelSaysWhatTheClaimPaid) {
    const nlohmann::json list = nlohmann::json::parse(
        test::ReadFile(std::filesystem::path(test::ResourceDir()) / "Jsons/REPO_dailyRewards.json"));
    const std::map<int, double> coinHours = {{6, 4}, {7, 24}, {8, 48}};
    size_t position = 0;
    while (position < list.size() &&
           ((position + 1) % 7 == 0 || !coinHours.count(list[position]["rewards"][0]["type"].get<int>())))
        ++position;
    ASSERT_LT(position, list.size()) << "no coin day among days 1 to 6 of a week";
    const double hours = coinHours.at(list[position]["rewards"][0]["type"].get<int>());
    run.Seed({.levelIndex = 6, .lastFreeCar = 11, .cars = R"({"1":10})", .racing = R"({"1":true})"});
    run.SeedValues({{"DailyRewardsFirst", "1"},
                    {"DailyRewardsItem", std::to_string(position)},
                    {"DailyRewardsTime", "0"}});
    std::string script =
        "12 tap Canvas/HudButtons/DailyButton\n16 tap Canvas/FullPages/DailyRewardsWindow/Box/"
        "Scroll/Content/Week" +
        std::to_string(position / 7 + 1) + "/Days/Day" + std::to_string(position % 7 + 1) + "/ClaimButton\n";
    // The labels of the claim and of anything else due come one after another: a look every 0.5 s.
    std::vector<std::filesystem::path> looks;
    for (int k = 0; k < 24; ++k) {
        looks.push_back(run.folder() / ("look" + std::to_string(k) + ".json"));
        script += std::to_string(16.5 + 0.5 * k) + " dump \"" + looks.back().string() + "\"\n";
    }
    test::SntpResponder timeServer{static_cast<uint32_t>(kStartUnix + kNtpOffset), 0};
    const test::ProcessResult played =
        run.PlayOnline(29, script, "http://127.0.0.1:" + std::to_string(api.port()) + "/",
                       "127.0.0.1:" + std::to_string(timeServer.port()));
    ASSERT_EQ(played.exitCode, 0) << played.err;
    ASSERT_EQ(run.Dump()["state"]["DailyRewardsManager"]["claimsGranted"], 1) << played.err;
    std::vector<std::string> captions;
    for (const std::filesystem::path& file : looks) {
        const nlohmann::json look = nlohmann::json::parse(test::ReadFile(file));
        const std::string path = "Canvas/BoosterLabel/Icon/booster_label_reward";
        if (!Shown(look, path)) continue;
        const double income = look["state"]["RacePathManager"]["incomePerSec"].get<double>();
        EXPECT_GT(income, 0);
        EXPECT_EQ(scenario::Field(look, path + "/Caption", "text"),
                  "+" + CommonFunctions::GetShowableCoinWithUnit(income * hours * 3600));
        captions.push_back(scenario::Field(look, path + "/Caption", "text"));
    }
    EXPECT_FALSE(captions.empty()) << "the coin label never showed";
}

}  // namespace
