#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/HubWorld.h"
#include "ui/InGameNotification.h"
#include "ui/InGameNotificationGuiController.h"

namespace {

using engine::GameObject;
using Badge = engine::Ref<GameObject> InGameNotificationGuiController::*;

class BadgesTest : public ::testing::Test {
  protected:
    test::HubWorld w;
    InGameNotificationGuiController* gui = nullptr;
    InGameNotification* badges = nullptr;

    void SetUp() override {
        w.world.runtime().BeginBuild();
        GameObject* hud = w.world.Object("HudButtons");
        gui = hud->AddComponent<InGameNotificationGuiController>();
        for (Badge field :
             {&InGameNotificationGuiController::shopFreeTag, &InGameNotificationGuiController::spineFreeTag,
              &InGameNotificationGuiController::questNewTag, &InGameNotificationGuiController::videoButtonTag,
              &InGameNotificationGuiController::dailyRewardTag,
              &InGameNotificationGuiController::freeGemTag}) {
            GameObject* badge = w.world.Object("Badge", hud);
            badge->SetActive(false);
            gui->*field = badge;
        }
        badges = w.world.Object("InGameNotification")->AddComponent<InGameNotification>();
        w.world.runtime().EndBuild();
        w.world.Frames(1);
    }

    bool Up(Badge field) const { return (gui->*field)->activeSelf(); }
};

TEST_F(BadgesTest, EachShowAndHideSwitchesItsOwnBadge) {
    struct Case {
        const char* what;
        Badge badge;
        std::function<void(InGameNotification&)> show, hide;
    };
    const Case cases[] = {
        {"shop", &InGameNotificationGuiController::shopFreeTag, [](auto& b) { b.ShowShopFreeTag(); },
         [](auto& b) { b.HideShopFreeTags(); }},
        {"video vehicle", &InGameNotificationGuiController::videoButtonTag,
         [](auto& b) { b.ShowVideoCarTag(); }, [](auto& b) { b.HideVideoCarTag(); }},
        {"daily reward", &InGameNotificationGuiController::dailyRewardTag,
         [](auto& b) { b.ShowDailyRewardTag(); }, [](auto& b) { b.HideDailyRewardTag(); }},
        {"free diamonds", &InGameNotificationGuiController::freeGemTag, [](auto& b) { b.ShowFreeGemTag(); },
         [](auto& b) { b.HideShowFreeGemTag(); }},
    };
    ASSERT_EQ(InGameNotification::ins, badges);
    ASSERT_EQ(badges->notificationGui.get(), gui);  // found in the scene on creation
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.show(*badges);
        for (const Case& other : cases) EXPECT_EQ(Up(other.badge), &other == &c) << other.what;
        c.hide(*badges);
        EXPECT_FALSE(Up(c.badge));
    }
}

// The lucky-spin button's free badge shows through the charge manager's own tag: a show through
// the badges leaves it as it was, a hide takes it down.
TEST_F(BadgesTest, TheLuckySpinBadgeOnlyHidesThroughTheBadges) {
    for (bool before : {false, true}) {
        (gui->spineFreeTag)->SetActive(before);
        badges->ShowSpineFreeTag();
        EXPECT_EQ(Up(&InGameNotificationGuiController::spineFreeTag), before);
    }
    badges->HideSpineFreeTag();
    EXPECT_FALSE(Up(&InGameNotificationGuiController::spineFreeTag));
}

TEST_F(BadgesTest, AWatchedShopVideoBringsTheBadgeBack300SecondsAfterTheLastWatch) {
    const Badge shop = &InGameNotificationGuiController::shopFreeTag;
    badges->ShowShopFreeTag();
    badges->HideShopFreeTag();
    EXPECT_FALSE(Up(shop));
    w.world.Advance(100);
    badges->HideShopFreeTag();  // a second video: the first re-arm is cancelled
    w.world.Advance(250);
    EXPECT_FALSE(Up(shop)) << "350 s after the first watch, 250 s after the second";
    w.world.Advance(49);
    EXPECT_FALSE(Up(shop));
    w.world.Advance(1.1);
    EXPECT_TRUE(Up(shop)) << "300 s after the second watch";

    // A cell without a video offer hides the badge for good.
    badges->HideShopFreeTags();
    w.world.Advance(400);
    EXPECT_FALSE(Up(shop));
    // ...and cancels nothing it did not start: a re-arm pending before it still shows the badge.
    badges->HideShopFreeTag();
    badges->HideShopFreeTags();
    w.world.Advance(300.1);
    EXPECT_TRUE(Up(shop));
}

TEST_F(BadgesTest, TheAdQuestBadgeComesBackOnTheNextResumeOnce) {
    const Badge quest = &InGameNotificationGuiController::questNewTag;
    badges->adsVideo = true;
    w.world.runtime().Pause();
    EXPECT_FALSE(Up(quest));
    w.world.runtime().Resume(60);
    w.world.Frames(1);
    EXPECT_TRUE(Up(quest));
    EXPECT_FALSE(badges->adsVideo);

    (gui->*quest)->SetActive(false);
    w.world.runtime().Pause();
    w.world.runtime().Resume(60);
    w.world.Frames(1);
    EXPECT_FALSE(Up(quest));
}

// Closing the quest window keeps the badge only for a completed quest; with none, it goes.
TEST_F(BadgesTest, ClosingTheQuestWindowTakesTheBadgeDownWithoutACompletedQuest) {
    w.hub->QuestWindows = w.Window("quest", w.full);
    (gui->questNewTag)->SetActive(true);
    w.hub->OpenQuestWindow();
    w.hub->CloseQuestWindow(true);
    EXPECT_FALSE(Up(&InGameNotificationGuiController::questNewTag));
}

}  // namespace
