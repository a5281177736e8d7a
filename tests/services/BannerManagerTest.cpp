#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/scenes/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/Camera.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/UplayerPrefs.h"
#include "services/AppLovinAds.h"
#include "services/BannerManager.h"
#include "support/TestWorld.h"
#include "ui/TutorialManager.h"

namespace {

// The ads service noting which banners it is asked for and to hide.
class RecordingAds : public AppLovinAds {
  public:
    std::vector<std::string> calls;
    engine::Routine RequestMainBanner() override {
        calls.push_back("hud banner");
        co_return;
    }
    engine::Routine RequestMainPageBanner() override {
        calls.push_back("main-page banner");
        co_return;
    }
    void DestroyAllBanners() override { calls.push_back("hide all"); }
    void DestroyMainPageBanner() override { calls.push_back("hide main page"); }
};

void SetInt(ENUM_prefsKeys key, int value) {
    UplayerPrefs::SetInt(ToString(key), value);
}

// The seeded banner keys (main page 0, sub page 1, user 1), a canvas with the window layer and
// one bottom button, and the camera.
class BannerManagerTest : public ::testing::Test {
  protected:
    test::TestWorld world;
    RecordingAds* ads = nullptr;
    TutorialManager* tutorial = nullptr;
    IAP::BannerManager* banners = nullptr;
    engine::RectTransform* pages = nullptr;
    engine::RectTransform* buy = nullptr;
    engine::Camera* camera = nullptr;

    void SetUp() override {
        engine::Screen::SetResolution(1080, 1920);
        world.Object("Prefs")->AddComponent<UplayerPrefs>();
        SetInt(ENUM_prefsKeys::BannerMain, 0);
        SetInt(ENUM_prefsKeys::BannerSub, 1);
        SetInt(ENUM_prefsKeys::BannerUser, 1);
        ads = world.Object("Ads")->AddComponent<RecordingAds>();
        tutorial = world.Object("Tutorial")->AddComponent<TutorialManager>();
        tutorial->currentTutorialId = 13;
        engine::GameObject* eye = world.Object("Main Camera");
        eye->SetTag("MainCamera");
        camera = eye->AddComponent<engine::Camera>();
        camera->orthographicSize = 5.8f;
        engine::GameObject* canvas = &uikit::Canvas("Canvas", 0)->gameObject();
        engine::RectTransform* top = uikit::Rect(canvas, "TopBar", uikit::kTop, {0, 0}, {1080, 230});
        pages = uikit::Fill(canvas, "FullPages");
        buy = uikit::Rect(canvas, "Buy", uikit::kBottom, {0, 40}, {400, 150});
        banners = world.Object("Banners")->AddComponent<IAP::BannerManager>();
        banners->layoutRect = &pages->gameObject();
        banners->buttomButtons.emplace_back(&buy->gameObject());
        banners->statisticTextParent = &top->gameObject();
        world.Frames(2);
        ads->calls.clear();
    }

    // The world point at the screen's bottom edge and at the top bar's lower edge.
    float WorldAtScreenY(float y) const { return camera->ScreenToWorldPoint({540, y, 0}).y; }
};

TEST_F(BannerManagerTest, BeforeStepThirteenAWindowGetsOnlyTheMainPageBanner) {
    tutorial->currentTutorialId = 12;
    banners->CheckForBanner(true, false);
    world.Frames(1);
    EXPECT_EQ(ads->calls, (std::vector<std::string>{"hide all", "main-page banner"}));
    EXPECT_FALSE(banners->laidOutWithBanner);
    EXPECT_EQ(buy->anchoredPosition().y, 40);
}

// The seeded keys: the main page asks for its own banner and keeps its layout; a window asks
// for the HUD banner and the playfield and the bottom buttons make room for it.
TEST_F(BannerManagerTest, TheMainPageAndAWindowAskForTheirOwnBanners) {
    const float bottomBefore = WorldAtScreenY(0);
    const float topBefore = WorldAtScreenY(1920 - 230);

    banners->CheckForBanner(false, false);
    EXPECT_EQ(ads->calls, (std::vector<std::string>{"hide all", "main-page banner"}));
    EXPECT_FALSE(banners->laidOutWithBanner);

    ads->calls.clear();
    banners->CheckForBanner(true, false);
    world.Frames(1);
    EXPECT_EQ(ads->calls, (std::vector<std::string>{"hud banner", "hide main page"}));
    ASSERT_TRUE(banners->laidOutWithBanner);
    const float lift = 50.f / 393 * 1080;
    EXPECT_NEAR(banners->bannerLift, lift, 0.01);
    EXPECT_NEAR(buy->anchoredPosition().y, 40 + lift, 0.01);
    EXPECT_NEAR(pages->offsetMin().y, lift, 0.01);
    EXPECT_NEAR(WorldAtScreenY(lift), bottomBefore, 1e-3) << "the playfield ends above the banner";
    EXPECT_NEAR(WorldAtScreenY(1920 - 230), topBefore, 1e-3) << "and keeps its top under the bar";

    banners->CheckForBanner(false, true);
    world.Frames(1);
    EXPECT_FALSE(banners->laidOutWithBanner);
    EXPECT_EQ(buy->anchoredPosition().y, 40);
    EXPECT_EQ(pages->offsetMin().y, 0);
    EXPECT_NEAR(WorldAtScreenY(0), bottomBefore, 1e-3);
}

// During a one-day removal no HUD banner is asked for, but a window still keeps its room.
TEST_F(BannerManagerTest, AOneDayRemovalAsksForNoBannerButKeepsTheRoom) {
    SetInt(ENUM_prefsKeys::BannerUserTemporary, 1);
    banners->CheckForBanner(true, false);
    banners->CheckForBanner(false, false);
    EXPECT_EQ(ads->calls, (std::vector<std::string>{"hide main page", "hide all", "hide main page"}));
    banners->CheckForBanner(true, false);
    world.Frames(1);
    EXPECT_TRUE(banners->laidOutWithBanner);
}

// After a purchase the user has no banners: both are hidden at once and no window asks again.
TEST_F(BannerManagerTest, APurchaseHidesBothBannersForGood) {
    SetInt(ENUM_prefsKeys::BannerUser, 0);
    banners->DestroyBannerAfterPurchase();
    EXPECT_EQ(ads->calls, (std::vector<std::string>{"hide all", "hide main page"}));
    EXPECT_FALSE(banners->GetBannerOfUser());
    ads->calls.clear();
    banners->CheckForBanner(true, false);
    EXPECT_EQ(ads->calls, (std::vector<std::string>{"hide all", "main-page banner"}))
        << "the main-page request stops at its own user test";
    world.Frames(1);
    EXPECT_FALSE(banners->laidOutWithBanner);
}

}  // namespace
