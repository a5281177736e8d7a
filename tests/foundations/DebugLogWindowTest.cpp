/*
 * Checks a hidden debug log window: how taps open it, how log lines reach its two panes, and how
 * its single instance lives and dies. Lines enter through DebugLogger, whose two events the window
 * listens to while enabled, and each pane keeps both a list of lines and one joined text. The
 * fixture builds a window with a panel and scroll objects. The last test builds its own, with
 * buttons and a text view instead.
 */
#include "foundations/DebugLogWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>

#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundations/DebugLogger.h"
#include "support/TestWorld.h"
#include "support/ZoneScope.h"

namespace {

class DebugLogWindowTest : public ::testing::Test {
  protected:
    DebugLogWindowTest() {
        // The window's references are filled in between BeginBuild and EndBuild, after the
        // component is added. Keep every assignment inside this pair, so that the window has them
        // when its first frame runs.
        world.runtime().BeginBuild();
        engine::GameObject* root = world.Object("DebugLog");
        window = root->AddComponent<DebugLogWindow>();
        window->panel = world.Object("Panel", root);
        window->scrollRect = world.Object("Scroll", window->panel.get());
        window->scrollRect2 = world.Object("Scroll2", window->panel.get());
        world.runtime().EndBuild();
        world.Frames(1);
    }

    // No time passes between these taps, so they all fall between the same two clearings.
    void Taps(int n) {
        for (int i = 0; i < n; ++i) window->Toggle();
    }

    // The fixed start time makes the stamps in the log lines predictable.
    test::TestWorld world{"2026-01-15T14:03:27Z"};
    DebugLogWindow* window = nullptr;
};

TEST_F(DebugLogWindowTest, StartsHidden) {
    EXPECT_EQ(DebugLogWindow::instance, window);
    EXPECT_FALSE(window->panelShown);
    EXPECT_FALSE(window->panel->activeSelf());
    EXPECT_FALSE(window->scrollRect->activeSelf());
    EXPECT_FALSE(window->scrollRect2->activeSelf());
}

TEST_F(DebugLogWindowTest, TenTapsBetweenTwoClearingsTogglesThePanel) {
    // The counter is cleared 5 s after creation and every 5 s after that.
    Taps(9);
    // Crosses the first clearing, so the nine taps are forgotten and the next one counts as the
    // first.
    world.Advance(5);
    Taps(1);
    EXPECT_FALSE(window->panelShown) << "nine taps, a clearing, one tap";

    // Drops that single tap too, so the next ten start from zero.
    world.Advance(5);
    Taps(9);
    EXPECT_FALSE(window->panelShown);
    Taps(1);
    EXPECT_TRUE(window->panelShown);
    EXPECT_TRUE(window->panel->activeSelf());
    // The counter starts over after each tenth tap, so ten more taps close the panel without
    // waiting for a clearing.
    Taps(10);
    EXPECT_FALSE(window->panelShown) << "twenty taps within one window";
    EXPECT_FALSE(window->panel->activeSelf());

    world.Advance(5);
    Taps(5);
    // Only 3 of the 5 seconds pass, so the first five taps still count.
    world.Advance(3);
    Taps(5);
    EXPECT_TRUE(window->panelShown) << "ten taps spread over 3 s between clearings";
}

TEST_F(DebugLogWindowTest, TheAdDebuggerOpensOnEveryTenthTapWhateverTheTime) {
    int enabled = 0;
    // The hook is static and this lambda refers to a local counter, so it has to be replaced
    // before the test returns.
    DebugLogWindow::enableApplovinDebuger = [&] { ++enabled; };
    engine::LogCapture log;
    for (int i = 0; i < 5; ++i) window->ToggleApplovinDebuger();
    // Longer than two clearing periods of the panel's counter. The five taps must survive it, so
    // that 5 + 4 + 1 makes ten.
    world.Advance(12);
    for (int i = 0; i < 4; ++i) window->ToggleApplovinDebuger();
    EXPECT_EQ(enabled, 0);
    window->ToggleApplovinDebuger();
    EXPECT_EQ(enabled, 1);
    EXPECT_EQ(window->clickedApplovinDebug, 0);
    // Written to the engine log directly, with development logging off.
    EXPECT_TRUE(log.Contains("Enable Applovin Debuger"));
    for (int i = 0; i < 10; ++i) window->ToggleApplovinDebuger();
    EXPECT_EQ(enabled, 2);

    // With no hook set, the tenth tap must still reset the counter and call nothing.
    DebugLogWindow::enableApplovinDebuger = nullptr;
    for (int i = 0; i < 10; ++i) window->ToggleApplovinDebuger();
    EXPECT_EQ(window->clickedApplovinDebug, 0) << "no ad service yet";
}

TEST_F(DebugLogWindowTest, RewardedReportsGoToPaneOneWithALocalStamp) {
    // In this notation the sign is reversed, so -03:30 means 3 hours 30 minutes ahead of UTC. The
    // start time 14:03:27 becomes 17:33:27 in the stamps.
    test::ZoneScope zone("TST-03:30");
    DebugLogger::LogFull("REWARDED", "revenue 0.02");
    // Interstitial and banner reports both go to the second pane, in the order they arrive.
    DebugLogger::LogFull("INTER", "revenue 0.01");
    DebugLogger::LogFull("BANNER", "revenue 0.001");
    world.Advance(2);
    DebugLogger::LogFull("REWARDED", "revenue 0.03");
    EXPECT_EQ(window->logs, (std::vector<std::string>{"[17:33:27] revenue 0.02", "[17:33:29] revenue 0.03"}));
    // Lines are joined by a line break, with none after the last.
    EXPECT_EQ(window->logText, "[17:33:27] revenue 0.02\n[17:33:29] revenue 0.03");
    EXPECT_EQ(window->logs2,
              (std::vector<std::string>{"[17:33:27] revenue 0.01", "[17:33:27] revenue 0.001"}));
    EXPECT_EQ(window->logText2, "[17:33:27] revenue 0.01\n[17:33:27] revenue 0.001");

    window->ClearLogs();
    EXPECT_TRUE(window->logs.empty());
    EXPECT_TRUE(window->logs2.empty());
    EXPECT_EQ(window->logText, "");
    EXPECT_EQ(window->logText2, "");
}

// The panel itself stays hidden here. That does not matter, because activeSelf reads an object's
// own flag and not its parent's.
TEST_F(DebugLogWindowTest, PanesSwitchAndExcludeEachOther) {
    window->SwitchPane1();
    EXPECT_TRUE(window->scrollRect->activeSelf());
    EXPECT_FALSE(window->scrollRect2->activeSelf());
    window->SwitchPane2();
    EXPECT_TRUE(window->pane2Shown);
    EXPECT_FALSE(window->paneShown);
    EXPECT_TRUE(window->scrollRect2->activeSelf());
    EXPECT_FALSE(window->scrollRect->activeSelf());
    // Switching to the pane that is already shown hides it and does not bring the other one back.
    window->SwitchPane2();
    EXPECT_FALSE(window->scrollRect2->activeSelf());
    EXPECT_FALSE(window->scrollRect->activeSelf());
}

TEST_F(DebugLogWindowTest, ListensOnlyWhileEnabled) {
    // Disabling must remove the listener and enabling must add it exactly once. A second
    // registration would show up as two lines below.
    window->SetEnabled(false);
    DebugLogger::Log("while disabled");
    window->SetEnabled(true);
    DebugLogger::Log("while enabled");
    ASSERT_EQ(window->logs.size(), 1u);
    EXPECT_TRUE(window->logs[0].ends_with("while enabled"));

    // A handler left behind would be called on a destroyed window, so both events must end up
    // empty.
    engine::GameObject::Destroy(&window->gameObject());
    world.Frames(1);
    EXPECT_EQ(DebugLogWindow::instance, nullptr);
    EXPECT_TRUE(DebugLogger::OnLogAdded.empty());
    EXPECT_TRUE(DebugLogger::OnLogAdded2.empty());
}

// Made during a frame, the copy lives until the frame ends.
struct CopyMaker : engine::Component {
    // 99 means that no copy has been made yet, which limits Update to a single copy.
    size_t copyLines = 99;
    void Update() override {
        if (copyLines != 99) return;
        auto* copy = engine::GameObject::Create("Copy")->AddComponent<DebugLogWindow>();
        // Logged while the copy still exists, so a copy that had started listening would have
        // taken the line.
        DebugLogger::Log("once");
        copyLines = copy->logs.size();
    }
};

TEST_F(DebugLogWindowTest, ACopyIsDestroyedAndTakesNoLines) {
    auto* maker = world.Object("Maker")->AddComponent<CopyMaker>();
    world.Frames(1);
    EXPECT_EQ(maker->copyLines, 0u);
    EXPECT_EQ(DebugLogWindow::instance, window);
    EXPECT_EQ(engine::GameObject::Find("Copy"), nullptr);
    // The line reached the first window once, so the copy did not disturb its listener.
    EXPECT_EQ(window->logs.size(), 1u);
}

// The loaded scene is empty, so the window and panel found afterwards must be the ones made before
// the load. Tapping shows that they still work together.
TEST_F(DebugLogWindowTest, SurvivesSceneLoads) {
    engine::SceneManager::Get().Register(1, "Next", [](engine::Scene&) {});
    engine::SceneManager::Get().LoadSceneNow(1);
    world.Frames(1);
    EXPECT_EQ(DebugLogWindow::instance, window);
    Taps(10);
    EXPECT_TRUE(window->panel->activeSelf());
}

}  // namespace

namespace {

// No panel or scroll objects are assigned here, so switching panes has to work with those fields
// unset.
TEST(DebugLogWindowView, ButtonsSwitchPanesAndTextsFollowTheLogs) {
    test::TestWorld world;
    world.runtime().BeginBuild();
    engine::GameObject* root = world.Object("DebugLog");
    auto* window = root->AddComponent<DebugLogWindow>();
    auto* pane1Button = world.Object("Toggle", root)->AddComponent<engine::Button>();
    window->toggle = &pane1Button->gameObject();
    auto* pane2Button = world.Object("Toggle2", root)->AddComponent<engine::Button>();
    window->toggle2 = &pane2Button->gameObject();
    window->logTextView = world.Object("Text", root)->AddComponent<engine::Text>();
    world.runtime().EndBuild();

    // No frame has run yet, so the button handlers must be connected by the time EndBuild returns.
    pane1Button->onClick.Invoke();
    EXPECT_TRUE(window->paneShown);
    pane2Button->onClick.Invoke();
    EXPECT_TRUE(window->pane2Shown);
    EXPECT_FALSE(window->paneShown);
    // AddLog takes the line as it is, stamp included, and the view must show it without waiting
    // for a frame.
    window->AddLog("[10:00:00] first");
    window->AddLog("[10:00:01] second");
    EXPECT_EQ(window->logTextView->text, "[10:00:00] first\n[10:00:01] second");
    window->ClearLogs();
    EXPECT_EQ(window->logTextView->text, "");
}

}  // namespace
