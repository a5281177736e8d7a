#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "app/scenarios/ScenarioRun.h"
#include "engine/core/Clock.h"
#include "foundations/ENUM_prefsKeys.h"
#include "support/LoopbackHttpServer.h"
#include "support/SntpResponder.h"

// The notification that opened the game, through the real executable: a come-back reminder's tap
// meets the absence check, and the maker's plugin's reward id is paid once.
namespace {

using scenario::ScenarioRun;

constexpr uint32_t kNtpFromUnix = 2208988800u;
constexpr int64_t kHour = 3600;

int64_t StartUnix() {
    return engine::ToUnixSeconds(*engine::ParseIso8601(ScenarioRun::kStart));
}

std::string IsoAt(int64_t unix) {
    return engine::ToIso8601(engine::FromUnixSeconds(unix));
}

void WriteLaunch(const ScenarioRun& run, const std::string& json) {
    std::ofstream(run.dataDir() / "launch_notification.json") << json;
}

nlohmann::json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, false);
}

// The game's API on loopback: the connectivity check, and notification rewards: 25 diamonds for
// id 17, none for any other.
class ApiServer {
    // Before the server: its handler writes here until it stops.
    std::mutex mutex;
    std::vector<std::string> targets;

  public:
    // How often the reward of that id was asked for.
    int RewardRequests(const std::string& id) {
        std::lock_guard<std::mutex> lock(mutex);
        return static_cast<int>(std::count(targets.begin(), targets.end(), "/api/notification/reward/" + id));
    }
    test::LoopbackHttpServer server{[this](httplib::Server& s) {
        s.Get("/", [](const httplib::Request&, httplib::Response& reply) {
            reply.set_content("ok", "text/plain");
        });
        s.Post(R"(/api/notification/reward/(.*))",
               [this](const httplib::Request& request, httplib::Response& reply) {
                   std::lock_guard<std::mutex> lock(mutex);
                   targets.push_back(request.path);
                   const bool known = request.path == "/api/notification/reward/17";
                   reply.set_content(known ? R"({"status": 200, "result": {"gems": 25}})"
                                           : R"({"status": 200, "result": {"gems": 0}})",
                                     "application/json");
               });
    }};
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(server.port()) + "/api"; }
};

test::ProcessResult PlayAt(const ScenarioRun& run, ApiServer& api, int64_t unix, double seconds,
                           const std::string& script = "") {
    test::SntpResponder time{static_cast<uint32_t>(unix + kNtpFromUnix), 0};
    return run.PlayOnline(seconds, script, api.Url(), "127.0.0.1:" + std::to_string(time.port()),
                          IsoAt(unix));
}

// A pause writes the reminders; a start 48 hours later from the first come-back reminder is
// handled as its tap, which sets the flag, and the absence check that the tap starts clears it
// and keeps the new visit. The notification is handed over once.
TEST(NotificationScenarioTest, AComeBackTapThatOpenedTheGameMeetsTheAbsenceCheck) {
    ScenarioRun run;
    run.Seed({});
    ApiServer api;
    test::ProcessResult played = PlayAt(run, api, StartUnix(), 8, "6 pause\n");
    ASSERT_EQ(played.exitCode, 0) << played.err;
    std::vector<std::string> channels;
    for (const nlohmann::json& reminder : ReadJson(run.dataDir() / "notifications.json")) {
        channels.push_back(reminder["channelId"]);
        EXPECT_EQ(reminder["intentData"], reminder["channelId"]);
    }
    EXPECT_EQ(channels, (std::vector<std::string>{"Offline_id", "Offline_id_one", "Offline_id_two",
                                                  "Offline_id_three"}));

    WriteLaunch(run, R"({"intentData": "Offline_id_one"})");
    const int64_t later = StartUnix() + 48 * kHour;
    played = PlayAt(run, api, later, 8);
    ASSERT_EQ(played.exitCode, 0) << played.err;
    EXPECT_NE(played.err.find("Game WAS opened from a notification!"), std::string::npos) << played.err;
    EXPECT_NE(played.err.find("Handling notification: Offline_id_one"), std::string::npos);
    const nlohmann::json dump = run.Dump();
    const nlohmann::json& notifications = dump["state"]["GameNotificationsManager"];
    EXPECT_EQ(notifications["handled"], nlohmann::json::array({"Offline_id_one"})) << "the tap set the flag";
    EXPECT_EQ(notifications["isNotificationReward"], false) << "the absence check cleared it";
    EXPECT_EQ(dump["state"]["TimeManager"]["LastPlayerVisit"].get<std::string>().substr(0, 13),
              IsoAt(later).substr(0, 13));
    EXPECT_EQ(notifications["channels"].size(), 5u);
    EXPECT_FALSE(std::filesystem::exists(run.dataDir() / "launch_notification.json"));

    played = PlayAt(run, api, later + kHour, 6);
    ASSERT_EQ(played.exitCode, 0) << played.err;
    EXPECT_TRUE(run.Dump()["state"]["GameNotificationsManager"]["handled"].empty()) << "handed over once";
}

// The plugin's reward id is asked for once and paid through the congratulation page when the
// player claims it; a quit before the claim shows the page again, and no later start asks again.
// (Every start asks for the push mailbox's reward, "-1", from the splash.)
TEST(NotificationScenarioTest, ThePluginsRewardIdIsPaidThroughTheCongratulationPageOnce) {
    ScenarioRun run;
    run.Seed({.diamonds = "10"});
    ApiServer api;
    test::ProcessResult played = PlayAt(run, api, StartUnix(), 12);
    ASSERT_EQ(played.exitCode, 0) << played.err;
    EXPECT_EQ(api.RewardRequests("17"), 0) << "no notification, no request";
    EXPECT_EQ(run.Dump()["state"]["CustomNotificationManager"]["rewardId"], "-1");
    EXPECT_EQ(run.Dump()["state"]["FirebaseCloudMessaging"]["rewardId"], "-1");

    WriteLaunch(run, R"({"fields": {"GetIntentRewardId": "17"}})");
    played = PlayAt(run, api, StartUnix() + kHour, 20);
    ASSERT_EQ(played.exitCode, 0) << played.err;
    nlohmann::json dump = run.Dump();
    EXPECT_EQ(api.RewardRequests("17"), 1);
    EXPECT_EQ(dump["state"]["CustomNotificationManager"]["rewardId"], "-1") << "reset once the page opened";
    EXPECT_TRUE(scenario::Shown(dump, "Canvas/CongratulationPage"));
    EXPECT_EQ(dump["state"]["DiamondManager"]["quantity"], 10) << "paid when claimed";

    played =
        PlayAt(run, api, StartUnix() + 2 * kHour, 12, "10 tap Canvas/CongratulationPage/ConfirmButton\n");
    ASSERT_EQ(played.exitCode, 0) << played.err;
    EXPECT_EQ(scenario::ScriptWarnings(played.err), std::vector<std::string>{});
    EXPECT_EQ(run.Dump()["state"]["DiamondManager"]["quantity"], 35);

    played = PlayAt(run, api, StartUnix() + 3 * kHour, 20);
    ASSERT_EQ(played.exitCode, 0) << played.err;
    EXPECT_EQ(api.RewardRequests("17"), 1) << "a later start pays nothing";
    dump = run.Dump();
    EXPECT_FALSE(scenario::Shown(dump, "Canvas/CongratulationPage"));
    EXPECT_EQ(dump["state"]["DiamondManager"]["quantity"], 35);
}

}  // namespace

namespace {

constexpr const char* kRewardPage = "Canvas/CongratulationPage";

nlohmann::json Links(const scenario::ScenarioRun& run) {
    return ReadJson(run.dataDir() / "links.json");
}

// The lot slot under the promotion box of the dump's board ("ParkingLot8/Slot9"), or "" when
// none is there: the box's picture stands just above its slot.
std::string PromotionBoxSlot(const nlohmann::json& dump) {
    const nlohmann::json* parked =
        scenario::FindNode(dump, "Playfield/ParentsRepository/InstantiatedCarsInParking");
    const nlohmann::json* lot = nullptr;
    for (const nlohmann::json& node : dump["tree"])
        if (node.value("name", "").rfind("ParkingLot", 0) == 0 && node.value("activeInHierarchy", false))
            lot = &node;
    if (!parked || !lot) return "";
    for (const nlohmann::json& car : (*parked)["children"]) {
        for (const nlohmann::json& part : car["children"]) {
            if (part.value("name", "") != "GiftBox" || part["children"].empty()) continue;
            const nlohmann::json& box = part["children"][0];
            if (box.value("sprite", "") != "box_cross" || !box.contains("position")) continue;
            const float x = box["position"][0], y = box["position"][1];
            std::string best;
            float nearest = 1e9f;
            for (const nlohmann::json& slot : (*lot)["children"]) {
                if (!slot.contains("position")) continue;
                const float dx = slot["position"][0].get<float>() - x,
                            dy = slot["position"][1].get<float>() - y;
                if (dx * dx + dy * dy >= nearest) continue;
                nearest = dx * dx + dy * dy;
                best = lot->value("name", "") + "/" + slot.value("name", "");
            }
            return best;
        }
    }
    return "";
}

// A level-8 player: the promotion schedule marks its first box 63 s in and the next random box
// is that box. Its tap opens the install page, whose button records the sibling game's store
// link; the return offers the 5 diamonds, paid when claimed, once.
TEST(PromotionScenarioTest, ABoxDropsItsInstallRecordsTheStoreLinkAndTheReturnPaysFiveOnce) {
    const scenario::ReturningPlayer player{
        .levelIndex = 8, .lastFreeCar = 12, .diamonds = "0", .cars = R"({"1":3})"};
    scenario::ScenarioRun first;
    first.Seed(player);
    auto played = first.Play(90);
    ASSERT_EQ(played.exitCode, 0) << played.err;
    const nlohmann::json dropped = first.Dump();
    EXPECT_EQ(dropped["state"]["BoxManager"]["CrossSellingIsInParking"], true);
    const std::string slot = PromotionBoxSlot(dropped);
    ASSERT_FALSE(slot.empty()) << "no promotion box on the board";

    // The same start again (the runs' draws are seeded), now with the player's taps.
    scenario::ScenarioRun run;
    run.Seed(player);
    const std::string script = "90 tap " + slot +
                               "\n"
                               "91 tap Canvas/HalfPages/InstallFirstCross/Box/Install\n"
                               "92 pause\n"
                               "92 resume 20\n"
                               "94 tap Canvas/CongratulationPage/ConfirmButton\n";
    played = run.Play(93.5, script);
    ASSERT_EQ(played.exitCode, 0) << played.err;
    EXPECT_EQ(scenario::ScriptWarnings(played.err), std::vector<std::string>{});
    nlohmann::json dump = run.Dump();
    EXPECT_EQ(Links(run), nlohmann::json::array({"market://details?id=com.hangar.daskell"}));
    EXPECT_FALSE(scenario::Shown(dump, "Canvas/HalfPages/InstallFirstCross")) << "closed by the return";
    EXPECT_TRUE(scenario::Shown(dump, kRewardPage));
    EXPECT_EQ(run.Saved(ENUM_prefsKeys::FirstCrossReward), "<absent>") << "not before the claim";

    // A quit with the page up keeps the reward; the next start shows it again and the claim pays.
    played = run.Play(12, "10 tap Canvas/CongratulationPage/ConfirmButton\n", "2026-03-01T10:05:00Z");
    ASSERT_EQ(played.exitCode, 0) << played.err;
    EXPECT_EQ(scenario::ScriptWarnings(played.err), std::vector<std::string>{});
    dump = run.Dump();
    EXPECT_EQ(dump["state"]["DiamondManager"]["quantity"], 5);
    EXPECT_EQ(run.Saved(ENUM_prefsKeys::FirstCrossReward), "1");

    played = run.Play(10, "", "2026-03-01T10:10:00Z");
    ASSERT_EQ(played.exitCode, 0) << played.err;
    dump = run.Dump();
    EXPECT_FALSE(scenario::Shown(dump, kRewardPage)) << "rewarded once";
    EXPECT_EQ(dump["state"]["DiamondManager"]["quantity"], 5);
}

}  // namespace

namespace {

// A merge unlocks plane 12 at level index 5: closing its page opens the rate prompt. The rate
// button records the game's own store link; the return pays 20 diamonds, saved, once.
TEST(RatePromptScenarioTest, TheRateButtonRecordsTheStoreLinkAndTheReturnPaysTwentyOnce) {
    scenario::ScenarioRun run;
    run.Seed({.levelIndex = 5, .lastFreeCar = 11, .diamonds = "0", .cars = R"({"1":11,"2":11})"});
    const std::string script =
        "7 drag ParkingLot5/Slot2 ParkingLot5/Slot1\n"
        "10 tap Canvas/FullPages/UnlockedCarPage/Box/Great\n"
        "11 tap Canvas/HalfPages/RateUsWindow/Box/Rate\n"
        "12 pause\n"
        "12 resume 20\n";
    auto played = run.Play(14, script);
    ASSERT_EQ(played.exitCode, 0) << played.err;
    EXPECT_EQ(scenario::ScriptWarnings(played.err), std::vector<std::string>{});
    nlohmann::json dump = run.Dump();
    EXPECT_EQ(Links(run), nlohmann::json::array({"market://details?id=com.hangar.idletycoon"}));
    EXPECT_FALSE(scenario::Shown(dump, "Canvas/HalfPages/RateUsWindow")) << "closed by the return";
    EXPECT_EQ(dump["state"]["DiamondManager"]["quantity"], 20);
    EXPECT_EQ(dump["state"]["RateUsManager"]["rateFlag"], 3);
    EXPECT_EQ(run.Saved(ENUM_prefsKeys::RateFlag), "3");

    played = run.Play(10, "6 pause\n6 resume 20\n", "2026-03-01T10:05:00Z");
    ASSERT_EQ(played.exitCode, 0) << played.err;
    dump = run.Dump();
    EXPECT_EQ(dump["state"]["DiamondManager"]["quantity"], 20) << "paid once";
    EXPECT_EQ(dump["state"]["RateUsManager"]["rewardsPaid"], 0);
}

// Share from the career page's settings writes the screen to "cache/Brantel.png" and hands it to
// the share sheet.
TEST(ShareScenarioTest, TheShareRowWritesTheScreenshotIntoTheCacheAndSharesIt) {
    scenario::ScenarioRun run;
    run.Seed({.levelIndex = 3});
    const std::string script =
        "7 tap Canvas/HudButtons/ProfileButton\n"
        "8 tap Canvas/FullPages/UserInfoWindow/Box/TabBar/SettingTab\n"
        "9 tap Canvas/FullPages/UserInfoWindow/Box/Setting/Share\n";
    auto played = run.Play(11, script);
    ASSERT_EQ(played.exitCode, 0) << played.err;
    EXPECT_EQ(scenario::ScriptWarnings(played.err), std::vector<std::string>{});
    const std::filesystem::path shot = run.dataDir() / "cache" / "Brantel.png";
    ASSERT_TRUE(std::filesystem::exists(shot));
    std::ifstream in(shot, std::ios::binary);
    char magic[8] = {};
    in.read(magic, 8);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    EXPECT_EQ(ReadJson(run.dataDir() / "shares.json"), nlohmann::json::array({shot.string()}));
    const nlohmann::json dump = run.Dump();
    EXPECT_EQ(dump["state"]["ShotManager"]["isProcessing"], false);
    EXPECT_EQ(dump["state"]["ShotManager"]["shares"], 1);
}

}  // namespace
