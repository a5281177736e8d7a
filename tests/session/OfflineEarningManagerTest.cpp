/*
 * Follows an offline earning from the moment its page is shown to the coins it pays. The fixture
 * wires up the managers, a local ad provider and the built page; a test opens the page with a
 * prize, presses one of its buttons and lets world time run until the payout has settled. Closing
 * pays the plain prize, while a granted video pays it times a factor drawn at random on opening.
 * The coin total, race type, random generator and event log are static, so tests set, reset or
 * count them around each case.
 */
#include "platform/Reachability.h"
#include "session/OfflineEarningManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/scenes/OfflinePageBuilder.h"
#include "app/scenes/UiKit.h"
#include "backend/ServerApi.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "foundations/CommonFunctions.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/GameConfig.h"
#include "foundations/SavedAmount.h"
#include "foundations/TimeManager.h"
#include "foundations/UplayerPrefs.h"
#include "platform/Ads.h"
#include "services/AppLovinAds.h"
#include "services/FirebaseAnalytics.h"
#include "session/CoinManager.h"
#include "session/GameManager.h"
#include "session/TycoonBoosterManager.h"
#include "store/MemberShipManager.h"
#include "support/TestWorld.h"
#include "ui/EventHandleManager.h"
#include "ui/GameHudManager.h"
#include "ui/HudEvenetHandler.h"
#include "ui/ParticleManager.h"

namespace {

using engine::GameObject;

// Long enough for the sponsored break, the reward delay and the coin payout.
constexpr double kSettleSeconds = 10;

// Seeds the shared generator so the next draw from 1 to 100 is `draw`.
void NextAdDrawIs(int draw) {
    // Tries seeds from 0 until one gives the wanted first value. The draw must lie within 1 to
    // 100, or no seed ever matches and the loop does not end. It holds only for the very next
    // draw, so tests call this right before opening the page.
    for (uint32_t seed = 0;; ++seed) {
        engine::Random::InitState(seed);
        if (engine::Random::Range(1, 101) != draw) continue;
        // The trial draw has already used up the wanted value, so the generator is seeded again to
        // hand that same value to the page.
        engine::Random::InitState(seed);
        return;
    }
}

// Counts logged events by name; an empty value matches whatever parameter the event carries.
int Count(const std::string& event, const std::string& value = "") {
    int n = 0;
    for (const auto& e : FirebaseAnalytics::loggedEvents)
        if (e.name == event && (value.empty() || e.parameterValue == value)) ++n;
    return n;
}

class OfflineEarningManagerTest : public ::testing::Test {
  protected:
    test::TestWorld world;
    // Shared with the platform layer, so a test can switch fill or failNext on this object after
    // it has been installed.
    std::shared_ptr<platform::LocalAds> ads = std::make_shared<platform::LocalAds>();
    HudEvenetHandler* hub = nullptr;
    EventHandleManager* gate = nullptr;
    MemberShipManager* membership = nullptr;
    TycoonBoosterManager* tycoon = nullptr;
    GameConfig* config = nullptr;
    OfflineEarningManager* page = nullptr;

    void SetUp() override {
        // Installed before the AppLovinAds component is added, so the service starts with the
        // local provider in place.
        platform::Ads::Install(ads);
        world.Object("Prefs")->AddComponent<UplayerPrefs>();
        GameObject* managers = world.Object("Managers");
        managers->AddComponent<CoinManager>();
        hub = managers->AddComponent<HudEvenetHandler>();
        gate = managers->AddComponent<EventHandleManager>();
        membership = managers->AddComponent<MemberShipManager>();
        tycoon = managers->AddComponent<TycoonBoosterManager>();
        config = managers->AddComponent<GameConfig>();
        managers->AddComponent<AppLovinAds>();
        managers->AddComponent<GameHudManager>();
        // GameHudManager is added before the page is built, because the page is then read back
        // through GameHudManager::ins.
        BuildOfflineEarningPage(uikit::Canvas("Canvas", 0)->gameObject());
        page = GameHudManager::ins->offlineEarningManager.get();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // null page.
        ASSERT_NE(page, nullptr);
        CoinManager::quantity = 0;
        // The ads service starts and loads its first video.
        world.Advance(0.1);
    }

    // What the offline clock does when it opens the page: show it, then fill it.
    void Open(double prize, int absence = 7200, int particle = 1) {
        // Activation comes before the prize is set. The page takes the particle flag before the
        // absence, the reverse of this helper's own order. The default absence of 7200 seconds is
        // exactly the two-hour limit of a non-member.
        page->gameObject().SetActive(true);
        page->SetOfflineErarningPrize(prize, particle, absence);
    }
    void WatchAd() {
        page->AdsButton();
        world.Advance(kSettleSeconds);
    }
    bool Shown() const { return page->gameObject().activeSelf(); }
    // Looks at the active flag of the text's parent first, since the text may still hold an older
    // percentage while it is hidden.
    std::string PercentShown() const {
        if (!page->IncrementPercentage->gameObject().parent()->activeSelf()) return "hidden";
        return page->IncrementPercentage->text;
    }
};

TEST_F(OfflineEarningManagerTest, TheWatchedAdPaysThePrizeTimesTheFactorOfTheDraw) {
    struct Case {
        int draw;
        int factor;
    };
    // The draws sit on the edges of the bands: 1 to 80 gives 2, 81 to 85 gives 5, and 86 to 100
    // gives 3.
    const Case cases[] = {{1, 2}, {80, 2}, {81, 5}, {85, 5}, {86, 3}, {100, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.draw);
        CoinManager::quantity = 0;
        NextAdDrawIs(c.draw);
        Open(1500);
        EXPECT_EQ(page->ratioAds, c.factor);
        EXPECT_EQ(page->ratioText->text, "x" + std::to_string(c.factor));
        EXPECT_EQ(page->offlineEarning->text, "+1,500");
        // The button shows the multiplied prize, while the line above it stays at the plain 1,500.
        EXPECT_EQ(page->adsButtenText->text, CommonFunctions::GetShowableCoinWithUnit(1500.0 * c.factor));
        WatchAd();
        EXPECT_EQ(CoinManager::quantity, 1500.0 * c.factor);
        EXPECT_FALSE(Shown());
    }
    // The log is not cleared between cases, so the six cases add up to six requests and six
    // grants.
    EXPECT_EQ(Count("req_ad_offline"), 6);
    EXPECT_EQ(Count("req_ad_total"), 6);
    EXPECT_EQ(Count("Offline_earning_by_Ads", "True"), 6);
}

TEST_F(OfflineEarningManagerTest, FactorFiveShowsTheFormattedPrizeOnTheButton) {
    NextAdDrawIs(83);
    Open(1500);
    // A literal instead of the formatter's own result, so the grouping of 1500 * 5 is checked
    // independently.
    EXPECT_EQ(page->adsButtenText->text, "7,500");
}

TEST_F(OfflineEarningManagerTest, OverManyShowingsOnlyTheThreeFactorsAppearInTheirShares) {
    // A fixed seed makes the sequence repeatable. For a share of 0.80 over 4000 draws the standard
    // deviation is about 0.006, so a tolerance of 0.03 leaves ample room.
    engine::Random::InitState(20260115);
    std::map<int, int> seen;
    constexpr int kShowings = 4000;
    for (int i = 0; i < kShowings; ++i) {
        Open(100);
        ++seen[page->ratioAds];
        EXPECT_EQ(page->ratioText->text, "x" + std::to_string(page->ratioAds));
        // Hidden without pressing a button, so the next round is a new showing and no payout is
        // started.
        page->gameObject().SetActive(false);
    }
    // Must come before the lookups below, because operator[] on a map inserts a missing factor and
    // would change the size.
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_NEAR(seen[2] / double(kShowings), 0.80, 0.03);
    EXPECT_NEAR(seen[3] / double(kShowings), 0.15, 0.03);
    EXPECT_NEAR(seen[5] / double(kShowings), 0.05, 0.02);
}

TEST_F(OfflineEarningManagerTest, BonusTextFollowsTheTycoonLevelAndMembership) {
    struct Case {
        int level;
        bool member;
        std::string shown;
    };
    // Up to level 27 these rows give 1.4 % per level (27 * 1.4 = 37.8), but 28 gives 38.6 and 29
    // gives 40, so the values are not one straight line. Membership adds 20 points: 38.6 becomes
    // 58.6. The closing row repeats level 0 to show that the text is hidden again after it has
    // been visible.
    const Case cases[] = {
        {0, false, "hidden"}, {0, true, "+20%"},     {1, false, "+1.4%"},   {10, false, "+14%"},
        {10, true, "+34%"},   {27, false, "+37.8%"}, {28, false, "+38.6%"}, {28, true, "+58.6%"},
        {29, false, "+40%"},  {0, false, "hidden"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << (c.member ? " member" : ""));
        tycoon->offlineEarningCurrentLevel = c.level;
        membership->isMember = c.member;
        Open(100);
        EXPECT_EQ(PercentShown(), c.shown);
        page->gameObject().SetActive(false);
    }
}

TEST_F(OfflineEarningManagerTest, MemberSeesTheDayLimitAndOthersTheTwoHourLimit) {
    const std::string memberText =
        "Your offline earning limit will be <color=#FFCF00>full after 24 hours</color>,\n"
        "claim it every 24 hours to avoid losing your money";
    // Read before any showing, while the page still has the text it was built with; a member's
    // showing replaces it.
    const std::string plainText = page->description->text;
    struct Case {
        bool member;
        int absence;
        float bar;
        std::string description, time1, time2;
    };
    // The bar is the absence divided by the limit, kept between 0 and 1: a member's 21600 / 86400
    // is 0.25, while the same absence over 7200 would be 3 and shows as full. A negative absence
    // shows as empty. Members and others alternate, so the plain texts must be restored after a
    // member's showing.
    const Case cases[] = {
        {true, 21600, 0.25f, memberText, "12:00 H", "24:00 H"},
        {false, 21600, 1, plainText, "1:00 H", "2:00 H"},
        {false, 3600, 0.5f, plainText, "1:00 H", "2:00 H"},
        {true, 86400, 1, memberText, "12:00 H", "24:00 H"},
        {false, -30, 0, plainText, "1:00 H", "2:00 H"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.absence << (c.member ? " member" : ""));
        membership->isMember = c.member;
        Open(100, c.absence);
        EXPECT_FLOAT_EQ(page->slider->value(), c.bar);
        EXPECT_EQ(page->description->text, c.description);
        EXPECT_EQ(page->sliderTime1->text, c.time1);
        EXPECT_EQ(page->sliderTime2->text, c.time2);
        page->gameObject().SetActive(false);
    }
    // If the two texts were equal, the description checks above could not tell the cases apart.
    EXPECT_NE(plainText, memberText);
}

TEST_F(OfflineEarningManagerTest, OfferButtonFollowsTheConfiguredType) {
    struct Case {
        int type;
        bool membershipShown, diamondShopShown;
    };
    // Unknown types leave the buttons as the last known type set them.
    const Case cases[] = {{2, false, true}, {0, false, true}, {1, true, false}, {7, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        config->offlineEarningBtnType = c.type;
        // The message changes on every showing, even for a type that leaves the buttons alone.
        config->offlineEarningBtnMessage = "offer " + std::to_string(c.type);
        Open(100);
        EXPECT_EQ(page->membershipBUtton->activeSelf(), c.membershipShown);
        EXPECT_EQ(page->diamondShopButton->activeSelf(), c.diamondShopShown);
        EXPECT_EQ(page->OfferDescription->text, "offer " + std::to_string(c.type));
        page->gameObject().SetActive(false);
    }
}

TEST_F(OfflineEarningManagerTest, AdButtonWaitsForAVideoAndTestsEveryTwoSeconds) {
    ads->fill = false;
    Open(100);
    EXPECT_FALSE(page->adsButton->interactable());
    EXPECT_TRUE(page->adsCheck->activeSelf());
    // Five seconds span two of the two-second tests without a video, so the button must stay
    // inactive through both.
    world.Advance(5);
    EXPECT_FALSE(page->adsButton->interactable());
    ads->fill = true;
    // Slightly more than one interval, so at least one test runs after the video becomes
    // available.
    world.Advance(2.1);
    EXPECT_TRUE(page->adsButton->interactable());
    EXPECT_FALSE(page->adsCheck->activeSelf());

    // A later showing without a video starts inactive again.
    page->CloseButton();
    ads->fill = false;
    Open(100);
    EXPECT_FALSE(page->adsButton->interactable());
    EXPECT_TRUE(page->adsCheck->activeSelf());
}

TEST_F(OfflineEarningManagerTest, AnAdThatDoesNotGrantPaysNothingAndTheCloseStillPaysThePlainPrize) {
    struct Case {
        std::string name;
        bool reachable, failVideo;
        int falseAnswers;
    };
    // Without a connection the request is answered with one False event; a video that fails after
    // being requested logs neither answer.
    const Case cases[] = {{"offline", false, false, 1}, {"video failed", true, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, because the counts below are per case and not running totals.
        FirebaseAnalytics::loggedEvents.clear();
        CoinManager::quantity = 0;
        platform::Reachability::Script(c.reachable
                                           ? platform::NetworkReachability::ReachableViaLocalAreaNetwork
                                           : platform::NetworkReachability::NotReachable);
        ads->failNext = c.failVideo;
        NextAdDrawIs(50);
        Open(1500);
        WatchAd();
        EXPECT_EQ(CoinManager::quantity, 0);
        // The page stays open after a failed ad, which leaves the player the plain close below:
        // 1500 coins, without the factor.
        EXPECT_TRUE(Shown());
        EXPECT_EQ(Count("Offline_earning_by_Ads", "False"), c.falseAnswers);
        EXPECT_EQ(Count("Offline_earning_by_Ads", "True"), 0);

        page->CloseButton();
        world.Advance(kSettleSeconds);
        EXPECT_EQ(CoinManager::quantity, 1500);
        EXPECT_FALSE(Shown());
    }
    // The scripted answer is static state, so it is dropped again before the test ends.
    platform::Reachability::Script(std::nullopt);
}

TEST_F(OfflineEarningManagerTest, EachShowingPaysOnceHoweverOftenItIsClosed) {
    struct Case {
        std::string name;
        std::function<void(OfflineEarningManager&)> second;
    };
    const Case cases[] = {
        {"close twice", [](OfflineEarningManager& p) { p.CloseButton(); }},
        {"then diamond shop", [](OfflineEarningManager& p) { p.OpenDiamondShopButton(); }},
        {"then membership", [](OfflineEarningManager& p) { p.OpenMemberShipButton(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The second press comes twice: once at once, while the first payout is still pending, and
        // once after it has settled. Neither may add to the 1500.
        CoinManager::quantity = 0;
        Open(1500);
        page->CloseButton();
        c.second(*page);
        world.Advance(kSettleSeconds);
        c.second(*page);
        world.Advance(kSettleSeconds);
        EXPECT_EQ(CoinManager::quantity, 1500);
    }
}

TEST_F(OfflineEarningManagerTest, AVideoStillRunningWhenThePageClosesPaysNothingMore) {
    // A draw of 90 gives factor 3, so a late grant that still paid would add 4500 to the plain
    // 1500.
    NextAdDrawIs(90);
    Open(1500);
    page->AdsButton();
    world.Advance(1);
    page->CloseButton();
    world.Advance(kSettleSeconds);
    EXPECT_EQ(CoinManager::quantity, 1500);
    // The grant does arrive and is logged once; it simply no longer pays.
    EXPECT_EQ(Count("Offline_earning_by_Ads", "True"), 1);

    // Its grant also leaves a new showing alone.
    CoinManager::quantity = 0;
    Open(1000);
    page->AdsButton();
    world.Advance(1);
    // Hidden without a close, so the first showing pays nothing. The page is then opened again
    // before the old video ends, which makes its grant arrive during a showing it does not belong
    // to.
    page->gameObject().SetActive(false);
    Open(1000);
    world.Advance(kSettleSeconds);
    // The old grant neither pays nor closes the new showing.
    EXPECT_EQ(CoinManager::quantity, 0);
    EXPECT_TRUE(Shown());
}

TEST_F(OfflineEarningManagerTest, OfferButtonsPayThePlainPrizeAndOpenTheirWindows) {
    GameObject* diamondShop = world.Object("DiamondShop");
    // Starts inactive, so finding it active later shows that the button opened it.
    diamondShop->SetActive(false);
    hub->DiamondShopWindow = diamondShop;

    Open(1500);
    page->OpenDiamondShopButton();
    world.Advance(kSettleSeconds);
    EXPECT_EQ(CoinManager::quantity, 1500);
    EXPECT_TRUE(diamondShop->activeSelf());
    EXPECT_FALSE(hub->byOtherPage);

    Open(1500);
    page->OpenMemberShipButton();
    world.Advance(kSettleSeconds);
    // The total is not reset in between: 1500 from the diamond shop button plus 1500 from this
    // one.
    EXPECT_EQ(CoinManager::quantity, 3000);
    EXPECT_TRUE(hub->goldMemberShipPopUpIsOpen);
}

TEST_F(OfflineEarningManagerTest, MembershipButtonDoesNothingInAnEventRace) {
    // Outside the central race the press is ignored entirely: nothing is paid, the page stays open
    // and no popup appears. The race type is static and is set back at the end.
    GameManager::enumRaceType = ENUM_raceType::thunder;
    Open(1500);
    page->OpenMemberShipButton();
    world.Advance(kSettleSeconds);
    EXPECT_EQ(CoinManager::quantity, 0);
    EXPECT_TRUE(Shown());
    EXPECT_FALSE(hub->goldMemberShipPopUpIsOpen);
    GameManager::enumRaceType = ENUM_raceType::central;
}

TEST_F(OfflineEarningManagerTest, CoinEffectPlaysOnlyForThePlainCloseOfAnEffectPage) {
    auto* particles = world.Object("Effects")->AddComponent<ParticleManager>();
    GameObject* flying = world.Object("Flying");
    // The effect is detected by new children under the collect parent, so the particle callback
    // itself can be empty.
    particles->coinParticle = [](GameObject&) {};
    particles->collectParent = flying;
    struct Case {
        std::string name;
        int particle;
        std::function<void(OfflineEarningManager&)> close;
        bool effect;
    };
    const Case cases[] = {
        {"close", 1, [](OfflineEarningManager& p) { p.CloseButton(); }, true},
        {"close without effect", 0, [](OfflineEarningManager& p) { p.CloseButton(); }, false},
        {"diamond shop", 1, [](OfflineEarningManager& p) { p.OpenDiamondShopButton(); }, false},
        {"membership", 1, [](OfflineEarningManager& p) { p.OpenMemberShipButton(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken afresh for each case, because objects from an earlier effect may still hang under
        // the parent.
        const size_t before = flying->childCount();
        Open(100, 7200, c.particle);
        c.close(*page);
        world.Advance(kSettleSeconds);
        EXPECT_EQ(flying->childCount() > before, c.effect);
    }
}

TEST_F(OfflineEarningManagerTest, PayoutWaitsForTheLimitedOfferInTheMainRaceOnly) {
    GameObject* offer = world.Object("LimitedOffer");
    hub->LimitedTimeOfferObject = offer;
    for (ENUM_raceType race : {ENUM_raceType::central, ENUM_raceType::thunder}) {
        SCOPED_TRACE(static_cast<int>(race));
        GameManager::enumRaceType = race;
        CoinManager::quantity = 0;
        offer->SetActive(true);
        // World input is turned off by hand first, so finding it on later shows that the payout
        // gave it back.
        gate->InactiveMouse();
        Open(1500);
        page->CloseButton();
        world.Advance(kSettleSeconds);
        // In the central race the payout and the return of input both wait while the offer is
        // active; in the thunder race they go ahead despite it.
        const bool waits = race == ENUM_raceType::central;
        EXPECT_EQ(CoinManager::quantity, waits ? 0 : 1500);
        EXPECT_EQ(gate->activeMouse, !waits);
        // Hiding the offer releases the waiting payout. In the thunder race, where it was already
        // paid, the total must stay at 1500.
        offer->SetActive(false);
        world.Advance(kSettleSeconds);
        EXPECT_EQ(CoinManager::quantity, 1500);
        EXPECT_TRUE(gate->activeMouse);
    }
    GameManager::enumRaceType = ENUM_raceType::central;
}

// The whole path: a start three hours after the last save opens the page through the clock, and
// the close pays the capped absence's earnings and gives world input back.
TEST_F(OfflineEarningManagerTest, StartAfterAnAbsenceOpensThePageAndItsClosePaysTheEarnings) {
    auto* clock = world.Object("Clock")->AddComponent<TimeManager>();
    tycoon->offlineEarningCurrentLevel = 10;
    // Both saved values have to be in place before the clock loads them. The absence is 10800
    // seconds, above the 7200 that count for a non-member.
    UplayerPrefs::SetInt(ToString(ENUM_prefsKeys::TimeInSecondWhenQuitting),
                         TimeManager::CurrentTime_seconds() - 3 * 3600);
    SavedAmount::Write(ToString(ENUM_prefsKeys::LatestCoinEstimation), 10);

    clock->LoadTimeInSecondWhenQuittingAndLatestCoinEstimation(false);
    world.Advance(0.5);
    ASSERT_TRUE(Shown());
    EXPECT_FALSE(gate->activeMouse);
    EXPECT_TRUE(hub->openWindow);
    // 7200 s at 10 a second, plus 14 %.
    EXPECT_EQ(page->prize, 82080);
    EXPECT_EQ(page->offlineEarning->text, "+82,080");
    // 10800 / 7200 would be 1.5, so the bar stops at full.
    EXPECT_FLOAT_EQ(page->slider->value(), 1);
    EXPECT_EQ(PercentShown(), "+14%");

    page->CloseButton();
    // Closing hides the page and clears the open-window flag at once; the coins and the world
    // input are checked after the payout has had time to run.
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(hub->openWindow);
    world.Advance(kSettleSeconds);
    EXPECT_TRUE(gate->activeMouse);
    EXPECT_EQ(CoinManager::quantity, 82080);
}

}  // namespace
