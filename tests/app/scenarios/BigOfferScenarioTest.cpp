/*
 * Checks the big diamond offer from the server's answer to the pixels on the screen. OnlineShop
 * joins a scripted API, whose replies come from Answer, with a loopback time server and a seeded
 * player. The online tests write a cached banner into the data folder before they call Play,
 * because the game looks for it during the run; then they compare the dump with the numbers Answer
 * gave out. The last test needs no server: it seeds a stored offer and looks for it on the UFO
 * page.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/scenarios/ScenarioRun.h"
#include "engine/core/Clock.h"
#include "foundations/ENUM_prefsKeys.h"
#include "support/ScriptedApiServer.h"
#include "support/SntpResponder.h"

namespace {

using scenario::Field;
using scenario::ScriptWarnings;
using scenario::Shown;

// Must stay equal to ScenarioRun::kStart, 2026-03-01T10:00:00Z, because both the network time and
// the festival's expiry are counted from it.
constexpr long long kStartUnix = 1772359200;  // ScenarioRun::kStart
constexpr const char* kWindow = "Canvas/FullPages/DiamondShopWindow";

// The colour of a pixel of a PNG file, as (r, g, b).
std::vector<int> PixelAt(const std::filesystem::path& file, int x, int y) {
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    // An empty vector never equals a three-part colour, so an unreadable picture fails the
    // caller's comparison instead of crashing the test.
    if (!loaded) return {};
    // In RGBA32 the bytes lie in memory as r, g, b, a on any machine, whatever format the PNG was
    // loaded in, so the first three bytes can be read off directly.
    SDL_Surface* pixels = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!pixels) return {};
    // Rows are stepped by pitch, which is in bytes and may include padding, and columns by the 4
    // bytes of a pixel. The caller must keep x and y inside the picture.
    const auto* p = static_cast<const uint8_t*>(pixels->pixels) + y * pixels->pitch + x * 4;
    std::vector<int> rgb{p[0], p[1], p[2]};
    SDL_FreeSurface(pixels);
    return rgb;
}

// A banner as the offer's server would cover it: a 600 x 334 PNG in two colours.
void WriteBanner(const std::filesystem::path& file) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 600, 334, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 230, 120, 20, 255));
    // The band covers rows 120 to 213 across the full width, with 120 rows left above and below
    // it, so the banner's centre, row 167, has the band's colour and its upper part the ground
    // colour.
    SDL_Rect band{0, 120, 600, 94};
    SDL_FillRect(surface, &band, SDL_MapRGBA(surface->format, 250, 230, 60, 255));
    IMG_SavePNG(surface, file.string().c_str());
    SDL_FreeSurface(surface);
}

// Replies are chosen by path alone, and a path not listed gets a 404. The tests below compare the
// screen with these counts, prices and the discount, so a change here must be carried over to
// them.
test::ScriptedApiServer::Reply Answer(const test::ScriptedApiServer::Seen& seen) {
    if (seen.path == "/api/authenticate")
        return {200, R"({"status":200,"result":{"token":"tok","user_name":"Skyhawk"}})"};
    // Only the 180 pack has a discount, so it alone should wear the discount tag. The festival
    // pack stands last and expires 90061 s after the start, that is 25 h 1 min 1 s; the raw string
    // is broken off there to put the computed time in.
    if (seen.path == "/api/shop/list/google")
        return {200, R"({"status":200,"result":{"result":[
            {"_id":"1","count":"30","price":"$0.99","sku":"coinpack_01"},
            {"_id":"2","count":"180","price":"$2.99","discount":"20%","sku":"180diamonds"},
            {"_id":"3","count":"420","price":"$5.99","sku":"420diamonds"},
            {"_id":"4","count":"960","price":"$11.99","sku":"960diamonds"},
            {"_id":"5","count":"2550","price":"$24.99","sku":"2250_diamonds"},
            {"_id":"6","count":"5700","price":"$49.99","sku":"5700diamonds"},
            {"_id":"7","count":"7000","price":"$19.99","type":"festival","sku":"festival","timeWarpDay":"3",
             "expiration":)" +
                         std::to_string(kStartUnix + 90061) + "}]}}"};
    if (seen.path == "/api/shop/offer/google")
        return {200, R"({"status":200,"result":{"cover":"https://cdn.example/banner.png","count":1260,
                 "price":"$9.99","sku":"offer_x1260"}})"};
    return {404, ""};
}

class OnlineShop {
  public:
    test::ScriptedApiServer api;
    // The sum is made in long long and then narrowed: 3981348000 is too big for a signed 32-bit
    // value but fits the unsigned one that SNTP carries.
    test::SntpResponder time{static_cast<uint32_t>(kStartUnix + 2208988800LL), 0};
    scenario::ScenarioRun run;

    OnlineShop() {
        api.Answer(Answer);
        run.Seed({.levelIndex = 6, .lastFreeCar = 8});
    }
    test::ProcessResult Play(double seconds, const std::string& script, std::vector<std::string> extra = {}) {
        return run.PlayOnline(seconds, script, api.BaseUrl(), "127.0.0.1:" + std::to_string(time.port()),
                              scenario::ScenarioRun::kStart, extra);
    }
};

// The diamond shop opened online makes the run's big-offer page; with the banner cached in the
// data folder it shows at once, over the shop, with the catalogue's packs.
TEST(BigOfferScenario, ACachedBannerShowsTheBigOfferWhenTheDiamondShopOpensOnline) {
    OnlineShop shop;
    // Saving a PNG doesn't create missing folders; if the folder is already there, this call does
    // nothing.
    std::filesystem::create_directories(shop.run.dataDir());
    WriteBanner(shop.run.dataDir() / "offer_icon.png");
    const auto played = shop.Play(10, "8 tap Canvas/HudButtons/DiamondShopButton\n",
                                  {"--screenshot", (shop.run.folder() / "big-offer.png").string()});
    ASSERT_EQ(played.exitCode, 0) << played.err;
    // Comparing with an empty list, rather than asking whether it is empty, makes a failure print
    // the warnings themselves.
    EXPECT_EQ(ScriptWarnings(played.err), std::vector<std::string>{});
    shop.run.KeepScreenshot("big-offer.png");
    const nlohmann::json dump = shop.run.Dump();
    const std::string page = std::string(kWindow) + "/BigOfferPage";
    ASSERT_TRUE(Shown(dump, page));
    const nlohmann::json& state = dump["state"];
    EXPECT_TRUE(state["BigOfferGuiController"]["shown"]);
    EXPECT_EQ(state["BigOfferGuiController"]["banner"], "big_offer_banner");
    EXPECT_TRUE(state["DiamondShopManager"]["bigOfferLoaded"]);
    EXPECT_EQ(state["DiamondShopManager"]["offerDiamondCount"], 1260);
    EXPECT_EQ(state["DiamondShopManager"]["offerDiamondPrice"], "$9.99");
    EXPECT_FALSE(state["EventHandleManager"]["activeMouse"]) << "the page holds the playfield's taps";
    const std::string packs = page + "/Box/Packs/";
    EXPECT_EQ(Field(dump, packs + "_180DiamondButton/DiamondCount", "text"), "180");
    EXPECT_EQ(Field(dump, packs + "_180DiamondButton/PriceTag/Price", "text"), "$2.99");
    EXPECT_TRUE(Shown(dump, packs + "_180DiamondButton/OffItem"));
    EXPECT_EQ(Field(dump, packs + "_180DiamondButton/OffItem/Text", "text"), "20%");
    // The 30 pack came without a discount, so the tag must follow the catalogue entry and not show
    // on every pack.
    EXPECT_FALSE(Shown(dump, packs + "_30DiamondButton/OffItem"));
    // The banner's pixels themselves are on the screen: its middle band across the picture's centre.
    EXPECT_EQ(PixelAt(shop.run.folder() / "big-offer.png", 540, 645), (std::vector<int>{250, 230, 60}));
    // The same column 195 pixels higher lies above the band, in the ground colour. The two samples
    // together show that the picture was drawn in place and not just a flat fill.
    EXPECT_EQ(PixelAt(shop.run.folder() / "big-offer.png", 540, 450), (std::vector<int>{230, 120, 20}));
}

// Closed, the page is gone for the run; the shop's festival tab shows the pack's countdown.
TEST(BigOfferScenario, TheFestivalTabCountsDownTheFestivalPackAndTheClosedOfferStaysClosed) {
    OnlineShop shop;
    std::filesystem::create_directories(shop.run.dataDir());
    WriteBanner(shop.run.dataDir() / "offer_icon.png");
    // The offer page lies over the shop, so it has to be closed at 9 s before the tap at 10 s can
    // reach the tab.
    const std::string script = std::string("8 tap Canvas/HudButtons/DiamondShopButton\n") + "9 tap " +
                               kWindow + "/BigOfferPage/Box/Close\n" + "10 tap " + kWindow +
                               "/Box/FestivalTab\n";
    const auto played =
        shop.Play(12, script, {"--screenshot", (shop.run.folder() / "festival-tab.png").string()});
    ASSERT_EQ(played.exitCode, 0) << played.err;
    EXPECT_EQ(ScriptWarnings(played.err), std::vector<std::string>{});
    shop.run.KeepScreenshot("festival-tab.png");
    const nlohmann::json dump = shop.run.Dump();
    // Looks for the node itself, not whether it is shown: the closed page must be out of the
    // scene, not merely hidden.
    EXPECT_FALSE(scenario::FindNode(dump, std::string(kWindow) + "/BigOfferPage"));
    const std::string tab = std::string(kWindow) + "/Box/FestivalPage";
    ASSERT_TRUE(Shown(dump, tab));
    const std::string left = Field(dump, tab + "/FestivalPack/ExpirationDate", "text");
    // Ten characters cover the hours and minutes and leave out the seconds, which depend on
    // timing. With about 12 s played, 90061 - 12 = 90049 s reads as 25 h 0 min 49 s; the prefix
    // holds from 2 to 61 s of play. Hours run past 24 and are not turned into days.
    EXPECT_EQ(left.substr(0, 10), "25 : 00 : ") << left << ": 90061 s less the seconds played";
    EXPECT_EQ(Field(dump, tab + "/FestivalPack/TimeWarpDays", "text"), "3Day");
    EXPECT_EQ(Field(dump, tab + "/FestivalPack/DiamondCount", "text"), "7000");
    EXPECT_EQ(Field(dump, tab + "/Packs/_5700DiamondButton/DiamondCount", "text"), "5700");
    EXPECT_FALSE(Shown(dump, tab + "/MemberShipButton")) << "the festival pack is the catalogue's last";
    EXPECT_TRUE(dump["state"]["DiamondShopManager"]["countdownRunning"]);
}

// With a big offer stored, the UFO page carries the offer line and its button.
TEST(BigOfferScenario, WithAStoredOfferTheUfoPageSellsIt) {
    scenario::ScenarioRun run;
    run.Seed({.levelIndex = 6, .lastFreeCar = 8});
    // The offer comes from the saved keys this time, as if an earlier session had stored it; the
    // run is played without the scripted API.
    run.SeedValues({{ToString(ENUM_prefsKeys::OfferDiamondCount), "1260"},
                    {ToString(ENUM_prefsKeys::OfferDiamondPrice), "$9.99"}});
    // The tap waits until 64 s for the UFO to be in the playfield, and the run goes on for two
    // more seconds so that the page can open before the dump.
    const auto played =
        run.Play(66, "64 tap Playfield/ParentsRepository/Ufo/UfoObject\n", scenario::ScenarioRun::kStart,
                 {"--screenshot", (run.folder() / "ufo-offer.png").string()});
    ASSERT_EQ(played.exitCode, 0) << played.err;
    EXPECT_EQ(ScriptWarnings(played.err), std::vector<std::string>{});
    run.KeepScreenshot("ufo-offer.png");
    const nlohmann::json dump = run.Dump();
    const std::string page = "Canvas/FullPages/UfoWindow";
    ASSERT_TRUE(Shown(dump, page));
    EXPECT_EQ(Field(dump, page + "/OfferLine/OfferDiamondText", "text"), "1260");
    // The label carries its own comma and space, since it continues the line begun by the diamond
    // count.
    EXPECT_EQ(Field(dump, page + "/OfferLine/OfferPriceText", "text"), ", $9.99");
    EXPECT_TRUE(Shown(dump, page + "/OfferButton"));
}

}  // namespace
