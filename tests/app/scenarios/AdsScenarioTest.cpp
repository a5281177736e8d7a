/*
 * Plays the whole game through timed tap scripts and judges advertising by what a run leaves
 * behind: the state dump, the analytics log and the revenue reports posted to a loopback server.
 * Offline cases share PlayUntil, while online ones go through OnlineAds, which owns the servers
 * and a private copy of the resources. The dump shows the game as it stood when the run ended, so
 * looking at a break both while it plays and after it has paid takes two separate runs of the same
 * script, each from a freshly seeded player.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "app/scenarios/ScenarioRun.h"
#include "engine/core/Clock.h"
#include "support/CheckoutPaths.h"
#include "support/LoopbackHttpServer.h"
#include "support/SntpResponder.h"

namespace {

using scenario::Shown;

constexpr const char* kOfflinePage = "Canvas/FullPages/OfflineEarningPage";
constexpr const char* kNoNetwork = "Please Check your Internet connection!";

// A player with a racer comes back after two hours, with no network (every scenario run is
// offline), and taps the offline page's video, then its plain close, then the speed window's video.
nlohmann::json PlayUntil(double seconds) {
    // Both plays use the same ScenarioRun: the first leaves a saved game behind, and the second
    // starts with a later clock and finds the time away to pay for. A failed expectation here does
    // not stop the function, so the caller still receives the dump.
    scenario::ScenarioRun run;
    run.Seed({.levelIndex = 3,
              .lastFreeCar = 7,
              .coins = "4000",
              .cars = R"({"1":1,"2":1,"3":3})",
              .racing = R"({"3":true})"});
    auto first = run.Play(10);
    EXPECT_EQ(first.exitCode, 0) << first.err;
    // The length decides how much of the script takes effect: 8 seconds ends with the offline page
    // still open, 14 seconds ends after the page is closed and the speed window's video has been
    // tapped.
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
    // This assertion returns from the helper only, not from the calling test; it keeps the next
    // line from dereferencing null.
    ASSERT_NE(canvas, nullptr);
    // Children are drawn in order, so the last one lies on top of its siblings.
    EXPECT_EQ((*canvas)["children"].back()["name"], "WarningMsg") << "drawn over every window";
}

// Without network no video loads: the offline page's video button waits for one (its tap does
// nothing), and the plain close pays.
TEST(AdsScenarioTest, OfflinePageVideoWaitsForAVideoAndTheCloseStillPays) {
    const nlohmann::json asked = PlayUntil(8);
    ASSERT_TRUE(Shown(asked, kOfflinePage)) << "the page stays open";
    EXPECT_TRUE(Shown(asked, std::string(kOfflinePage) + "/Panel/AdsButton/AdsCheck"))
        << "the button shows it waits for a video";
    EXPECT_FALSE(Shown(asked, "AdsCanvas/SponsoredBreak"));
    EXPECT_DOUBLE_EQ(asked["state"]["CoinManager"]["quantity"].get<double>(), 4000);

    const nlohmann::json later = PlayUntil(14);
    EXPECT_FALSE(Shown(later, kOfflinePage));
    const double prize = later["state"]["OfflineEarningManager"]["prize"];
    ASSERT_GT(prize, 0);
    // Checked as a range because other income may add to the prize during the run. With a prize of
    // 500, for example, 4500 up to just under 5000 passes, while a doubled prize would reach 5000
    // and fail.
    const double coins = later["state"]["CoinManager"]["quantity"];
    EXPECT_GE(coins, 4000 + prize) << "the plain prize is paid";
    EXPECT_LT(coins, 4000 + 2 * prize) << "no video factor without a video";
}

TEST(AdsScenarioTest, SpeedWindowVideoSaysThereIsNoNetworkAndGrantsNothing) {
    const nlohmann::json dump = PlayUntil(14);
    ASSERT_TRUE(Shown(dump, "Canvas/HalfPages/SpeedXTwoWindow"));
    ExpectNoNetworkMessageOnTop(dump);
    // No time left and no running timer: the refused video must not start the boost.
    EXPECT_EQ(dump["state"]["SpeedBoosterManager"]["remainingTime"], 0);
    EXPECT_EQ(dump["state"]["SpeedBoosterManager"]["isTimerRunning"], false);
}

// ---- online: the stand-in ad network fills, and impressions are reported to a loopback host ----

// The game's API root (the connectivity check), network time, and the revenue endpoint, all on
// loopback; the resources are a copy whose settings name that endpoint.
class OnlineAds {
  public:
    scenario::ScenarioRun run;
    // The mutex and the reports are declared before the server whose handlers use them, so they
    // are built before it starts and destroyed after it has stopped. Keep that order when adding
    // members.
    std::mutex mutex;
    std::vector<std::string> reports;
    // Only these two routes exist; a request below /api, such as the daily rewards', gets the
    // server's 404.
    test::LoopbackHttpServer api{[this](httplib::Server& server) {
        server.Get("/", [](const httplib::Request&, httplib::Response& reply) {
            reply.set_content("ok", "text/plain");
        });
        server.Post("/Helvix/adrevenue.php",
                    [this](const httplib::Request& request, httplib::Response& reply) {
                        std::lock_guard lock(mutex);
                        reports.push_back(request.body);
                        reply.set_content("ok", "text/plain");
                    });
    }};
    // SNTP counts seconds from 1900 and Unix time from 1970; 2208988800 is the distance between
    // them. Play() starts the game's clock at the same kStart, so network time and local time
    // agree.
    test::SntpResponder time{
        static_cast<uint32_t>(engine::ToUnixSeconds(*engine::ParseIso8601(scenario::ScenarioRun::kStart)) +
                              2208988800),
        0};

    // Runs after the members are initialised, so the server's port is already known. Only the copy
    // in the run's folder is edited, which leaves the checkout's own settings untouched.
    OnlineAds() {
        const std::filesystem::path resources = run.folder() / "resources";
        std::filesystem::copy(std::filesystem::path(test::SourceDir()) / "resources", resources,
                              std::filesystem::copy_options::recursive);
        const std::filesystem::path settings = resources / "Settings" / "services.json";
        nlohmann::json table = nlohmann::json::parse(std::ifstream(settings));
        table["adRevenueHost"] = "http://127.0.0.1:" + std::to_string(api.port());
        // The temporary stream closes at the end of the statement, so the settings are fully on
        // disk before a game process reads them.
        std::ofstream(settings) << table.dump(2);
    }

    // Passes --resources with each run, since without it the game would not be pointed at the copy
    // that names the loopback revenue endpoint.
    test::ProcessResult Play(double seconds, const std::string& script, std::vector<std::string> extra = {}) {
        extra.insert(extra.end(), {"--resources", (run.folder() / "resources").string()});
        return run.PlayOnline(seconds, script, "http://127.0.0.1:" + std::to_string(api.port()) + "/api",
                              "127.0.0.1:" + std::to_string(time.port()), scenario::ScenarioRun::kStart,
                              extra);
    }
    // The analytics log of the data folder: (service, name, parameters) lines.
    std::vector<nlohmann::json> Events() const {
        // Reads the log afresh on each call. A missing file yields an empty list, while a
        // malformed line makes the parser throw.
        std::vector<nlohmann::json> lines;
        std::ifstream in(run.dataDir() / "analytics.jsonl");
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
    int Count(const std::string& service, const std::string& name) const {
        int n = 0;
        for (const nlohmann::json& e : Events()) n += e["service"] == service && e["name"] == name;
        return n;
    }
    // Returns a copy made under the lock, because the server's threads may still append to the
    // original.
    std::vector<std::string> Reports() {
        std::lock_guard lock(mutex);
        return reports;
    }
};

TEST(AdsScenarioTest, TheSpeedVideoPlaysAsASponsoredBreakAndPays) {
    OnlineAds online;
    online.run.Seed({.levelIndex = 3, .lastFreeCar = 7, .cars = R"({"1":1,"2":1})"});
    const std::string script =
        "7 tap Canvas/SpeedBoosterButton\n"
        "8 tap \"Canvas/HalfPages/SpeedXTwoWindow/Box/Watch video\"\n";
    // The video is tapped at 8 seconds, so stopping at 9.5 catches the break with its countdown
    // still running and the boost not yet granted.
    auto during = online.Play(9.5, script);
    ASSERT_EQ(during.exitCode, 0) << during.err;
    const nlohmann::json breakShown = online.run.Dump();
    EXPECT_TRUE(Shown(breakShown, "AdsCanvas/SponsoredBreak")) << "the break is on screen while it runs";
    EXPECT_NE(
        scenario::Field(breakShown, "AdsCanvas/SponsoredBreak/Box/Countdown", "text").find("Reward in "),
        std::string::npos);
    EXPECT_EQ(breakShown["state"]["SpeedBoosterManager"]["isTimerRunning"], false) << "not paid yet";

    OnlineAds after;
    after.run.Seed({.levelIndex = 3, .lastFreeCar = 7, .cars = R"({"1":1,"2":1})"});
    auto played = after.Play(15, script);
    ASSERT_EQ(played.exitCode, 0) << played.err;
    const nlohmann::json dump = after.run.Dump();
    EXPECT_FALSE(Shown(dump, "AdsCanvas/SponsoredBreak"));
    EXPECT_EQ(dump["state"]["SpeedBoosterManager"]["isTimerRunning"], true) << "the reward is paid";
    EXPECT_EQ(after.Count("analytics", "Get_Reward"), 1);
    // Only events whose callback says "True" count as a paid boost, so another outcome logged
    // under the same name does not disturb the total.
    int paid = 0;
    for (const nlohmann::json& e : after.Events())
        if (e["name"] == "Speed_booster_by_Ads" && e["parameters"]["Ads_Callback"] == "True") ++paid;
    EXPECT_EQ(paid, 1);
    // The main page's banner, shown past the tutorial, reports its own impression.
    std::vector<std::string> rewarded;
    for (const std::string& report : after.Reports())
        if (report.find("AdType=REWARDED") != std::string::npos) rewarded.push_back(report);
    ASSERT_EQ(rewarded.size(), 1u) << "one report for the one paid video";
    EXPECT_NE(rewarded[0].find("MediaSource=-1"), std::string::npos) << rewarded[0];
}

// The first close of the run is taken by the daily rewards' failed first request (no daily
// answer from this API), which suppresses one interstitial; the second close shows one once two
// minutes have passed since the start.
TEST(AdsScenarioTest, ClosingTheVehicleShopShowsAnInterstitialOnlyAfterTwoMinutes) {
    struct Case {
        double secondCloseAt;
        int shown;
    };
    // 80 and 130 seconds lie on either side of the two-minute mark, 120. The first close at 60 is
    // the same in both cases and uses up the suppressed interstitial.
    for (const Case& c : {Case{80, 0}, Case{130, 1}}) {
        OnlineAds online;
        online.run.Seed({.levelIndex = 8, .lastFreeCar = 8, .cars = R"({"1":1})"});
        std::string script;
        for (double closeAt : {60.0, c.secondCloseAt}) {
            char lines[160];
            // Opens the shop two seconds before closing it: the second case taps at 58, 60, 128
            // and 130. The two lines come to fewer than 80 characters, well within the buffer.
            std::snprintf(lines, sizeof lines,
                          "%.1f tap Canvas/ShopButton\n%.1f tap Canvas/FullPages/ShopWindow/Box/Close\n",
                          closeAt - 2, closeAt);
            script += lines;
        }
        // Ends one second after the second close, while an interstitial that was triggered is
        // still on screen.
        auto played = online.Play(c.secondCloseAt + 1, script);
        ASSERT_EQ(played.exitCode, 0) << played.err;
        const nlohmann::json dump = online.run.Dump();
        EXPECT_EQ(online.Count("analytics", "INT_AD_PlaneShopExit"), c.shown)
            << "closed at " << c.secondCloseAt << ": " << dump["state"]["AppLovinAds"];
        EXPECT_EQ(online.Count("analytics", "INT_AD_TOTAL"), c.shown);
        EXPECT_EQ(Shown(dump, "AdsCanvas/SponsoredBreak"), c.shown == 1);
        EXPECT_TRUE(scenario::ScriptWarnings(played.err).empty()) << played.err;
    }
}

// Story 0's second question answered wrong, then the quiz's watch-ad button: the break plays,
// and its reward brings the question back, no longer failed.
TEST(AdsScenarioTest, TheQuizWatchAdButtonPlaysABreakThenReopensTheFailedQuestion) {
    const std::string panel = "QuizCanvas/MiniGamePanel/";
    const std::string open = "7 tap Canvas/HudOfferButtons/QuizButton\n12 tap " + panel +
                             "MainMenuPanel/Story0\n13 tap " + panel +
                             "LevelSelectPanel/LevelScrollView/LevelGrid/Level2\n";
    const auto prepare = [](OnlineAds& online) {
        online.run.Seed({.levelIndex = 12, .lastFreeCar = 10});
        online.run.SeedValues({{"CurrentStoryLevel_0", "0"}, {"completed_0_0", "1"}, {"demo_Seen_0", "1"}});
    };
    // The order of the two answers is not known beforehand, so a first run opens the question at
    // 13 seconds and stops before answering. The later runs are seeded alike and are expected to
    // show the same order.
    OnlineAds probe;
    prepare(probe);
    auto played = probe.Play(14, open);
    ASSERT_EQ(played.exitCode, 0) << played.err;
    const nlohmann::json order = probe.run.Dump()["state"]["UIManager"]["optionOrder"];
    ASSERT_EQ(order.size(), 2u) << order.dump();
    // The wrong answer is the option that holds entry 1: an order of [1, 0] means tapping Option0,
    // and [0, 1] means Option1.
    const std::string wrong = order[0] == 1 ? "0" : "1";
    const std::string script = open + "14 tap " + panel + "QuestionPanel/Option" + wrong + "\n15 tap " +
                               panel + "RetryPanel/WatchAdButton\n";

    OnlineAds during;
    prepare(during);
    // Two seconds after the watch-ad tap at 15 the break is still playing, so the retry panel and
    // the failed mark must both remain.
    played = during.Play(17, script);
    ASSERT_EQ(played.exitCode, 0) << played.err;
    const nlohmann::json watching = during.run.Dump();
    EXPECT_TRUE(Shown(watching, "AdsCanvas/SponsoredBreak"));
    EXPECT_EQ(watching["state"]["UIManager"]["panel"], "retry");
    EXPECT_EQ(watching["state"]["QuestManager"]["stories"][0]["failed"], nlohmann::json::array({1}));

    OnlineAds after;
    prepare(after);
    played = after.Play(21, script);
    ASSERT_EQ(played.exitCode, 0) << played.err;
    EXPECT_TRUE(scenario::ScriptWarnings(played.err).empty()) << played.err;
    const nlohmann::json back = after.run.Dump();
    EXPECT_FALSE(Shown(back, "AdsCanvas/SponsoredBreak"));
    EXPECT_EQ(back["state"]["UIManager"]["panel"], "question");
    EXPECT_EQ(back["state"]["UIManager"]["optionOrder"], order) << "the question as it was shown";
    // The reward clears the failure recorded in the earlier check, where index 1 stood for the
    // second question.
    EXPECT_EQ(back["state"]["QuestManager"]["stories"][0]["failed"], nlohmann::json::array());
    EXPECT_EQ(after.Count("analytics", "Get_Reward"), 1);
}

TEST(AdsScenarioTest, AnOutdatedBuildIsAskedToUpdate) {
    struct Case {
        const char* entry;
        bool exit;
    };
    for (const Case& c : {Case{"android_force", false}, Case{"android_optional", true}}) {
        scenario::ScenarioRun run;
        run.Seed({});
        // The three versions start at 1.0.0, below the running 1.1.0, and one is raised to 9.0.0
        // in each case, so the window can only come from that entry. A forced update offers no
        // Later button, an optional one does.
        nlohmann::json controls = {
            {"android_optional", "1.0.0"}, {"android_force", "1.0.0"}, {"android_specific", "1.0.0"}};
        controls[c.entry] = "9.0.0";
        std::ofstream(run.dataDir() / "remote_config.json")
            << nlohmann::json{{"version_controls", controls}}.dump();
        auto played = run.Play(10);
        ASSERT_EQ(played.exitCode, 0) << played.err;
        const nlohmann::json dump = run.Dump();
        EXPECT_TRUE(Shown(dump, "Canvas/ForceUpdateWindow")) << c.entry;
        EXPECT_EQ(Shown(dump, "Canvas/ForceUpdateWindow/Box/Later"), c.exit) << c.entry;
        EXPECT_EQ(scenario::Field(dump, "Canvas/ForceUpdateWindow/Header/Strip/Title", "text"),
                  "UPDATE IS AVAILABLE");
    }
    // The counterpart without a remote_config.json: the window must stay closed, which shows that
    // the entries above caused it.
    scenario::ScenarioRun current;
    current.Seed({});
    auto played = current.Play(10);
    ASSERT_EQ(played.exitCode, 0) << played.err;
    EXPECT_FALSE(Shown(current.Dump(), "Canvas/ForceUpdateWindow"))
        << "the built-in versions ask nothing of 1.1.0";
}

}  // namespace
