/*
 * Builds the top bar and the windows in a test world and drives them as a player would, with
 * simulated clicks and a queued back key. The results are read from the static ins pointers of the
 * managers and from the active flags of the windows. The fixture does the whole build between
 * BeginBuild and EndBuild, while the reuse test builds its own world with some managers made
 * beforehand. Objects are found by path, so the names the builders give are part of what is
 * checked.
 */
#include <gtest/gtest.h>

#include "app/scenes/TopBarBuilder.h"
#include "app/scenes/UiKit.h"
#include "app/scenes/WindowsBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "foundations/UplayerPrefs.h"
#include "session/CoinManager.h"
#include "session/SpeedBoosterManager.h"
#include "support/TestWorld.h"
#include "ui/CongratulatonManeger.h"
#include "ui/EventHandleManager.h"
#include "ui/HudEvenetHandler.h"
#include "ui/SoundManager.h"

namespace {

class WindowsBuilderTest : public ::testing::Test {
  protected:
    test::TestWorld world;
    engine::GameObject* canvas = nullptr;

    void SetUp() override {
        engine::Screen::SetResolution(1080, 1920);
        world.runtime().BeginBuild();
        world.Object("Prefs")->AddComponent<UplayerPrefs>();
        world.Object("EventSystem")->AddComponent<engine::EventSystem>();
        world.Object("Coins")->AddComponent<CoinManager>();
        canvas = &uikit::Canvas("Canvas", 0)->gameObject();
        BuildTopBar(*canvas);
        BuildWindows(*canvas);
        world.runtime().EndBuild();
        world.Advance(3.5);  // the start-up blocker hides itself
    }

    static engine::ClickResult Tap(const char* path) {
        return engine::EventSystem::SimulateClick(engine::GameObject::Find(path));
    }
};

TEST_F(WindowsBuilderTest, BuildsOneOfEachAndStartsWithNoPageUp) {
    ASSERT_NE(HudEvenetHandler::ins, nullptr);
    ASSERT_NE(CongratulatonManeger::ins, nullptr);
    ASSERT_NE(SoundManager::ins, nullptr);
    ASSERT_NE(SpeedBoosterManager::ins, nullptr);
    EXPECT_TRUE(HudEvenetHandler::ins->IsUiDeactive());
    EXPECT_TRUE(EventHandleManager::ins->activeMouse);
    EXPECT_FALSE(CongratulatonManeger::ins->PageUp());
}

TEST_F(WindowsBuilderTest, BoosterButtonOpensTheSpeedWindowAndItsCloseButtonClosesIt) {
    HudEvenetHandler* hub = HudEvenetHandler::ins;
    EXPECT_EQ(Tap("Canvas/SpeedBoosterButton"), engine::ClickResult::Clicked);
    EXPECT_TRUE(hub->speedXTwoWindow->activeSelf());
    // The flag is off while the window is up and has to come on again when it closes.
    EXPECT_FALSE(EventHandleManager::ins->activeMouse);
    EXPECT_EQ(Tap("SpeedXTwoWindow/Box/Close"), engine::ClickResult::Clicked);
    EXPECT_FALSE(hub->speedXTwoWindow->activeSelf());
    EXPECT_TRUE(EventHandleManager::ins->activeMouse);
}

// Shared edges count as inside, so a title exactly as wide as its strip passes.
bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

// Touching edges do not count: spans 0 to 10 and 10 to 20 fail at 10 < 10, so a button flush
// against the strip is accepted.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

engine::Rect ScreenRect(const char* path) {
    return engine::RectTransform::Require(*engine::GameObject::Find(path)).screenRect();
}

// Short screens move the speed page's title and close control; on every screen the title stays
// on its strip and the close control beside it. The tall screen goes first: it keeps the
// positions the page was built with.
TEST_F(WindowsBuilderTest, TheSpeedPageTitleStaysOnItsStripOnEveryScreen) {
    struct ScreenCase {
        int width, height;
    };
    for (const ScreenCase screen : {ScreenCase{1080, 2340}, ScreenCase{1080, 1920}, ScreenCase{1536, 2048}}) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
        // The world is kept across the sizes, so positions set for one screen are carried into the
        // next one's opening.
        engine::Screen::SetResolution(screen.width, screen.height);
        ASSERT_EQ(Tap("Canvas/SpeedBoosterButton"), engine::ClickResult::Clicked);
        // No frame runs here, so the canvases are laid out by hand before their rectangles are
        // read.
        engine::Canvas::UpdateAll();
        const engine::Rect strip = ScreenRect("SpeedXTwoWindow/Box/SpeedTitle/TitleBar");
        EXPECT_TRUE(Inside(ScreenRect("SpeedXTwoWindow/Box/SpeedTitle/Title"), strip));
        EXPECT_FALSE(Overlap(ScreenRect("SpeedXTwoWindow/Box/Close"), strip));
        EXPECT_EQ(Tap("SpeedXTwoWindow/Box/Close"), engine::ClickResult::Clicked);
    }
}

TEST_F(WindowsBuilderTest, BackKeyOpensTheExitWindowAndItsStayButtonClosesIt) {
    engine::Input::QueueBackKey();
    // The key press is queued and takes effect in the next frame, unlike a click, which acts at
    // once.
    world.Frames(1);
    EXPECT_TRUE(HudEvenetHandler::ins->exitWindow->activeSelf());
    EXPECT_EQ(Tap("ExitWindow/Box/Stay"), engine::ClickResult::Clicked);
    EXPECT_FALSE(HudEvenetHandler::ins->exitWindow->activeSelf());
}

TEST_F(WindowsBuilderTest, CongratulationPageConfirmButtonGrants) {
    // The count is static and outlives a world, so it is zeroed for the grant to give exactly 0 +
    // 100.
    CoinManager::quantity = 0;
    CongratulatonManeger::ins->SetQuestCongratuatonEvent(ENUM_questPrizeType::coin, 100);
    EXPECT_EQ(Tap("CongratulationPage/ConfirmButton"), engine::ClickResult::Clicked);
    EXPECT_DOUBLE_EQ(CoinManager::quantity, 100);
    EXPECT_FALSE(CongratulatonManeger::ins->PageUp());
}

TEST(WindowsBuilderReuseTest, TakesTheInstancesOtherBuildersMadeInsteadOfDuplicatingThem) {
    test::TestWorld world;
    world.runtime().BeginBuild();
    auto* hub = world.Object("Managers")->AddComponent<HudEvenetHandler>();
    auto* sound = world.Object("Sound")->AddComponent<SoundManager>();
    auto* booster = world.Object("Booster")->AddComponent<SpeedBoosterManager>();
    engine::GameObject* canvas = &uikit::Canvas("Canvas", 0)->gameObject();
    engine::GameObject* shop = world.Object("ShopWindow", canvas);
    // Runs after the managers and the shop window exist, which is the order needed for them to be
    // found and taken over.
    BuildWindows(*canvas);
    world.runtime().EndBuild();
    world.Frames(1);
    EXPECT_EQ(HudEvenetHandler::ins, hub);
    EXPECT_EQ(SoundManager::ins, sound);
    EXPECT_EQ(SpeedBoosterManager::ins, booster);
    EXPECT_EQ(engine::GameObject::FindObjectsOfType<HudEvenetHandler>(true).size(), 1u);
    EXPECT_EQ(hub->shopWindow.get(), shop);
    // The window made directly under the canvas has to end up under the object the hub holds as
    // comlateParent.
    EXPECT_EQ(shop->parent(), hub->comlateParent.get());
    // Adopted managers must still come out wired, here with two music entries and a set
    // speedBoosterGuiManager.
    EXPECT_EQ(sound->backgroundMusicArray.size(), 2u);
    EXPECT_TRUE(booster->speedBoosterGuiManager);
}

}  // namespace
