/*
 * Drives the ads service through rewarded videos, interstitials, banners and impression reports on
 * a local ad platform. A test asks the service for an ad, moves the clock with `Advance`, and then
 * reads what the platform showed, what the caller was answered, which events were logged and which
 * message the HUD displays. Interstitials have to be armed with `SetIsFulfilled` before
 * `CheckAndShowInterstitialAd` can show one, and whether a refusal keeps that arming depends on
 * its reason. Stored preferences, reachability and static fields such as
 * `CarRepository::lastFreeCar` are shared inputs, set before the step that reads them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundations/ENUM_prefsKeys.h"
#include "foundations/UplayerPrefs.h"
#include "platform/Ads.h"
#include "platform/Analytics.h"
#include "platform/Reachability.h"
#include "playfield/CarRepository.h"
#include "services/AppLovinAds.h"
#include "services/CrashlyticsInit.h"
#include "services/ServicesSettings.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestWorld.h"
#include "support/TopBarView.h"

namespace {

using platform::NetworkReachability;

// The ads service on the stand-in network, online, with a fake clock: every Advance moves game
// time, real time and the device clock together.
class AppLovinAdsTest : public ::testing::Test {
  protected:
    test::TestWorld world;
    // Shared with the platform layer: the tests keep this pointer to script filling and failing
    // loads and to read the lists of what was shown.
    std::shared_ptr<platform::LocalAds> sdk = std::make_shared<platform::LocalAds>();
    std::shared_ptr<platform::LocalAnalytics> analytics = std::make_shared<platform::LocalAnalytics>();
    AppLovinAds* ads = nullptr;
    GameHudController* hud = nullptr;

    void SetUp() override {
        platform::Ads::Install(sdk);
        platform::Analytics::Install(analytics);
        platform::Reachability::Script(NetworkReachability::ReachableViaLocalAreaNetwork);
        ServicesSettings settings;
        // Reports go nowhere: a loopback port where nothing listens.
        settings.adRevenueHost = "http://127.0.0.1:" + std::to_string(test::UnusedLoopbackPort());
        ServicesSettings::Use(settings);
        // Lets the wrapper's events through without a dependency check, since `Count` can see only
        // events that were sent.
        CrashlyticsInit::isAvailable = true;
        world.Object("Prefs")->AddComponent<UplayerPrefs>();
        engine::GameObject* bar = world.Object("TopBar");
        hud = test::TopBarWithTexts(bar);
        hud->warningMsg = world.Object("WarningMsg", bar);
        // Starts hidden, so a message found later must come from the service.
        hud->warningMsg->SetActive(false);
        // High enough for interstitials: the hard-block cases below show one at 8 and none at 7.
        CarRepository::lastFreeCar = 8;
        ads = world.Object("AppLovinAds")->AddComponent<AppLovinAds>();
        // Lets the service start and load its first ads, so a test can show one without waiting.
        world.Advance(0.1);
    }
    void TearDown() override {
        platform::Ads::Install(nullptr);
        platform::Analytics::Install(nullptr);
        platform::Reachability::Script(std::nullopt);
    }

    // Records every answer of one request.
    struct Caller {
        std::vector<bool> answers;
        std::function<void(bool)> callback() {
            // The callback holds this object's address, so a `Caller` must stay where it is for as
            // long as an answer can still come.
            return [this](bool ok) { answers.push_back(ok); };
        }
    };

    int Count(const std::string& name) const {
        int n = 0;
        // Adds the comparison itself, 1 for a matching name and 0 for another.
        for (const auto& e : analytics->Of("analytics")) n += e.name == name;
        return n;
    }
    // The text can outlast the message, so the object's active state decides whether anything
    // counts as displayed.
    std::string Message() const { return hud->warningMsg->activeSelf() ? hud->messageText->text : ""; }
    void HideMessage() { hud->warningMsg->SetActive(false); }
};

TEST_F(AppLovinAdsTest, OfflineAnswersFalseAtOnceAndLeavesThePendingCallback) {
    Caller first, offline;
    // This request is still waiting for its reward when the network goes away.
    ads->ShowRewardBasedAd(first.callback());
    ASSERT_TRUE(sdk->breakShowing());
    platform::Reachability::Script(NetworkReachability::NotReachable);
    ads->ShowRewardBasedAd(offline.callback());
    // Checked with no time passed, so the refusal has to come from within the call itself.
    EXPECT_EQ(offline.answers, std::vector<bool>{false});
    EXPECT_EQ(Message(), "Please Check your Internet connection!");
    // Covers the rest of the break and the one-second wait before the answer, with time to spare.
    world.Advance(sdk->breakSeconds + 1.5);
    EXPECT_EQ(first.answers, std::vector<bool>{true}) << "the video that showed pays its own caller";
    EXPECT_EQ(offline.answers.size(), 1u);
}

TEST_F(AppLovinAdsTest, ASecondRequestWithinASecondIsRefusedAndTakesNoSlot) {
    Caller first, second;
    ads->ShowRewardBasedAd(first.callback());
    // Half a second is inside the one-second limit between requests, while the first video is
    // still on the screen.
    world.Advance(0.5);
    ads->ShowRewardBasedAd(second.callback());
    EXPECT_EQ(Message(), "No Video, Please Try Later");
    EXPECT_EQ(Count("Dont_Show_Video_Ad"), 1);
    world.Advance(sdk->breakSeconds + 1.5);
    EXPECT_EQ(first.answers, std::vector<bool>{true});
    EXPECT_TRUE(second.answers.empty()) << "a refused caller is not answered";
    EXPECT_EQ(sdk->rewardedShown.size(), 1u);
}

TEST_F(AppLovinAdsTest, TheAnswerComesASecondAfterTheRewardAndNeverForAnEarlyClose) {
    Caller watched;
    ads->ShowRewardBasedAd(watched.callback());
    // Stops 0.2 s after the break, when the reward has been given but its one-second wait is still
    // running. The next second takes it to 1.2 s and the answer arrives.
    world.Advance(sdk->breakSeconds + 0.2);
    EXPECT_FALSE(sdk->breakShowing()) << "the break has ended with its reward";
    EXPECT_TRUE(watched.answers.empty()) << "not yet: a second after the reward";
    world.Advance(1);
    EXPECT_EQ(watched.answers, std::vector<bool>{true});
    EXPECT_EQ(Count("Get_Reward"), 1);
    EXPECT_EQ(Count("RewardedAD_Show_01"), 1);

    world.Advance(1);
    Caller closed;
    ads->ShowRewardBasedAd(closed.callback());
    ASSERT_TRUE(sdk->breakShowing()) << "the hidden ad was loaded again";
    world.Advance(1);
    // Closes the break ahead of its end, so no reward is given; the ten seconds that follow leave
    // room for a late answer to show itself.
    sdk->CloseBreak();
    world.Advance(10);
    EXPECT_TRUE(closed.answers.empty());
    EXPECT_EQ(watched.answers.size(), 1u) << "the earlier callback is not called again";
}

TEST_F(AppLovinAdsTest, NoVideoReadyShowsTheMessageAndAnswersNothing) {
    // Set after the first loads have been made, and the service still finds no video to show.
    sdk->fill = false;
    Caller caller;
    ads->ShowRewardBasedAd(caller.callback());
    EXPECT_EQ(Message(), "No Video, Please Try Later");
    // Well past the one-second answer delay, so an answer that was only late would be caught.
    world.Advance(10);
    EXPECT_TRUE(caller.answers.empty());
    EXPECT_TRUE(sdk->rewardedShown.empty());
}

TEST_F(AppLovinAdsTest, FailedLoadsRetryAfterTwoThenEveryFourSecondsAndStartOverAfterASuccess) {
    // The platform logs loads of every unit together with their time; this keeps the times of the
    // rewarded unit alone.
    auto rewardedLoads = [&] {
        std::vector<double> at;
        for (const auto& [unit, seconds] : sdk->loadRequests)
            if (unit == ads->adUnitId1) at.push_back(seconds);
        return at;
    };
    // Returns the waits between neighbouring loads, starting with the load at index `from`.
    // Rounding to whole seconds takes out the small offsets that come from loads happening on
    // frames.
    auto gaps = [&](size_t from) {
        const std::vector<double> at = rewardedLoads();
        std::vector<long> rounded;
        for (size_t i = from + 1; i < at.size(); ++i) rounded.push_back(std::lround(at[i] - at[i - 1]));
        return rounded;
    };
    ads->ShowRewardBasedAd(nullptr);  // shows the loaded ad; its end reloads into failing loads
    sdk->failLoads = true;
    world.Advance(sdk->breakSeconds + 0.1);
    // The latest load is the one made as the break ended, the first to fail. Its index is the
    // starting point for the gaps.
    const size_t failingFrom = rewardedLoads().size() - 1;
    // Counted from that first failure, retries fall at about 2, 6 and 10 seconds. The next is due
    // at 14, so the window holds exactly three gaps: 2, 4 and 4.
    world.Advance(10.5);
    EXPECT_EQ(gaps(failingFrom), (std::vector<long>{2, 4, 4}));
    // Four failures: the load after the break and its three retries.
    EXPECT_EQ(ads->retryAttempt1, 4);
    sdk->failLoads = false;
    // Carries the clock past the retry due at 14 seconds, which now succeeds and sets the count
    // back to zero.
    world.Advance(4.5);
    EXPECT_EQ(ads->retryAttempt1, 0) << "a load succeeded";
    world.Advance(1.1);
    ads->ShowRewardBasedAd(nullptr);
    sdk->failLoads = true;
    world.Advance(sdk->breakSeconds + 0.1);
    const size_t again = rewardedLoads().size() - 1;
    // Long enough for a first retry after 2 seconds but not for another 4 seconds later. A count
    // that had not started over would give no gap of 2.
    world.Advance(2.5);
    EXPECT_EQ(gaps(again), (std::vector<long>{2}));
}

// ---- interstitials ----

class InterstitialGateTest : public AppLovinAdsTest {
  protected:
    void Remote() { world.Advance(2.5); }
    // Arms the service, asks once and reports whether the platform showed one more. A shown ad is
    // played to its end, so time moves on only in that case, and the next call doesn't meet a
    // running break.
    bool Shows(InterstitialAdSource source = InterstitialAdSource::PlaneShopExit) {
        const size_t before = sdk->interstitialsShown.size();
        ads->SetIsFulfilled();
        ads->CheckAndShowInterstitialAd(source);
        const bool shown = sdk->interstitialsShown.size() > before;
        if (shown) world.Advance(sdk->breakSeconds + 0.5);
        return shown;
    }
};

TEST_F(InterstitialGateTest, NothingShowsBeforeTheRemoteValuesArrive) {
    // Together with the set-up this is 1.1 seconds, still too early for the remote values.
    world.Advance(1);
    EXPECT_FALSE(ads->isInterstitialAdsActivated);
    world.Advance(200);
    EXPECT_EQ(ads->interstitialCoolDownTime, 240);
    EXPECT_TRUE(ads->isInterstitialAdsActivated);
}

// Runs each case in its own world, so neither stored values nor timers carry over. The first two
// rows let the ad through, and each later row changes one condition against them.
TEST(InterstitialHardBlockTest, HardBlocksClearTheArming) {
    struct Case {
        const char* name;
        int bannerUser;  // stored value, or -2: none stored
        int lastFreeCar;
        bool closeAll;
        bool tutorial;
        bool shows;
    };
    const std::vector<Case> cases = {
        {"banner user unset", -2, 8, false, false, true},   {"banner user -1", -1, 8, false, false, true},
        {"banners bought off", 0, 8, false, false, false},  {"level 7", -2, 7, false, false, false},
        {"closing all windows", -2, 8, true, false, false}, {"tutorial", -2, 8, false, true, false},
    };
    for (const Case& c : cases) {
        test::TestWorld run;
        auto local = std::make_shared<platform::LocalAds>();
        platform::Ads::Install(local);
        platform::Reachability::Script(NetworkReachability::ReachableViaLocalAreaNetwork);
        ServicesSettings quiet;
        quiet.adRevenueHost = "http://127.0.0.1:" + std::to_string(test::UnusedLoopbackPort());
        ServicesSettings::Use(quiet);
        run.Object("Prefs")->AddComponent<UplayerPrefs>();
        // With -2 the key is left out altogether, which is a different case from a stored -1 even
        // though both let the ad through.
        if (c.bannerUser != -2) UplayerPrefs::SetInt(ToString(ENUM_prefsKeys::BannerUser), c.bannerUser);
        CarRepository::lastFreeCar = c.lastFreeCar;
        auto* service = run.Object("AppLovinAds")->AddComponent<AppLovinAds>();
        // Goes past the two minutes that hold back the first interstitial, so a refusal below can
        // come only from the condition under test.
        run.Advance(130);
        service->isFromCloseAllWindows = c.closeAll;
        service->isFromTutorial = c.tutorial;
        service->SetIsFulfilled();
        service->CheckAndShowInterstitialAd(InterstitialAdSource::Quest);
        EXPECT_EQ(local->interstitialsShown.size(), c.shows ? 1u : 0u) << c.name;
        // Holds for the shown rows as well: a shown ad uses up the arming, and a hard block clears
        // it.
        EXPECT_FALSE(service->isFulfilled) << c.name;
        EXPECT_FALSE(service->isFromTutorial) << c.name << ": only one call is suppressed";
        platform::Ads::Install(nullptr);
        platform::Reachability::Script(std::nullopt);
    }
}

TEST_F(InterstitialGateTest, TheFirstOneWaitsTwoMinutesAndKeepsItsArming) {
    // Leaves the clock at 2.6 seconds, far short of the two-minute wait.
    Remote();
    ads->SetIsFulfilled();
    ads->CheckAndShowInterstitialAd(InterstitialAdSource::DiamondShop);
    EXPECT_TRUE(sdk->interstitialsShown.empty());
    EXPECT_TRUE(ads->isFulfilled) << "kept for a later call";
    // Now at 122.6 seconds. `SetIsFulfilled` is not called again, so the ad below can show only if
    // the earlier arming was kept.
    world.Advance(120);
    ads->CheckAndShowInterstitialAd(InterstitialAdSource::DiamondShop);
    EXPECT_EQ(sdk->interstitialsShown.size(), 1u) << "shown on the earlier arming";
    // One shown ad logs two events, a total and one named after the place that asked.
    EXPECT_EQ(Count("INT_AD_TOTAL"), 1);
    EXPECT_EQ(Count("INT_AD_DiamondShop"), 1);
}

TEST_F(InterstitialGateTest, APassWithNoAdReadyUsesTheArmingAndEndsTheFirstPeriod) {
    world.Advance(125);
    // The time limits are already met at this point, so the missing ad is the one thing that stops
    // the call.
    sdk->fill = false;
    ads->SetIsFulfilled();
    ads->CheckAndShowInterstitialAd(InterstitialAdSource::Quest);
    EXPECT_FALSE(ads->isFulfilled);
    // False means that the first period is over, here even though no ad reached the screen.
    EXPECT_FALSE(ads->isFirstAdShowed);
    EXPECT_EQ(Count("INT_AD_TOTAL"), 0);
    sdk->fill = true;
    world.Advance(5);
    // Asks without arming again, with an ad available once more.
    ads->CheckAndShowInterstitialAd(InterstitialAdSource::Quest);
    EXPECT_TRUE(sdk->interstitialsShown.empty()) << "no arming left";
}

TEST_F(InterstitialGateTest, LaterOnesKeepTheirPeriodAndTwoMinutesFromAReward) {
    world.Advance(125);
    ASSERT_TRUE(Shows());
    // Measured from the end of the shown ad, the next check comes after about 200 seconds and the
    // one after it at about 245, on either side of the 240-second period.
    world.Advance(200);
    EXPECT_FALSE(Shows()) << "within 240 s of the last one";
    world.Advance(45);
    EXPECT_TRUE(Shows());
    // Puts the 240-second period well behind, so the refusal after the video can come only from
    // the reward.
    world.Advance(250);
    ads->ShowRewardBasedAd(nullptr);
    world.Advance(sdk->breakSeconds + 2);
    EXPECT_FALSE(Shows()) << "within 120 s of a reward";
    world.Advance(120);
    EXPECT_TRUE(Shows());
}

TEST_F(InterstitialGateTest, ShownInterstitialsCountTowardTheAchievementOnlyWhenPaid) {
    world.Advance(125);
    platform::Reachability::Script(NetworkReachability::NotReachable);
    world.Advance(10);
    EXPECT_FALSE(Shows()) << "offline: nothing loaded";
    // The default of 0 makes an absent key and a stored zero look the same; either means nothing
    // was counted.
    EXPECT_EQ(UplayerPrefs::GetInt(ToString(ENUM_prefsKeys::TotalVideoAdsWatched), 0), 0);
}

// ---- banners and impressions ----

TEST_F(AppLovinAdsTest, TheLayoutFallsBackWithoutABanner) {
    // No banner has been requested, so the answer is the fallback: 393 wide and 50 high, placed at
    // the origin.
    const platform::AdRect none = ads->GetMainBannerLayout();
    EXPECT_EQ(none, (platform::AdRect{0, 0, 393, 50}));
}

TEST_F(AppLovinAdsTest, MainPageBannerNeedsTheRemoteSwitchAndNoRemoval) {
    struct Case {
        const char* name;
        std::string mainBanner;
        int bannerUser;
        int temporary;
        bool shows;
    };
    // In both removal keys -1 means no removal. A 0 in `BannerUser` marks banners bought off, and
    // a 1 in `BannerUserTemporary` marks the one-day removal. The switch is read without regard to
    // case, and "-1" counts as off.
    for (const Case& c : std::vector<Case>{{"switch on", "True", -1, -1, true},
                                           {"lower case", "true", -1, -1, true},
                                           {"switch unset", "-1", -1, -1, false},
                                           {"switch off", "False", -1, -1, false},
                                           {"bought off", "True", 0, -1, false},
                                           {"removed for a day", "True", -1, 1, false}}) {
        UplayerPrefs::SetString(ToString(ENUM_prefsKeys::MainBanner), c.mainBanner);
        UplayerPrefs::SetInt(ToString(ENUM_prefsKeys::BannerUser), c.bannerUser);
        UplayerPrefs::SetInt(ToString(ENUM_prefsKeys::BannerUserTemporary), c.temporary);
        // All cases share one service and platform, so the list is emptied to hold only this
        // case's banner.
        sdk->bannersShown.clear();
        ads->StartCoroutine(ads->RequestMainPageBanner());
        world.Advance(0.5);
        EXPECT_EQ(sdk->bannersShown,
                  c.shows ? std::vector<std::string>{ServicesSettings::Current().bannerAdUnitIdMainPage}
                          : std::vector<std::string>{})
            << c.name;
        const platform::AdRect layout = ads->GetMainBannerLayout();
        // The fallback layout has a width but sits at y = 0, so it is the test of `y` that tells a
        // banner at the bottom from none.
        EXPECT_EQ(layout.width > 0 && layout.y > 0, c.shows) << c.name << ": laid out at the bottom";
        // Removes this case's banner, so the next case doesn't read its layout.
        ads->DestroyMainPageBanner();
    }
}

TEST_F(AppLovinAdsTest, HidingAllBannersLeavesTheQuizBannerAndItsRequest) {
    UplayerPrefs::SetString(ToString(ENUM_prefsKeys::MainBanner), "True");
    const ServicesSettings& units = ServicesSettings::Current();
    // The switch for the main page is on, but only the quiz page's banner is requested.
    ads->StartCoroutine(ads->RequestDuriRarPageBanner());
    world.Advance(0.5);
    ads->DestroyAllBanners();
    world.Advance(0.5);
    const auto visible = sdk->VisibleBanners();
    ASSERT_EQ(visible.size(), 1u);
    EXPECT_EQ(visible[0].first, units.bannerAdUnitIdDuriRarMainPage);
    // Hiding all banners leaves this flag raised as well.
    EXPECT_TRUE(ads->showBannerMainPage);
    // The quiz banner goes away through its own call, which the one for all banners doesn't make.
    ads->DestroyDuriRarPageBanner();
    EXPECT_TRUE(sdk->VisibleBanners().empty());
}

TEST_F(AppLovinAdsTest, AnImpressionIsReportedEvenBeforeAnalyticsIsReady) {
    // Lowered after the set-up raised it, so the wrapper drops its events from here on. An
    // impression found below must have gone to the platform by another way.
    CrashlyticsInit::isAvailable = false;
    ads->ShowRewardBasedAd(nullptr);
    world.Advance(0.2);
    std::vector<nlohmann::json> impressions;
    for (const auto& e : analytics->Of("analytics"))
        if (e.name == "ad_impression") impressions.push_back(e.parameters);
    ASSERT_EQ(impressions.size(), 1u);
    EXPECT_EQ(impressions[0]["ad_platform"], "AppLovin");
    EXPECT_EQ(impressions[0]["ad_format"], "REWARDED");
    EXPECT_EQ(impressions[0]["ad_unit_name"], ads->adUnitId1);
    EXPECT_DOUBLE_EQ(impressions[0]["value"].get<double>(), sdk->revenue[platform::Ads::Format::Rewarded]);
    EXPECT_EQ(impressions[0]["currency"], "USD");
    EXPECT_EQ(Count("Get_Reward"), 0) << "the wrapper's events wait for readiness";
    // The video is counted as watched a fifth of a second after the request, so the count doesn't
    // wait for the delayed answer to a caller.
    EXPECT_EQ(UplayerPrefs::GetInt(ToString(ENUM_prefsKeys::TotalVideoAdsWatched), 0), 1);
    const auto social = analytics->Of("social");
    // Stops the test on an empty list, because `back()` below needs at least one element.
    ASSERT_FALSE(social.empty());
    EXPECT_EQ(social.back().name, "AdImpression");
}

}  // namespace
