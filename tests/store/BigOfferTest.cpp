/*
 * Checks the diamond shop's catalogue and festival countdown, the decoding of offer pictures, and
 * the life of the big-offer page. Shop tests feed a reply in as text and move a test clock by
 * hand. Page tests replace the static offer and download hooks with ones that keep the callback,
 * so the test decides when and how each is answered. An opened page asks for the offer, takes its
 * banner from the cache file or else downloads it, and then either shows itself or is destroyed.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/ui/Bitmaps.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "platform/Pictures.h"
#include "platform/Reachability.h"
#include "store/BigOfferGuiController.h"
#include "store/DiamondShopManager.h"
#include "support/TestWorld.h"

namespace {

constexpr double kStartUnix = 1768478400;  // 2026-01-15T12:00:00Z, the test world's start

// Picture bytes of a w x h surface in a format SDL_image writes: "png", "jpg" or "bmp".
std::string PictureBytes(const char* format, int w = 6, int h = 4) {
    // RGBA32 fixes the byte order as red, green, blue, alpha on any machine, which lets the
    // decoding test compare single bytes with the fill colour.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 200, 40, 10, 255));
    // A memory stream can't grow, so an encoded picture has to fit in this 1 MiB.
    std::vector<char> buffer(1 << 20);
    SDL_RWops* out = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
    const std::string kind = format;
    // The 0 keeps the stream open after writing, because its position is still needed below. A
    // format name matching none of the three writes nothing and yields an empty string.
    if (kind == "png") IMG_SavePNG_RW(surface, out, 0);
    if (kind == "jpg") IMG_SaveJPG_RW(surface, out, 0, 90);
    if (kind == "bmp") SDL_SaveBMP_RW(surface, out, 0);
    // The write position is the encoded length and must be read before the stream is closed. The
    // string is then built with that length, since picture bytes may contain zeros.
    const auto size = static_cast<size_t>(SDL_RWtell(out));
    SDL_RWclose(out);
    SDL_FreeSurface(surface);
    return std::string(buffer.data(), size);
}

std::string Catalogue(const std::string& packs) {
    // The packs sit in a result inside a result, so callers pass only the comma-separated objects
    // without the brackets.
    return R"({"status":200,"result":{"result":[)" + packs + "]}}";
}

std::string FestivalPack(double expiration) {
    // The count and the warp days are written as text on purpose, as the shop has to read both
    // forms. The expiry goes through a whole number because to_string of a double would add six
    // decimals.
    return R"({"_id":"f","count":"7000","price":"$19.99","type":"festival","sku":"festival","timeWarpDay":"3","expiration":)" +
           std::to_string(static_cast<long long>(expiration)) + "}";
}

// ---------------------------------------------------------------- the catalogue and the countdown

class ShopWorld {
  public:
    ShopWorld() {
        shop = world.Object("DiamondShop")->AddComponent<DiamondShopManager>();
        world.Frames(1);
        // Back on the whole second the expiries below count from.
        world.clock().Set(
            std::chrono::system_clock::time_point(std::chrono::seconds(static_cast<long long>(kStartUnix))));
    }
    test::TestWorld world;
    DiamondShopManager* shop = nullptr;
};

TEST(FirstDiamondShop, TheCatalogueIsReadInOrderUntilAPackWhoseNumbersAreNotWhole) {
    ShopWorld w;
    // Pack "a" gives its count as text and "b" as a number, and both are read. "c" has a count
    // that is no number and ends the reading, so "d" keeps its default fields although its own
    // count is valid.
    w.shop->LoadShopItemsFromServer(Catalogue(
        R"({"_id":"a","count":"30","discount":"10%","price":"$0.99","type":"pack","sku":"coinpack_01"},
           {"_id":"b","count":180,"price":"$2.99","sku":"180diamonds"},
           {"_id":"c","count":"many","price":"$4.99"},
           {"_id":"d","count":960})"));
    ASSERT_EQ(w.shop->items.size(), 4u) << "the arrays take the number of packs first";
    EXPECT_EQ(w.shop->items[0].count, 30) << "a count written as text is read as its number";
    EXPECT_EQ(w.shop->items[0].discount, "10%");
    EXPECT_EQ(w.shop->items[0].sku, "coinpack_01");
    EXPECT_EQ(w.shop->items[1].count, 180);
    EXPECT_EQ(w.shop->items[1].price, "$2.99");
    EXPECT_EQ(w.shop->items[2].count, 0);
    EXPECT_EQ(w.shop->items[3]._id, "") << "the filling stopped at the pack whose count is no number";

    w.shop->LoadShopItemsFromServer("not json");
    EXPECT_EQ(w.shop->items.size(), 4u) << "an unreadable reply leaves the catalogue as it was";
}

TEST(FirstDiamondShop, TheFestivalCountdownReadsTheTimeLeftInUtcAndTicksOncePerSecond) {
    // The device's zone must not move the expiry: both sides of the difference are UTC.
    const char* before = std::getenv("TZ");
    // Copied before setenv, which may invalidate the pointer getenv returned. Afterwards the
    // pointer only tells whether the variable was set.
    const std::string saved = before ? before : "";
    // Tehran is three and a half hours ahead of UTC, so a local-time conversion on one side only
    // would shift the countdown visibly.
    setenv("TZ", "Asia/Tehran", 1);
    tzset();
    ShopWorld w;
    // 90061 seconds are 25 x 3600 + 60 + 1. The hours run past 24 instead of turning into days.
    w.shop->LoadShopItemsFromServer(Catalogue(FestivalPack(kStartUnix + 90061)));
    EXPECT_EQ(w.shop->CountdownText(), "25 : 01 : 01");
    EXPECT_EQ(w.shop->day_time_warp, 3);
    EXPECT_TRUE(w.shop->countdownRunning());
    // Slightly more than a second, so that the first tick is clearly due. The next full second
    // then carries the total to 2.01 and past the second tick.
    w.world.Advance(1.01);
    EXPECT_EQ(w.shop->CountdownText(), "25 : 01 : 00");
    w.world.Advance(1);
    EXPECT_EQ(w.shop->CountdownText(), "25 : 00 : 59");
    // The zone belongs to the whole process, so it is put back for later tests. The checks above
    // are all EXPECT, which lets a failing run reach this point too.
    if (before)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST(FirstDiamondShop, AnExpiredFestivalShowsZerosAndRunsNoCountdown) {
    // The exact moment of expiry already counts as expired. The negative values, just past and a
    // full day past, must not show as negative parts or wrap round to a positive time.
    for (double left : {0.0, -5.0, -86400.0}) {
        ShopWorld w;
        w.shop->LoadShopItemsFromServer(Catalogue(FestivalPack(kStartUnix + left)));
        EXPECT_EQ(w.shop->CountdownText(), "00 : 00 : 00") << left;
        EXPECT_FALSE(w.shop->countdownRunning()) << left;
    }
}

TEST(FirstDiamondShop, TheCountdownCarriesThroughMinutesAndHoursAndStopsAtZero) {
    // No world is needed here, as a tick works on the three fields alone.
    DiamondShopManager shop;
    shop.hours = 1;
    shop.min = 0;
    shop.sec = 0;
    // One second off 1:00:00 borrows from the minutes, which borrow from the hour, giving
    // 00:59:59.
    ASSERT_TRUE(shop.TickCountdown());
    EXPECT_EQ(shop.CountdownText(), "00 : 59 : 59");
    shop.hours = shop.min = 0;
    shop.sec = 1;
    // The result tells whether a second was taken off, not whether time remains: going from 1 to 0
    // still returns true, and the tick at zero returns false and changes nothing.
    EXPECT_TRUE(shop.TickCountdown());
    EXPECT_FALSE(shop.TickCountdown());
    EXPECT_EQ(shop.CountdownText(), "00 : 00 : 00");
}

// ---------------------------------------------------------------- pictures

TEST(OfferPictures, OnlyPngAndJpegDecodeAndOnlyHttpsIsFetched) {
    // Unequal sides would reveal a swapped width and height. The pixels are tightly packed at four
    // bytes each, so 6 x 4 gives 96 bytes.
    const std::optional<platform::Picture> png = platform::Pictures::Decode(PictureBytes("png", 6, 4));
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width, 6);
    EXPECT_EQ(png->height, 4);
    ASSERT_EQ(png->rgba.size(), 6u * 4 * 4);
    EXPECT_EQ(png->rgba[0], 200);
    EXPECT_EQ(png->rgba[3], 255);
    // JPEG is lossy, so the exact colour bytes are not compared as they were for PNG.
    const std::optional<platform::Picture> jpeg = platform::Pictures::Decode(PictureBytes("jpg", 8, 8));
    ASSERT_TRUE(jpeg);
    EXPECT_EQ(jpeg->width, 8);
    EXPECT_FALSE(platform::Pictures::Decode(PictureBytes("bmp"))) << "another format is refused";
    EXPECT_FALSE(platform::Pictures::Decode("not a picture"));
    // A PNG's signature and header chunk take 33 bytes. Cutting at 40 leaves a readable size with
    // no picture data behind it, so the decoder has to fail on the data as well as on a bad
    // header.
    EXPECT_FALSE(platform::Pictures::Decode(PictureBytes("png").substr(0, 40))) << "a cut-off picture";
    // With a height of 1 the picture is tiny in memory, so it is the width alone that gets it
    // refused.
    EXPECT_FALSE(platform::Pictures::Decode(PictureBytes("png", 4097, 1))) << "wider than any banner";

    // The scheme is matched without regard to case, and a scheme with no host behind it is
    // refused.
    for (const auto& [address, fetched] :
         std::vector<std::pair<std::string, bool>>{{"https://cdn.example/offer.png", true},
                                                   {"HTTPS://cdn.example/offer.png", true},
                                                   {"http://cdn.example/offer.png", false},
                                                   {"file:///etc/passwd", false},
                                                   {"https://", false},
                                                   {"", false}})
        EXPECT_EQ(platform::Pictures::IsFetchable(address), fetched) << address;
}

// ---------------------------------------------------------------- the big-offer page

// A page made from a template under a window, with the offer request and the download answered
// by the test.
class OfferWorld {
  public:
    OfferWorld() {
        shop = world.Object("DiamondShop")->AddComponent<DiamondShopManager>();
        // The template starts invisible and not interactable, so only the controller can reveal
        // the page. Its name has to match the one PageAlive searches for.
        shop->bigOfferPrefab = [](engine::GameObject& page) {
            page.SetName("BigOfferPage");
            auto* group = page.AddComponent<engine::CanvasGroup>();
            group->alpha = 0;
            group->interactable = false;
            auto* controller = page.AddComponent<BigOfferGuiController>();
            controller->canvasGroup = group;
            controller->offerImg =
                engine::GameObject::Create("OfferImage", &page)->AddComponent<engine::Image>();
        };
        // Both hooks are static and capture this OfferWorld, so they have to be set anew for each
        // one before a page opens. They only record the call, and nothing is answered until the
        // test invokes the stored callback.
        BigOfferGuiController::askOffer = [this](std::function<void(std::optional<std::string>)> answer) {
            ++offerRequests;
            pendingOffer = std::move(answer);
        };
        BigOfferGuiController::fetch = [this](const std::string& url,
                                              std::function<void(std::optional<std::string>)> done) {
            fetched.push_back(url);
            pendingDownload = std::move(done);
        };
        window = world.Object("DiamondShopWindow");
        world.Frames(1);
    }
    // The frame after opening lets the page start and send its offer request. The pointer is null
    // when no page was made, and otherwise usable only while the page lives, so tests that expect
    // its destruction ask PageAlive instead.
    BigOfferGuiController* Open() {
        BigOfferGuiController* page = BigOfferGuiController::OpenOnce(*window);
        world.Frames(1);
        return page;
    }
    bool PageAlive() const { return window->FindChild("BigOfferPage") != nullptr; }
    std::filesystem::path Cache() const { return world.dataDir() / "offer_icon.png"; }
    // The temporary stream closes at the end of the statement, so the bytes are on disk before a
    // page looks for them.
    void Seed(const std::string& bytes) const { std::ofstream(Cache(), std::ios::binary) << bytes; }
    std::string CachedBytes() const {
        std::ifstream in(Cache(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    test::TestWorld world;
    DiamondShopManager* shop = nullptr;
    engine::GameObject* window = nullptr;
    int offerRequests = 0;
    std::function<void(std::optional<std::string>)> pendingOffer;
    std::function<void(std::optional<std::string>)> pendingDownload;
    std::vector<std::string> fetched;
};

TEST(BigOfferPage, ACachedBannerShowsThePageWithoutAnOfferReply) {
    OfferWorld w;
    const std::string banner = PictureBytes("png", 60, 33);
    w.Seed(banner);
    BigOfferGuiController* page = w.Open();
    ASSERT_TRUE(page);
    ASSERT_EQ(w.offerRequests, 1);
    EXPECT_FALSE(page->shown()) << "invisible until the offer request answers";
    // An empty answer is enough here: with a cached banner the reply only releases the page, and
    // its address is not needed.
    w.pendingOffer(std::nullopt);
    EXPECT_TRUE(page->shown());
    EXPECT_TRUE(page->canvasGroup->interactable);
    EXPECT_FLOAT_EQ(page->canvasGroup->alpha, 1);
    EXPECT_TRUE(w.shop->bigOfferLoaded);
    EXPECT_TRUE(w.fetched.empty()) << "a cached banner is never downloaded again";
    // The width of 60 ties the registered bitmap to the seeded picture rather than to a
    // placeholder.
    const auto bitmap = engine::Bitmaps::Find(BigOfferGuiController::kBannerSprite);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->width, 60);
    EXPECT_EQ(page->offerImg->sprite->name, BigOfferGuiController::kBannerSprite);
    // Six seconds go beyond the five-second limit that removes a page still hidden.
    w.world.Advance(6);
    EXPECT_TRUE(w.PageAlive()) << "a page that showed itself outlives the time-out";
}

TEST(BigOfferPage, WithoutACacheTheBannerIsDownloadedOverHttpsAndKept) {
    OfferWorld w;
    w.Open();
    w.pendingOffer("https://cdn.example/offer.png");
    ASSERT_EQ(w.fetched, std::vector<std::string>{"https://cdn.example/offer.png"});
    // JPEG bytes behind an address ending in .png show that the format is judged by content, not
    // by name.
    const std::string banner = PictureBytes("jpg", 30, 20);
    w.pendingDownload(banner);
    ASSERT_TRUE(w.PageAlive());
    EXPECT_TRUE(BigOfferGuiController::ins->shown());
    // The cache receives the bytes exactly as downloaded, without encoding them again.
    EXPECT_EQ(w.CachedBytes(), banner);
}

// Each way the page cannot show itself destroys it and changes nothing else.
TEST(BigOfferPage, APageThatCannotShowItsBannerIsDestroyed) {
    struct Case {
        const char* name;
        std::optional<std::string> cached;
        std::optional<std::string> cover;
        // Says whether a download is expected to start. A cached file that is no picture must not
        // start one, even though its offer carries an https address.
        bool downloads;
        std::optional<std::string> download;
    };
    const std::vector<Case> cases = {
        {"no cache and no reply", std::nullopt, std::nullopt, false, std::nullopt},
        {"a plain http address", std::nullopt, "http://cdn.example/offer.png", false, std::nullopt},
        {"a failed download", std::nullopt, "https://cdn.example/offer.png", true, std::nullopt},
        {"a download that is no picture", std::nullopt, "https://cdn.example/offer.png", true, "<html>"},
        {"a cached file that is no picture", "garbage", "https://cdn.example/offer.png", false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh world, since a run makes the page only once.
        OfferWorld w;
        if (c.cached) w.Seed(*c.cached);
        w.Open();
        w.pendingOffer(c.cover);
        EXPECT_EQ(!w.fetched.empty(), c.downloads);
        // Guarded because without a fetch the stored callback is empty, and calling an empty
        // std::function throws.
        if (c.downloads) w.pendingDownload(c.download);
        // The page is looked for a frame later, so its destruction may wait until the frame ends.
        w.world.Frames(1);
        EXPECT_FALSE(w.PageAlive());
        EXPECT_FALSE(w.shop->bigOfferLoaded);
        if (!c.cached) {
            EXPECT_FALSE(std::filesystem::exists(w.Cache())) << "nothing is cached";
        }
    }
}

TEST(BigOfferPage, APageNotShownWithinFiveSecondsIsGoneAndALateAnswerFindsNothing) {
    OfferWorld w;
    w.Open();
    // Together with the frame Open has already run, 4.9 seconds still lie under the limit, and the
    // further 0.2 crosses it.
    w.world.Advance(4.9);
    EXPECT_TRUE(w.PageAlive());
    w.world.Advance(0.2);
    EXPECT_FALSE(w.PageAlive());
    // The stored callback outlives the page, so it has to notice that the page is gone and start
    // no download for it.
    w.pendingOffer("https://cdn.example/offer.png");
    EXPECT_TRUE(w.fetched.empty());
}

TEST(BigOfferPage, ThePageIsMadeOnceARunAndOnlyOnline) {
    {
        OfferWorld w;
        platform::Reachability::Script(platform::NetworkReachability::NotReachable);
        EXPECT_FALSE(w.Open());
        // An empty value ends the scripted offline state, and the next Open succeeds.
        platform::Reachability::Script(std::nullopt);
        EXPECT_TRUE(w.Open()) << "offline did not use up the run's page";
        EXPECT_FALSE(w.Open());
        // Neither refused opening sent a request: not the one offline, and not the second one
        // online.
        EXPECT_EQ(w.offerRequests, 1);
    }
}

}  // namespace
