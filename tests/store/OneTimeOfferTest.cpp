/*
 * Drives the one-time offer from the API's reply to the page and the grant. A reply goes in
 * through TakeReply, which keeps the offer and stores its sku. A push flag set beforehand decides
 * whether a page is built and shown. The page waits until other start pages are gone, while the
 * grant needs only a loaded offer. Time is game time moved by the test world, so the waits are
 * exact and each test builds its own world.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/scenes/OffersBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "foundations/DevelopmentManager.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/UplayerPrefs.h"
#include "foundations/WebRequest.h"
#include "platform/LaunchSettings.h"
#include "playfield/BoxManager.h"
#include "playfield/CarRepository.h"
#include "playfield/ParkingLotManager.h"
#include "playfield/RacePathManager.h"
#include "services/FirebaseCloudMessaging.h"
#include "session/CoinManager.h"
#include "session/DiamondManager.h"
#include "session/EarningBoosterManager.h"
#include "session/SpeedBoosterManager.h"
#include "session/SplashManager.h"
#include "store/OneTimeNotificationManager.h"
#include "support/FrameLoop.h"
#include "support/ScriptedApiServer.h"
#include "support/SessionScene.h"
#include "support/SntpResponder.h"
#include "support/TestWorld.h"

namespace {

// 2026-01-15 12:00:00 UTC in NTP seconds.
constexpr uint32_t kNowNtp = 3977640000u;

// An offer as the API sends it: types counted from 1.
constexpr const char* kBundle =
    R"([{"type":2,"quantity":15},{"type":4,"quantity":3},{"type":5,"quantity":99}])";

// Price and discount go between JSON quotes, but the bundle is pasted in raw, so it must be a
// complete JSON array. Every reply carries status 200, 300 diamonds and the sku "onetime_spring",
// which the tests below rely on.
std::shared_ptr<OneTimeOfferUtilities> Reply(const std::string& price = "$9.99",
                                             const std::string& discount = "+50%",
                                             const std::string& bundle = kBundle) {
    auto reply = std::make_shared<OneTimeOfferUtilities>();
    reply->Fill(R"({"status":200,"result":{"diamond_count":300,"price":")" + price + R"(","discount":")" +
                discount + R"(","sku":"onetime_spring","store":"google","bundle":)" + bundle + "}}");
    return reply;
}

// The manager with its page, the prize row of the scene and the start pages it waits out, after
// the loading sequence; no input controller, so the page waits for nothing else.
class OneTimeWorld {
  public:
    // The push flag is a static, so it is set here for each world, before the manager exists; a
    // value left by an earlier test cannot leak in.
    explicit OneTimeWorld(bool pushAsked) {
        FirebaseCloudMessaging::oneTimeCheck = pushAsked;
        world.Object("Prefs")->AddComponent<UplayerPrefs>();
        auto* splash = world.Object("Splash")->AddComponent<SplashManager>();
        // With the splash component disabled, its finished flag is set by hand, and the manager
        // finds the loading sequence already over.
        splash->SetEnabled(false);
        splash->splashLoadingFinished = true;
        manager = world.Object("OneTime")->AddComponent<OneTimeNotificationManager>();
        // The page starts hidden, so PageShown can turn true only when something activates it.
        manager->oneTimeOfferObject = Hidden("Page");
        manager->parentOfPrizes = world.Object("Prizes");
        manager->prizePrefab = OfferPrizeRow;
        manager->prizesDescription = OfferPrizeDescriptions();
        manager->oldPrice = world.Object("OldPrice")->AddComponent<engine::Text>();
        manager->offlineEarningObject = Hidden("OfflinePage");
        manager->congratAnimationObject = Hidden("Congratulation");
        manager->tutorialCanvasObject = world.Object("TutorialLayer");
        manager->tutorialHandObject = world.Object("Hand", manager->tutorialCanvasObject.get());
        // One frame lets the new components start before a test hands them a reply.
        world.Frames(1);
    }

    bool PageShown() const { return manager->oneTimeOfferObject->activeSelf(); }
    std::string OldPrice() const { return manager->oldPrice->text; }

    test::TestWorld world;
    OneTimeNotificationManager* manager = nullptr;

  private:
    engine::GameObject* Hidden(const char* name) {
        engine::GameObject* object = world.Object(name);
        object->SetActive(false);
        return object;
    }
};

// Two minutes of game time give the periodic check many chances to build a page, yet without the
// push flag none is built. Loading is independent of showing: the sku is stored and the types are
// shifted down by one, so 2 becomes 1 and 5 becomes 4.
TEST(OneTimeOffer, WithoutAPushTheOfferIsLoadedAndItsSkuStoredButThePageNeverShows) {
    OneTimeWorld offer(false);
    offer.manager->TakeReply(Reply());
    offer.world.Advance(120);
    EXPECT_TRUE(offer.manager->resultLoaded);
    EXPECT_EQ(UplayerPrefs::GetString(ToString(ENUM_prefsKeys::oneTimeOfferSku), "-1"), "onetime_spring");
    ASSERT_EQ(offer.manager->oneTimeOfferResult.bundle.size(), 3u);
    EXPECT_EQ(offer.manager->oneTimeOfferResult.bundle[0].type, 1) << "counted from zero once loaded";
    EXPECT_EQ(offer.manager->oneTimeOfferResult.bundle[2].type, 4);
    EXPECT_FALSE(offer.manager->resultHandled);
    EXPECT_EQ(offer.manager->pagesBuilt, 0);
    EXPECT_FALSE(offer.PageShown());
}

// No reply, an error reply or another status leave the offer unloaded: nothing is stored and a
// bought offer is not granted, so its order stays unconfirmed.
TEST(OneTimeOffer, AMissingOrFailedReplyLeavesNothingLoadedAndTheGrantRefused) {
    auto failed = std::make_shared<OneTimeOfferUtilities>();
    failed->isError = true;
    // This reply is a complete, valid offer except for its status, so only the status can be the
    // reason it is refused.
    auto refused = Reply();
    refused->oneTimeOfferModel.status = 500;
    for (const auto& reply : {std::shared_ptr<OneTimeOfferUtilities>(), failed, refused}) {
        OneTimeWorld offer(true);
        offer.manager->TakeReply(reply);
        offer.world.Advance(30);
        EXPECT_FALSE(offer.manager->resultLoaded);
        EXPECT_FALSE(UplayerPrefs::HasKey(ToString(ENUM_prefsKeys::oneTimeOfferSku)));
        EXPECT_FALSE(offer.PageShown());
        // The diamond balance is a static this test never sets, so it is read first and compared
        // with itself after the refused grant.
        const double diamonds = DiamondManager::quantity;
        EXPECT_FALSE(offer.manager->GiveOneTimeOfferPrize());
        EXPECT_EQ(DiamondManager::quantity, diamonds);
    }
}

// Asked for by a push message while the offline-earnings page is up: the start-up request and
// the periodic check both run, the page is built once and shows 2 s after that page closes, and
// not before the congratulation is gone.
TEST(OneTimeOffer, APushedOfferShowsOnceTwoSecondsAfterTheOfflinePage) {
    test::SntpResponder timeServer{kNowNtp, 0};
    test::ScriptedApiServer api;
    // Launch settings are process-wide. The current ones are kept to be put back once the inner
    // block has destroyed the world that used the local time server.
    const platform::LaunchSettings before = platform::LaunchSettings::Current();
    platform::LaunchSettings settings;
    settings.ntpHost = "127.0.0.1";
    settings.ntpPort = timeServer.port();
    platform::LaunchSettings::Set(settings);
    {
        OneTimeWorld offer(true);
        offer.world.Object("Dev")->AddComponent<DevelopmentManager>();
        auto* web = offer.world.Object("WebRequest")->AddComponent<WebRequest>();
        // The probe address is the API's base with everything from the last "/api" on replaced by
        // "/", so a base of "host/api" gives "host/" and the scripted server counts the probe.
        web->connectionCheckUrl = api.BaseUrl().substr(0, api.BaseUrl().rfind("/api")) + "/";
        offer.manager->offlineEarningObject->SetActive(true);
        offer.manager->StartCoroutine(offer.manager->Initialize());
        offer.world.Advance(3);
        // The connection probe goes over loopback in real time, whatever the frames' game time.
        ASSERT_TRUE(test::RunFramesUntil(offer.world, [&] { return api.Probes() > 0; }))
            << "the start-up request checked the connection";
        offer.manager->TakeReply(Reply());
        // The offer counts as handled as soon as its page is claimed, before the page is visible;
        // that is why resultHandled is true here while PageShown is still false.
        offer.world.Advance(20);
        EXPECT_TRUE(offer.manager->resultHandled);
        EXPECT_FALSE(offer.PageShown()) << "the offline-earnings page is up";

        offer.manager->offlineEarningObject->SetActive(false);
        // The wait is cut 0.1 s short of its 2 s, then the congratulation goes up. The 10 s under
        // it must not show the page, and 1.1 s after it closes the page has to be there.
        offer.world.Advance(1.9);
        EXPECT_FALSE(offer.PageShown()) << "2 s after the offline-earnings page";
        offer.manager->congratAnimationObject->SetActive(true);
        offer.world.Advance(10);
        EXPECT_FALSE(offer.PageShown()) << "the congratulation is up";
        offer.manager->congratAnimationObject->SetActive(false);
        offer.world.Advance(1.1);
        EXPECT_TRUE(offer.PageShown());

        offer.manager->CloseWindow();
        // A minute more would let a repeated check open the page again; the build count of 1 shows
        // that none did.
        offer.world.Advance(60);
        EXPECT_FALSE(offer.PageShown()) << "shown once per run";
        EXPECT_EQ(offer.manager->pagesBuilt, 1);
        EXPECT_EQ(offer.manager->parentOfPrizes->childCount(), 3u);
        EXPECT_EQ(offer.OldPrice(), "$19.98");
    }
    platform::LaunchSettings::Set(before);
}

// The old price is the price divided by what the discount leaves, with the sign ignored: 9.99 / (1
// - 0.50) = 19.98 and 8.00 / (1 - 0.20) = 10.00. At 100% or more nothing positive is left to
// divide by, so the text stays empty but the page still shows. A decimal comma or a word is not a
// number, and then the page stays hidden.
TEST(OneTimeOffer, TheOldPriceReadsWithAPointAndAPageWithoutNumbersIsNotShown) {
    struct Case {
        const char* price;
        const char* discount;
        bool shown;
        const char* oldPrice;
    };
    const std::vector<Case> cases = {
        {"$9.99", "+50%", true, "$19.98"}, {"$8.00", "-20%", true, "$10.00"}, {"$4.99", "100%", true, ""},
        {"$4.99", "150%", true, ""},       {"$9,99", "+50%", false, ""},      {"$9.99", "half", false, ""},
    };
    for (const Case& c : cases) {
        OneTimeWorld offer(true);
        offer.manager->TakeReply(Reply(c.price, c.discount));
        offer.world.Advance(12);
        const std::string label = std::string(c.price) + " " + c.discount;
        EXPECT_EQ(offer.PageShown(), c.shown) << label;
        EXPECT_EQ(offer.OldPrice(), c.oldPrice) << label;
        // The rows are counted even where the page stays hidden, because they are made before the
        // price is read.
        EXPECT_EQ(offer.manager->parentOfPrizes->childCount(), 3u) << label << ": the prizes are made first";
    }
}

TEST(OneTimeOffer, TheGrantPaysTheDiamondsAndEachItemByItsType) {
    test::TestWorld world;
    test::SessionScene scene(world, {.slots = 6, .gameManager = false});
    scene.WaitForBoard();
    auto* manager = world.Object("OneTime")->AddComponent<OneTimeNotificationManager>();
    // The page starts active here, so the check after the grant proves that granting closes it.
    manager->oneTimeOfferObject = world.Object("Page");
    // The coins first: parked vehicles change the income they are worth.
    manager->TakeReply(Reply("$9.99", "+50%",
                             R"([{"type":5,"quantity":99},{"type":2,"quantity":15},{"type":4,"quantity":3},)"
                             R"({"type":1,"quantity":10},{"type":9,"quantity":5}])"));
    // Level 6 becomes the top level, which is the level the granted vehicles get and the one
    // counted below.
    CarRepository::lastFreeCar = 6;
    RacePathManager::ins->incomePerSec = 10;
    const double diamonds = DiamondManager::quantity;
    const double coins = CoinManager::quantity;
    ASSERT_TRUE(manager->GiveOneTimeOfferPrize());
    EXPECT_FALSE(manager->oneTimeOfferObject->activeSelf());
    // The 300 diamonds come from the reply's own diamond count, not from a bundle entry. The entry
    // of type 9 has no check of its own, and the grant still succeeds with it present.
    EXPECT_EQ(DiamondManager::quantity, diamonds + 300);
    // Quantities of the boosters are minutes and their timers seconds: 15 becomes 900 and 10
    // becomes 600. No frame runs between grant and check, so the values are exact.
    EXPECT_EQ(SpeedBoosterManager::ins->remainingTime, 15 * 60);
    EXPECT_EQ(EarningBoosterManager::ins->remainingTime, 10 * 60);
    // With an income of 10 per second this is 10 * 4 * 3600 = 144000 coins; the entry's quantity
    // of 99 plays no part.
    EXPECT_EQ(CoinManager::quantity, coins + 10 * 4 * 3600) << "4 hours of income, whatever the quantity";
    // A granted vehicle either takes a lot or waits in the bonus queue, depending on the room on
    // the board, so both places are added up.
    int vehicles = 0;
    for (const auto& [slot, level] : ParkingLotManager::ins->usedParkingLot) vehicles += level == 6;
    for (const auto& box : BoxManager::ins->bonusBoxQueue) vehicles += box.carIndex == 6;
    EXPECT_EQ(vehicles, 3) << "three vehicles of the top level in their boxes";
}

}  // namespace
