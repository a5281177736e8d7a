/*
 * Plays short online sessions against loopback servers and reads from the dumped scene and saved
 * keys which banner is up, how the screen is laid out and what was paid. Building an OnlineBanners
 * seeds the store and points the revenue host in a private copy of the settings at its own server;
 * Play then runs a timed script and hands back the dump. The store lives as long as the object, so
 * a second Play on it is a restart, while a new object begins again from the seed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/scenarios/ScenarioRun.h"
#include "engine/core/Clock.h"
#include "support/CheckoutPaths.h"
#include "support/LoopbackHttpServer.h"
#include "support/SntpResponder.h"

namespace {

using scenario::Shown;

constexpr const char* kHudBanner = "AdsCanvas/Banners/hangar-banner-hud-01";
constexpr const char* kMainPageBanner = "AdsCanvas/Banners/hangar-banner-main-01";
constexpr const char* kRemoveButton = "BannerRemoverCanvas/RemoveBannerAdButton";
constexpr const char* kPopup = "Canvas/HalfPages/HideBannerAdPopUp";

// A returning player online: the API root answers the connectivity check, network time comes
// from loopback and the ad-revenue reports go there too, so the stand-in ad network fills.
class OnlineBanners {
  public:
    scenario::ScenarioRun run;
    test::LoopbackHttpServer api{[](httplib::Server& server) {
        server.Get("/", [](const httplib::Request&, httplib::Response& reply) {
            reply.set_content("ok", "text/plain");
        });
        server.Post("/Helvix/adrevenue.php", [](const httplib::Request&, httplib::Response& reply) {
            reply.set_content("ok", "text/plain");
        });
    }};
    // SNTP counts seconds from 1900 and Unix time from 1970, and 2208988800 is the distance
    // between them. For the start time the sum is 1772359200 + 2208988800 = 3981348000, which
    // still fits an unsigned 32-bit value.
    test::SntpResponder time{
        static_cast<uint32_t>(engine::ToUnixSeconds(*engine::ParseIso8601(scenario::ScenarioRun::kStart)) +
                              2208988800),
        0};

    OnlineBanners() {
        // The settings are edited below, so the whole resource tree is copied into the run's
        // folder first and the checkout's own files stay as they are.
        const std::filesystem::path resources = run.folder() / "resources";
        std::filesystem::copy(std::filesystem::path(test::SourceDir()) / "resources", resources,
                              std::filesystem::copy_options::recursive);
        const std::filesystem::path settings = resources / "Settings" / "services.json";
        nlohmann::json table = nlohmann::json::parse(std::ifstream(settings));
        table["adRevenueHost"] = "http://127.0.0.1:" + std::to_string(api.port());
        // The reading stream was a temporary that closed at the end of its statement, so
        // truncating the same file here loses nothing. The port is known by now because the
        // members are built before the constructor's body runs.
        std::ofstream(settings) << table.dump(2);
        // The 10 diamonds are the base of the later sums: 17 after the sponsored break, 40 after
        // the pack.
        run.Seed({.levelIndex = 3, .lastFreeCar = 7, .diamonds = "10", .cars = R"({"1":1,"2":1})"});
    }

    nlohmann::json Play(double seconds, const std::string& script,
                        const std::string& now = scenario::ScenarioRun::kStart) {
        const test::ProcessResult played =
            run.PlayOnline(seconds, script, "http://127.0.0.1:" + std::to_string(api.port()) + "/api",
                           "127.0.0.1:" + std::to_string(time.port()), now,
                           {"--resources", (run.folder() / "resources").string()});
        // EXPECT rather than ASSERT, since a fatal assertion can't be used in a function that
        // returns a value.
        EXPECT_EQ(played.exitCode, 0) << played.err;
        EXPECT_TRUE(scenario::ScriptWarnings(played.err).empty()) << played.err;
        return run.Dump();
    }
};

// With the seeded keys the main page shows the main-page banner and a window the HUD banner;
// either way the bottom buttons stand above the strip.
TEST(BannerScenarioTest, TheMainPageAndAWindowShowTheirOwnBannerAboveNoControl) {
    OnlineBanners online;
    const nlohmann::json main = online.Play(12, "");
    EXPECT_TRUE(Shown(main, kMainPageBanner));
    EXPECT_FALSE(Shown(main, kHudBanner));
    EXPECT_TRUE(Shown(main, kRemoveButton));
    EXPECT_EQ(main["state"]["BannerManager"]["laidOutWithBanner"], true);

    // A second object, not a second Play, so the window is opened from the same seeded store as
    // the main page was.
    OnlineBanners window;
    const nlohmann::json shop = window.Play(12, "9 tap Canvas/HudButtons/DiamondShopButton\n");
    ASSERT_TRUE(Shown(shop, "Canvas/FullPages/DiamondShopWindow"));
    EXPECT_TRUE(Shown(shop, kHudBanner));
    EXPECT_FALSE(Shown(shop, kMainPageBanner));
    EXPECT_EQ(shop["state"]["BannerManager"]["hudBannerRoom"], true);
    EXPECT_GT(shop["state"]["BannerManager"]["bannerLift"].get<double>(), 130);
}

// The remove-banner button's popup: a sponsored break hides the banners for the day and the
// congratulation page's confirm pays 7 diamonds.
TEST(BannerScenarioTest, ASponsoredBreakRemovesTheBannersAndPaysSevenDiamonds) {
    OnlineBanners online;
    // Paths with a space in them are quoted in the script. The confirm comes six seconds after the
    // video is started, which leaves the break time to end and the congratulation page time to
    // open.
    const std::string script = std::string("9 tap ") + kRemoveButton + "\n10 tap \"" + kPopup +
                               "/Box/Watch video\"\n16 tap Canvas/CongratulationPage/ConfirmButton\n";
    const nlohmann::json dump = online.Play(18, script);
    EXPECT_FALSE(Shown(dump, kPopup));
    EXPECT_FALSE(Shown(dump, kMainPageBanner));
    EXPECT_FALSE(Shown(dump, kHudBanner));
    EXPECT_FALSE(Shown(dump, kRemoveButton));
    EXPECT_EQ(dump["state"]["BannerManager"]["laidOutWithBanner"], false);
    EXPECT_DOUBLE_EQ(dump["state"]["DiamondManager"]["quantity"].get<double>(), 17);
    EXPECT_EQ(online.run.Saved(ENUM_prefsKeys::BannerUserTemporary), "1");
    EXPECT_EQ(online.run.Saved(ENUM_prefsKeys::RemoveBannerAdButtonFlag), "1");
}

// The popup's pack: bought through the store's sheet it pays its 30 diamonds and ends the
// banners, and they stay gone after a restart.
TEST(BannerScenarioTest, TheRemovalPackEndsTheBannersForGood) {
    OnlineBanners online;
    const std::string script = std::string("9 tap ") + kRemoveButton + "\n10 tap \"" + kPopup +
                               "/Box/Buy 30 gems\"\n11 tap StoreCanvas/StoreSheet/Box/Buy\n";
    const nlohmann::json dump = online.Play(14, script);
    EXPECT_FALSE(Shown(dump, kMainPageBanner));
    EXPECT_FALSE(Shown(dump, kHudBanner));
    EXPECT_FALSE(Shown(dump, kRemoveButton));
    EXPECT_DOUBLE_EQ(dump["state"]["DiamondManager"]["quantity"].get<double>(), 40);
    EXPECT_EQ(online.run.Saved(ENUM_prefsKeys::BannerUser), "0");

    // The shop is opened again because a window is where the HUD banner would show, so its absence
    // here means something. The balance must still be 40: a restart doesn't pay the pack twice.
    const nlohmann::json restarted =
        online.Play(12, "9 tap Canvas/HudButtons/DiamondShopButton\n", "2026-03-01T10:05:00Z");
    ASSERT_TRUE(Shown(restarted, "Canvas/FullPages/DiamondShopWindow"));
    EXPECT_FALSE(Shown(restarted, kMainPageBanner));
    EXPECT_FALSE(Shown(restarted, kHudBanner));
    EXPECT_FALSE(Shown(restarted, kRemoveButton));
    EXPECT_EQ(restarted["state"]["BannerManager"]["laidOutWithBanner"], false);
    EXPECT_DOUBLE_EQ(restarted["state"]["DiamondManager"]["quantity"].get<double>(), 40);
}

}  // namespace
