/*
 * Checks when the HUD's notification badges appear and disappear. The fixture makes the GUI
 * controller with six hidden badge objects and the InGameNotification component that drives them.
 * Tests call that component, advance simulated time or pause and resume the runtime, then read a
 * badge's active flag through Up. QuestBadgeTest adds quests, vehicle counts and the ad counter to
 * the same scene, so its checks start from chosen states and numbers.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "foundations/ENUM_prefsKeys.h"
#include "playfield/CarCounter.h"
#include "progression/QuestRepository.h"
#include "services/AdsCounter.h"
#include "session/LevelManager.h"
#include "support/HubWorld.h"
#include "ui/InGameNotification.h"
#include "ui/InGameNotificationGuiController.h"

namespace {

using engine::GameObject;
using Badge = engine::Ref<GameObject> InGameNotificationGuiController::*;

// Badge is a pointer to a member of the GUI controller, which lets one loop wire the tags and one
// helper read whichever tag a test names.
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
            // Hidden at the start, so a badge found up later was raised by something the test did.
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
    // The shop row uses HideShopFreeTags, with the final s, which only hides. HideShopFreeTag
    // would also schedule the badge's return.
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
        // After each show the whole table is checked: with "shop" shown, only the shop row may be
        // up. The address comparison works because both names refer to elements of the same array,
        // so iterating by copy would break it.
        for (const Case& other : cases) EXPECT_EQ(Up(other.badge), &other == &c) << other.what;
        c.hide(*badges);
        EXPECT_FALSE(Up(c.badge));
    }
}

// The lucky-spin button's free badge shows through the charge manager's own tag: a show through
// the badges leaves it as it was, a hide takes it down.
TEST_F(BadgesTest, TheLuckySpinBadgeOnlyHidesThroughTheBadges) {
    // Both starting states are needed: from a hidden start alone, a show that does nothing could
    // not be told from one that hides.
    for (bool before : {false, true}) {
        (gui->spineFreeTag)->SetActive(before);
        badges->ShowSpineFreeTag();
        EXPECT_EQ(Up(&InGameNotificationGuiController::spineFreeTag), before);
    }
    // The loop ended with the badge up, so this hide has something to take down.
    badges->HideSpineFreeTag();
    EXPECT_FALSE(Up(&InGameNotificationGuiController::spineFreeTag));
}

// Counted from the first watch, its re-arm would fire at 300 s, but the second watch at 100 s
// moves that to 400 s. The badge is therefore still down at 350 s and 399 s, and up at 400.1 s.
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
    // Longer than the 300 s delay, so a return that was still scheduled would have shown by now.
    w.world.Advance(400);
    EXPECT_FALSE(Up(shop));
    // ...and cancels nothing it did not start: a re-arm pending before it still shows the badge.
    badges->HideShopFreeTag();
    badges->HideShopFreeTags();
    w.world.Advance(300.1);
    EXPECT_TRUE(Up(shop));
}

// The adsVideo flag works once. It is raised by hand here, the first resume shows the badge and
// clears it, and after the badge is hidden again a second pause and resume bring nothing back.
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

// Vehicle numbers in quests start at 1 while counterCentralCar starts at 0, so a quest with
// carIndex 3 is measured against element 2.
STRUCT_quest Quest(ENUM_questStatus status, int carIndex = 0, int quantity = 1) {
    STRUCT_quest quest;
    quest.Status = status;
    quest.RequireCarIndex = carIndex;
    quest.RequireQuantity = quantity;
    return quest;
}

// The quest badge follows the quests: the merge quest after five merges, the ad quest after three
// watched ads (and again on the next resume), an achievement quest whose count is reached.
class QuestBadgeTest : public BadgesTest {
  protected:
    QuestRepository* quests = nullptr;
    CarCounter* counter = nullptr;
    const Badge quest = &InGameNotificationGuiController::questNewTag;

    void SetUp() override {
        // The base set-up comes first because it creates `gui` and `badges`, which the tests here
        // use as well.
        BadgesTest::SetUp();
        quests = w.world.Object("Quests")->AddComponent<QuestRepository>();
        counter = w.world.Object("Counter")->AddComponent<CarCounter>();
        w.world.Object("Ads")->AddComponent<AdsCounter>();
        w.world.Frames(1);
        // Filled in after the frame, so these values replace whatever the components set up while
        // starting. Entry 0 is the ad quest and entry 1 the merge quest. There are no achievement
        // quests, and ten vehicle counts stand at zero.
        quests->DailyQuest = {Quest(ENUM_questStatus::available), Quest(ENUM_questStatus::available)};
        quests->Quests.clear();
        counter->counterCentralCar.assign(10, 0);
    }
};

TEST_F(QuestBadgeTest, TheMergeQuestShowsTheBadgeFromTheFifthMergeWhileAvailableOrCompleted) {
    struct Case {
        int merges;
        ENUM_questStatus status;
        bool shows;
    };
    // Four and five merges pin down the threshold. The cases with nine merges are well above it,
    // so there the status alone decides.
    for (const Case c :
         {Case{4, ENUM_questStatus::available, false}, Case{5, ENUM_questStatus::available, true},
          Case{9, ENUM_questStatus::completed, true}, Case{9, ENUM_questStatus::done, false},
          Case{9, ENUM_questStatus::notAvailable, false}}) {
        SCOPED_TRACE(c.merges);
        (gui->*quest)->SetActive(false);
        counter->brantel = c.merges;
        quests->DailyQuest[1].Status = c.status;
        badges->CheckComplateMergeQuest();
        EXPECT_EQ(Up(quest), c.shows);
    }
}

// Count and status are tested apart: two ads are too few even for an available quest, and three do
// not help once it is done. Three ads with a completed quest show the badge and raise adsVideo,
// which brings it back after the resume.
TEST_F(QuestBadgeTest, ThreeWatchedAdsShowTheBadgeAndAgainOnTheNextResume) {
    UplayerPrefs::SetInt(ToString(ENUM_prefsKeys::WatchAds), 2);
    badges->CheckComplateAdsQuest();
    EXPECT_FALSE(Up(quest));
    UplayerPrefs::SetInt(ToString(ENUM_prefsKeys::WatchAds), 3);
    quests->DailyQuest[0].Status = ENUM_questStatus::done;
    badges->CheckComplateAdsQuest();
    EXPECT_FALSE(Up(quest));
    quests->DailyQuest[0].Status = ENUM_questStatus::completed;
    badges->CheckComplateAdsQuest();
    EXPECT_TRUE(Up(quest));
    EXPECT_TRUE(badges->adsVideo);
    (gui->*quest)->SetActive(false);
    w.world.runtime().Pause();
    w.world.runtime().Resume(5);
    w.world.Frames(1);
    EXPECT_TRUE(Up(quest));
}

TEST_F(QuestBadgeTest, AnAchievementQuestShowsTheBadgeOnceItsVehicleCountIsReached) {
    quests->Quests = {Quest(ENUM_questStatus::done, 3, 1), Quest(ENUM_questStatus::available, 3, 2),
                      Quest(ENUM_questStatus::available, 3, 1)};
    // One vehicle of level 3: enough for the third quest, which needs one, but not for the second,
    // which needs two.
    counter->counterCentralCar[2] = 1;
    // A count change looks at the first available quest for that level only: it needs two.
    badges->CheckComplateAchievmentQuest(3);
    EXPECT_FALSE(Up(quest));
    // The start-up check looks at every quest: the third needs one.
    badges->CheckComplateAchievmentQuest(0);
    EXPECT_TRUE(Up(quest));
    (gui->*quest)->SetActive(false);
    // Main-race counts grow from level index 8 on.
    w.world.Object("Level")->AddComponent<LevelManager>()->currentLevel.index =
        CarCounter::kCentralCountLevel;
    // No check is called by hand here. Raising element 2 from 1 to 2 meets the second quest, and
    // the count change itself has to bring the badge back.
    counter->SetCountCarByIndex(3, 0);  // the count grows to two
    EXPECT_EQ(counter->counterCentralCar[2], 2);
    EXPECT_TRUE(Up(quest));
}

// The five vehicles exceed the one required, so the badge goes up first. Closing the window then
// judges by status and not by count: the same quest loses the badge while available and gets it
// when completed.
TEST_F(QuestBadgeTest, ClosingTheQuestWindowKeepsTheBadgeOnlyForACompletedQuest) {
    w.hub->QuestWindows = w.Window("quest", w.full);
    quests->Quests = {Quest(ENUM_questStatus::available, 1, 1)};
    counter->counterCentralCar[0] = 5;
    badges->CheckComplateAchievmentQuest(0);
    ASSERT_TRUE(Up(quest));
    w.hub->OpenQuestWindow();
    w.hub->CloseQuestWindow(true);
    EXPECT_FALSE(Up(quest)) << "an available quest is no reason";
    quests->Quests[0].Status = ENUM_questStatus::completed;
    // The badge is down at this point, so the close has to raise it again and not merely leave it
    // alone.
    w.hub->OpenQuestWindow();
    w.hub->CloseQuestWindow(true);
    EXPECT_TRUE(Up(quest));
}

}  // namespace
