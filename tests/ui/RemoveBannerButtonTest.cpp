/*
 * Checks the button and popup that remove banner ads, either by a purchase or for a while by
 * watching a video. The hub makes the decisions, a scripted ad service answers at once and records
 * which banners were hidden, and saved flags show what was stored. The test clock is moved by
 * hours to cross the end of the day's window, and the hub is called again after each move because
 * that call re-evaluates the button.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/scenes/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/RectTransform.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/UplayerPrefs.h"
#include "services/AppLovinAds.h"
#include "services/BannerManager.h"
#include "services/FirebaseAnalytics.h"
#include "support/ConnectedStore.h"
#include "support/TestWorld.h"
#include "ui/HudEvenetHandler.h"

namespace {

// The clock is advanced in seconds.
constexpr double kHour = 3600;

// Rewarded ads answer as scripted; banner hides are noted.
class VideoAds : public AppLovinAds {
  public:
    bool answer = true;
    std::vector<std::string> hidden;
    // The callback runs before this returns, so a test can check the result of a video on the next
    // line.
    void ShowRewardBasedAd(std::function<void(bool)> callback) override { callback(answer); }
    void DestroyAllBanners() override {
        hidden.push_back("all");
        // The base version still runs after the note, so its own effects are kept; the main page
        // override below only records.
        AppLovinAds::DestroyAllBanners();
    }
    void DestroyMainPageBanner() override { hidden.push_back("main page"); }
};

int Flag(ENUM_prefsKeys key) {
    // The default of -1 tells a key that was never written from one stored as 0.
    return UplayerPrefs::GetInt(ToString(key), -1);
}

class RemoveBannerButtonTest : public ::testing::Test {
  protected:
    test::TestWorld world;
    VideoAds* ads = nullptr;
    HudEvenetHandler* hub = nullptr;
    engine::RectTransform* button = nullptr;

    void SetUp() override {
        engine::Screen::SetResolution(1080, 1920);
        world.Object("Prefs")->AddComponent<UplayerPrefs>();
        ads = world.Object("Ads")->AddComponent<VideoAds>();
        world.Object("Banners")->AddComponent<IAP::BannerManager>();
        hub = world.Object("Hub")->AddComponent<HudEvenetHandler>();
        engine::GameObject* canvas = &uikit::Canvas("BannerRemoverCanvas", 960)->gameObject();
        button = uikit::Rect(canvas, "RemoveBannerAdButton", uikit::kBottomLeft, {0, 68}, {230, 100});
        // With the pivot in the middle, anchoredPosition is the centre of the button, which the
        // position checks below rely on.
        button->SetPivot({0.5f, 0.5f});
        // Hidden before the hub's first frame, so a visible button later means the hub has shown
        // it.
        button->gameObject().SetActive(false);
        hub->RemoveBannerAdButton = &button->gameObject();
        hub->HideBannerAdPopUp = world.Object("Popup");
        // The hub's start opens the day's window without showing the button.
        world.Frames(1);
    }

    bool ButtonShown() const { return button->gameObject().activeSelf(); }
};

// The popup's buy button goes through the purchase manager's 30-diamond entry point: its event,
// then the store's sheet for the smallest pack.
TEST_F(RemoveBannerButtonTest, TheBuyButtonSellsTheSmallestPackThroughItsEntryPoint) {
    test::ConnectedStore shop(world);
    // The log is static, so it is emptied after the store is set up; an earlier event could
    // otherwise satisfy the search below.
    FirebaseAnalytics::loggedEvents.clear();
    hub->RemoveBannerForEver();
    EXPECT_EQ(shop.SheetProduct(), "coinpack_01");
    const auto& events = FirebaseAnalytics::loggedEvents;
    EXPECT_TRUE(std::any_of(events.begin(), events.end(), [](const FirebaseAnalytics::LoggedEvent& e) {
        return e.name == "Click_30Diamond_Button";
    }));
}

// The window starts at the hub's start; a video taken 23 h into it removes banners until the
// first call after the window is a day old, one hour later.
TEST_F(RemoveBannerButtonTest, AVideoRemovalTakenLateInTheWindowEndsWithIt) {
    EXPECT_FALSE(ButtonShown()) << "the start never shows the button";
    EXPECT_EQ(Flag(ENUM_prefsKeys::RemoveBannerAdButtonFlag), 0);

    world.clock().Advance(23 * kHour);
    hub->EnableTheRemoveBannerButton(true);
    ASSERT_TRUE(ButtonShown());
    // Half of the 230 width is 115, so a centre at 965 puts the right edge at 1080, the screen
    // width.
    EXPECT_NEAR(button->anchoredPosition().x, 1080 - 115, 0.5) << "its right edge on the banner's";
    EXPECT_NEAR(button->anchoredPosition().y, 69, 0.01);

    hub->OpenBannerRemover();
    ASSERT_TRUE(hub->HideBannerAdPopUp->activeSelf());
    hub->RemoveBannerAdByWatchVideo();
    EXPECT_FALSE(hub->HideBannerAdPopUp->activeSelf());
    EXPECT_EQ(Flag(ENUM_prefsKeys::BannerUserTemporary), 1);
    EXPECT_EQ(Flag(ENUM_prefsKeys::RemoveBannerAdButtonFlag), 1);
    // The order counts as well: all banners first, then the main page's.
    EXPECT_EQ(ads->hidden, (std::vector<std::string>{"all", "main page"}));
    EXPECT_FALSE(ButtonShown()) << "the hide of every banner takes the button with it";
    EXPECT_TRUE(AppLovinAds::TempHideBannerFor24Hours());

    // This makes 23.9 hours since the start, and the last step makes 24. The removal is measured
    // from the window's start, not from the video, so it lasts one hour here.
    world.clock().Advance(0.9 * kHour);
    hub->EnableTheRemoveBannerButton(true);
    EXPECT_FALSE(ButtonShown());
    EXPECT_EQ(Flag(ENUM_prefsKeys::BannerUserTemporary), 1) << "still inside the window";

    world.clock().Advance(0.1 * kHour);
    hub->EnableTheRemoveBannerButton(true);
    EXPECT_TRUE(ButtonShown());
    EXPECT_EQ(Flag(ENUM_prefsKeys::BannerUserTemporary), 0) << "the window is a day old: banners are back";
    EXPECT_EQ(Flag(ENUM_prefsKeys::RemoveBannerAdButtonFlag), 0);
}

TEST_F(RemoveBannerButtonTest, AVideoWithoutNetworkLeavesTheBannersAsTheyWere) {
    ads->answer = false;
    hub->OpenBannerRemover();
    hub->RemoveBannerAdByWatchVideo();
    EXPECT_TRUE(hub->HideBannerAdPopUp->activeSelf());
    // A failed video must leave the stored 0 as it is, keep the popup open and hide nothing.
    EXPECT_EQ(Flag(ENUM_prefsKeys::BannerUserTemporary), 0);
    EXPECT_TRUE(ads->hidden.empty());
}

}  // namespace
