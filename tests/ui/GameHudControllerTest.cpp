/*
 * Checks the top bar of the game screen and the coin counter that counts up to a new balance. The
 * first fixture drives GameHudController directly: timed messages, switching between level bar and
 * coin display, plain texts and the level slider. The second changes the balance through
 * CoinManager::Add, which updates the top text at once, while CoinCounterHandler moves its own
 * text there in steps over the following frames. Time passes only when a test advances the world,
 * so the delays can be checked to within a frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "foundations/LogManager.h"
#include "minigames/rescue/MiniGameManager.h"
#include "progression/UserManager.h"
#include "session/CoinManager.h"
#include "support/RescueBoard.h"
#include "support/TestWorld.h"
#include "support/TopBarView.h"
#include "ui/CoinCounterHandler.h"
#include "ui/GameHudController.h"

namespace {

class GameHudControllerTest : public ::testing::Test {
  protected:
    test::TestWorld world;
    GameHudController* hud = nullptr;
    engine::GameObject* statistic = nullptr;
    engine::GameObject* levelBar = nullptr;
    engine::GameObject* topCoin = nullptr;
    engine::GameObject* strip = nullptr;

    void SetUp() override {
        world.runtime().BeginBuild();
        engine::GameObject* canvas = world.Object("Canvas");
        hud = test::TopBarWithTexts(canvas);
        statistic = world.Object("TopStatistic", canvas);
        levelBar = world.Object("LevelBar", statistic);
        topCoin = world.Object("TopCoin", statistic);
        // The coin display starts hidden while the level bar is visible; the two take turns in the
        // same place.
        topCoin->SetActive(false);
        strip = world.Object("WarningMsg", canvas);
        strip->SetActive(false);
        hud->TopStatistic = statistic;
        hud->levelBar = levelBar;
        hud->topCoin = topCoin;
        hud->warningMsg = strip;
        world.runtime().EndBuild();
    }
};

// The message started at 0 s is still up at 1.95 s and gone at 2.05 s. The second message arrives
// at 1.0 s and is neither queued nor allowed to restart the time, otherwise the strip would still
// be visible at the end.
TEST_F(GameHudControllerTest, MessageShowsTwoSecondsAndDropsOthersMeanwhile) {
    hud->ShowMsg("Unlocks at lvl 10");
    EXPECT_TRUE(strip->activeSelf());
    EXPECT_EQ(hud->messageText->text, "Unlocks at lvl 10");
    world.Advance(1.0);
    hud->ShowMsg("Please check your connection!");
    EXPECT_EQ(hud->messageText->text, "Unlocks at lvl 10");
    world.Advance(0.95);
    EXPECT_TRUE(strip->activeSelf());
    world.Advance(0.1);
    EXPECT_FALSE(strip->activeSelf());
    EXPECT_EQ(hud->messageText->text, "Unlocks at lvl 10");  // the dropped one never shows

    hud->ShowMsg("No More Empty Raceline!");
    EXPECT_TRUE(strip->activeSelf());
    EXPECT_EQ(hud->messageText->text, "No More Empty Raceline!");
}

TEST_F(GameHudControllerTest, TopBarModes) {
    enum Mode { coinInstead, levelBarInstead, hide, show };
    struct Step {
        Mode mode;
        bool statistic, coin, bar;
    };
    // The steps run in order on the same bar, so each starts from what the previous one left.
    // Hiding switches off only the parent, and activeSelf reports an object's own flag, so the
    // coin and bar columns keep their values while the bar is hidden.
    const Step steps[] = {
        {coinInstead, true, true, false},
        {hide, false, true, false},
        {coinInstead, true, true, false},  // brings the bar back
        {levelBarInstead, true, false, true},
        {hide, false, false, true},
        {show, true, false, true},
    };
    int n = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(n++);
        switch (step.mode) {
            case coinInstead:
                hud->ShowCoinInsteadOfLevelBar();
                break;
            case levelBarInstead:
                hud->ShowLevelBarInsteadOfCoin();
                break;
            case hide:
                hud->HideTopStatistic();
                break;
            case show:
                hud->ShowTopStatistic();
                break;
        }
        EXPECT_EQ(statistic->activeSelf(), step.statistic);
        EXPECT_EQ(topCoin->activeSelf(), step.coin);
        EXPECT_EQ(levelBar->activeSelf(), step.bar);
    }
}

TEST_F(GameHudControllerTest, TextsAreWrittenAsGiven) {
    hud->SetCoinText("1,234");
    EXPECT_EQ(hud->coinText->text, "1,234");
    EXPECT_EQ(hud->topCoinText->text, "1,234");
    // SetCoinText writes both coin labels, while this one writes only the top label and leaves the
    // other at its old value.
    hud->SetAddCoinText("2,000");
    EXPECT_EQ(hud->coinText->text, "1,234");
    EXPECT_EQ(hud->topCoinText->text, "2,000");
    hud->SetCoinEstimation("15K");
    EXPECT_EQ(hud->coinEstimation->text, "15K/sec");
    hud->SetLevelNumber(12);
    EXPECT_EQ(hud->levelText->text, "12");

    UserManager::userName = "Captain_Jo";
    hud->SetUserNameText();
    // A user name of "-1" is not written, so the label keeps the name set before.
    UserManager::userName = "-1";
    hud->SetUserNameText();
    EXPECT_EQ(hud->userNameText->text, "Captain_Jo");
}

TEST_F(GameHudControllerTest, LevelBarIgnoresAZeroTotal) {
    // The messages checked below are written only with development logging on.
    world.Object("Log")->AddComponent<LogManager>()->IsDevelopmentLoggingEnabled = true;
    hud->SetLevelBarGui(1, 3);
    EXPECT_FLOAT_EQ(hud->xpSlider->value(), 1.0f / 3.0f);
    engine::LogCapture log;
    // A total of zero would mean dividing by zero, so the call is logged and the slider keeps the
    // 1/3 it had. The next valid call works as usual: 30 of 120 gives 0.25.
    hud->SetLevelBarGui(5, 0);
    EXPECT_FLOAT_EQ(hud->xpSlider->value(), 1.0f / 3.0f);
    EXPECT_TRUE(log.Contains("Setting level bar: All XP is zero, cannot update level bar."));
    hud->SetLevelBarGui(30, 120);
    EXPECT_FLOAT_EQ(hud->xpSlider->value(), 0.25f);
    EXPECT_TRUE(log.Contains("Setting level bar: currentXp=30, allXp=120"));
}

class CoinCounterTest : public ::testing::Test {
  protected:
    test::TestWorld world;
    GameHudController* hud = nullptr;
    CoinCounterHandler* counter = nullptr;

    void SetUp() override {
        engine::GameObject* canvas = world.Object("Canvas");
        hud = test::TopBarWithTexts(canvas);
        counter = world.Object("CoinCounter", canvas)->AddComponent<CoinCounterHandler>();
        counter->coinText = test::TextUnder(&counter->gameObject(), "CounterText");
    }

    // Every change of the counter's text with the game time it happened at.
    std::vector<std::pair<double, std::string>> Record(double seconds) {
        // The world moves one frame at a time and a line is added only when the text differs from
        // the last one seen. The times are therefore exact to a frame, and an empty result means
        // the text did not change at all.
        std::vector<std::pair<double, std::string>> shown;
        std::string last = counter->coinText->text;
        const double end = engine::Time::time + seconds;
        while (engine::Time::time < end) {
            world.Frames(1);
            if (counter->coinText->text != last)
                shown.emplace_back(engine::Time::time, last = counter->coinText->text);
        }
        return shown;
    }
};

// From 1,000 to 1,234 the counter takes the largest power of ten that still fits: two steps of
// 100, three of 10 and four of 1, nine texts in all. The top text shows the final balance right
// after Add, without waiting for the count.
TEST_F(CoinCounterTest, CountsUpInShrinkingStepsTenthOfASecondApart) {
    CoinManager::quantity = 1000;
    CoinManager::Add(234);
    EXPECT_EQ(hud->topCoinText->text, "1,234");
    const auto shown = Record(1.5);
    const std::vector<std::string> expected = {"1,100", "1,200", "1,210", "1,220", "1,230",
                                               "1,231", "1,232", "1,233", "1,234"};
    ASSERT_EQ(shown.size(), expected.size());  // the last text equals the final balance text
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].second, expected[i]);
        if (i > 0) {
            // A step can only happen on a frame, so the gap may miss 0.1 s by up to one frame at
            // 60 frames a second.
            EXPECT_NEAR(shown[i].first - shown[i - 1].first, 0.1, 1.0 / 60 + 1e-9);
        }
    }
    EXPECT_FALSE(counter->counter);
}

TEST_F(CoinCounterTest, CountKeepsTheOldUnitAndEndsOnTheNewOne) {
    CoinManager::quantity = 999000;
    CoinManager::Add(2000);  // 999,000 -> 1,001K: the leading digits fall, so there is nothing to count
    const auto shown = Record(0.5);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].second, "1,001K");

    CoinManager::quantity = 2000000;  // 2,000K
    // The count runs on the digits before the unit, from 2,000 to 2,015. The difference of 15
    // allows one step of 10, shown as 2,010K, and then steps of 1 up to 2,015K.
    CoinManager::Add(15000);          // 2,015K
    const auto steps = Record(1.0);
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.front().second, "2,010K");
    EXPECT_EQ(steps.back().second, "2,015K");
}

// While the rescue board is active a gain updates the top text but starts no count, so the
// counter's own text stays unchanged for the whole half second.
TEST_F(CoinCounterTest, GainDuringTheMiniGameOnlyWritesTheTopText) {
    world.Object("MiniGame")->AddComponent<MiniGameManager>();
    test::RescueController(*world.Object("Board"));
    CoinManager::quantity = 1000;
    CoinManager::Add(500);
    EXPECT_EQ(hud->topCoinText->text, "1,500");
    EXPECT_FALSE(counter->counter);
    EXPECT_TRUE(Record(0.5).empty());
}

TEST_F(CoinCounterTest, HiddenCounterStartsAgainWhenShown) {
    CoinManager::quantity = 1000;
    CoinManager::Add(234);
    // The counter is hidden 0.15 s into a count that needs far longer. Hiding ends the count by
    // writing the full balance, 1,234, so no half-counted number is left. After it is shown again,
    // a further gain must start a new count, which ends on 1,254.
    world.Advance(0.15);
    counter->gameObject().SetActive(false);
    EXPECT_EQ(counter->coinText->text, "1,234");
    counter->gameObject().SetActive(true);
    CoinManager::Add(20);
    EXPECT_TRUE(counter->counter);
    const auto shown = Record(2.0);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().second, "1,254");
}

}  // namespace
