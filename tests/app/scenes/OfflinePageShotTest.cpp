#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/frontend/DrawList.h"
#include "app/frontend/SceneDrawer.h"
#include "app/frontend/Screenshot.h"
#include "app/frontend/SdlSession.h"
#include "app/scenes/GameSprites.h"
#include "app/scenes/OfflinePageBuilder.h"
#include "app/scenes/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "services/AppLovinAds.h"
#include "session/OfflineEarningManager.h"
#include "session/TycoonBoosterManager.h"
#include "support/TestWorld.h"
#include "ui/GameHudManager.h"

namespace {

// The page as drawn on a 540 x 960 screen, two canvas units a pixel.
class OfflinePageShot : public testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        session.emplace(0);
        engine::Screen::SetResolution(540, 960);
        GameSprites::RegisterAll();
    }

    // The page built on its canvas and shown with an absence's prize.
    OfflineEarningManager* ShowPage() {
        world.Object("Hud")->AddComponent<GameHudManager>();
        world.Object("Tycoon")->AddComponent<TycoonBoosterManager>()->offlineEarningCurrentLevel = 10;
        BuildOfflineEarningPage(uikit::Canvas("Canvas", 0)->gameObject());
        OfflineEarningManager* page = GameHudManager::ins->offlineEarningManager.get();
        if (!page) return nullptr;
        page->gameObject().SetActive(true);
        page->SetOfflineErarningPrize(82080, 1, 7200);
        world.Frames(1);
        return page;
    }

    // The screen drawn and saved at `path`, read back as RGBA rows.
    frontend::SurfacePtr Shot(const std::string& path) {
        frontend::DrawList list;
        frontend::SceneDrawer::Draw(list);
        std::string error;
        EXPECT_TRUE(frontend::Screenshot::SaveList(list, 540, 960, path, &error)) << error;
        frontend::SurfacePtr picture(IMG_Load(path.c_str()), SDL_FreeSurface);
        if (!picture) return {nullptr, SDL_FreeSurface};
        return {SDL_ConvertSurfaceFormat(picture.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface};
    }

    test::TestWorld world;
    test::TempDir dir;
    std::optional<frontend::SdlSession> session;
};

// Set HANGAR_PAGE_SHOT to a path to keep the picture.
TEST_F(OfflinePageShot, ThePageDrawsItsPrizeAndVideoButtonOverTheShade) {
    // An ads service with its first video loaded, so the page's video button is live.
    world.Object("AppLovinAds")->AddComponent<AppLovinAds>();
    world.Frames(4);
    ASSERT_NE(ShowPage(), nullptr);
    const char* keep = std::getenv("HANGAR_PAGE_SHOT");
    const frontend::SurfacePtr rgba = Shot(keep ? keep : (dir.path() / "page.png").string());
    ASSERT_TRUE(rgba) << IMG_GetError();
    // Top-left origin here. The panel's top is 340 pixels above the centre and the video button
    // 350 below that, 85 tall: a point near its left edge.
    auto at = [&](int x, int y) {
        const auto* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    const auto video = at(115, 480 - 340 + 350 + 40);
    EXPECT_NEAR(video[0], 77, 3);
    EXPECT_NEAR(video[1], 191, 3);
    EXPECT_NEAR(video[2], 77, 3);
    // The panel is lighter than the shade beside it.
    EXPECT_GT(at(100, 480)[2], at(5, 480)[2] + 20);
}

// Without a video the button is dimmed and says it is loading: its "CLAIM" must not show
// through the loading line. The page drawn with and without the word must be the same.
TEST_F(OfflinePageShot, WithoutAVideoTheClaimWordIsHiddenUnderTheLoadingLine) {
    OfflineEarningManager* page = ShowPage();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->adsCheck->activeInHierarchy());
    auto pixels = [&](const std::string& name) {
        const frontend::SurfacePtr rgba = Shot((dir.path() / name).string());
        if (!rgba) return std::vector<Uint8>();
        const auto* p = static_cast<const Uint8*>(rgba->pixels);
        return std::vector<Uint8>(p, p + rgba->h * rgba->pitch);
    };
    const std::vector<Uint8> withWord = pixels("with.png");
    ASSERT_FALSE(withWord.empty());
    engine::GameObject* claim = page->adsButton->gameObject().FindChild("Claim");
    ASSERT_NE(claim, nullptr);
    claim->GetComponent<engine::Text>()->text = "";
    world.Frames(1);
    EXPECT_TRUE(withWord == pixels("without.png"));
}

}  // namespace
