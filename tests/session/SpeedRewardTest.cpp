/*
 * Checks timed rewards tied to a speed-booster bar, from the moment an item becomes collectable to
 * payout, rest period and saved state. The fixture builds a small scene in which the booster's
 * remaining seconds drive a window of three items, and the window's refresh turns those seconds
 * into per-slot states held by the reward manager. A tap on a collectable item leads to the
 * congratulation page, and the coins are in the balance once that page is confirmed. Tests either
 * set the seconds and refresh the window directly or go through the hub's open and close calls. A
 * separate test reads the gift table through its own loader.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "foundations/CommonFunctions.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/TimeManager.h"
#include "foundations/UplayerPrefs.h"
#include "playfield/CarRepository.h"
#include "playfield/RacePathManager.h"
#include "session/CoinManager.h"
#include "session/SpeedBoosterGuiManager.h"
#include "session/SpeedBoosterManager.h"
#include "session/SpeedRewardController.h"
#include "session/SpeedRewardManager.h"
#include "session/SpeedRewardRepository.h"
#include "support/HubWorld.h"
#include "support/TopBarView.h"
#include "ui/CongratulatonGuiManager.h"
#include "ui/CongratulatonManeger.h"
#include "ui/ParticleManager.h"

namespace {

using State = ENUM_boosterRewardState;

class SpeedRewardTest : public ::testing::Test {
  protected:
    test::HubWorld w;
    SpeedBoosterManager* booster = nullptr;
    SpeedBoosterGuiManager* window = nullptr;
    SpeedRewardManager* rewards = nullptr;
    SpeedRewardRepository* gifts = nullptr;
    CongratulatonManeger* page = nullptr;
    // Kept in slot order, so items[i], rewards->itemState[i] and rewards->lastShowRewardTime[i]
    // all speak of the same reward.
    std::vector<SpeedRewardController*> items;

    // Order matters here: the asset path is set before LoadGifts() reads it, and booster is filled
    // before BuildWindow() hands it the window.
    void SetUp() override {
        engine::GameObject* managers = w.world.Object("Managers");
        managers->AddComponent<RacePathManager>();
        booster = managers->AddComponent<SpeedBoosterManager>();
        rewards = managers->AddComponent<SpeedRewardManager>();
        gifts = managers->AddComponent<SpeedRewardRepository>();
        gifts->giftAssetsUrl = "Jsons/REPO_speedRewards";
        gifts->LoadGifts();
        // The effect hook only renames the object it is given. Collectable() looks at how many
        // children hang under particleParent, so the effect needs no real particles.
        managers->AddComponent<ParticleManager>()->speedBoosterRewardFx = [](engine::GameObject& glow) {
            glow.SetName("Glow");
        };
        BuildWindow();
        BuildPage();
        // Level 10 is high enough for the items to show; the level test lowers it to 2 to hide
        // them. The payout test also relies on this 10 when it looks up the expected gift.
        CarRepository::lastFreeCar = 10;
        // A fresh player: nothing stored, so every item waits for the bar.
        rewards->LoadLastShowTime();
    }

    // Links the window both ways: the booster gets it so that a grant can refresh the items, and
    // the hub gets it so that OpenSpeedXTwo() has something to open.
    void BuildWindow() {
        engine::GameObject* object = w.Window("SpeedXTwoWindow", w.half);
        window = object->AddComponent<SpeedBoosterGuiManager>();
        booster->speedBoosterGuiManager = window;
        w.hub->speedXTwoWindow = object;
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* item = w.world.Object("Item" + std::to_string(i), object);
            auto* controller = item->AddComponent<SpeedRewardController>();
            // The index tells a controller which slot it serves, so it must match the position in
            // items and rewardItem.
            controller->index = i;
            controller->coinReward = test::TextUnder(item, "Coins");
            controller->particleParent = w.world.Object("Glow", item);
            window->rewardItem.push_back(item);
            items.push_back(controller);
        }
    }

    // The view starts inactive, so a test can take activeSelf() on it as proof that a reward
    // opened the page.
    void BuildPage() {
        engine::GameObject* object = w.world.Object("Congratulation");
        page = object->AddComponent<CongratulatonManeger>();
        engine::GameObject* view = w.world.Object("Page", object);
        view->SetActive(false);
        page->congratulatonPage = view;
        auto* gui = view->AddComponent<CongratulatonGuiManager>();
        gui->bonusText = test::TextUnder(view, "BonusText");
        page->congratulatonGuiManager = gui;
    }

    // An item counts only if it shows, its controller says collectable and exactly one glow hangs
    // under it. A refresh that added a second glow would therefore drop the item from the set and
    // fail the test.
    std::set<int> Collectable() const {
        std::set<int> out;
        for (const SpeedRewardController* item : items)
            if (item->gameObject().activeSelf() && item->state == SpeedRewardController::kCollectable &&
                item->particleParent->childCount() == 1)
                out.insert(item->index);
        return out;
    }

    // Moves on from the current device time, so calls add up: 43199 s followed by 1 s lands on
    // exactly 43200 s.
    void MoveClock(int64_t seconds) {
        w.world.clock().Set(engine::DeviceClock::UtcNow() + std::chrono::seconds(seconds));
    }
};

// Each mark is tried at its exact second and one second later, which pins the comparison as
// strict: 0.17 * 1800 = 306 leaves slot 0 waiting, 307 opens it. The seconds rise through the
// table, so the expected set never shrinks.
TEST_F(SpeedRewardTest, AnItemBecomesCollectableOnlyAtARefreshThatFindsTheBarPastItsMark) {
    struct Case {
        int seconds;
        std::set<int> collectable;
    };
    // Marks at 0.17, 0.5 and 0.85 of 1800 s: strictly above 306, 900 and 1530 s.
    for (const Case& c : {Case{150, {}}, Case{306, {}}, Case{307, {0}}, Case{900, {0}}, Case{901, {0, 1}},
                          Case{1530, {0, 1}}, Case{1531, {0, 1, 2}}}) {
        SCOPED_TRACE(c.seconds);
        rewards->LoadLastShowTime();
        // Gives every controller the same starting value, so what Collectable() reads comes from
        // this refresh and not from the case before.
        for (SpeedRewardController* item : items) item->state = 1;
        booster->remainingTime = c.seconds;
        window->SetRewardItems();
        EXPECT_EQ(Collectable(), c.collectable);
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(items[i]->gameObject().activeSelf()) << "an item waiting for the bar shows";
            EXPECT_EQ(rewards->itemState[i], c.collectable.count(i) ? State::complate : State::available) << i;
        }
    }
}

// No test line calls SetRewardItems() here; the refresh has to come from the grant itself. 150 +
// 300 = 450 s lies above the first mark at 306 and below the second at 900, so only slot 0 opens.
TEST_F(SpeedRewardTest, AGrantWhileTheWindowIsOpenRefreshesTheItemsAndACollectableOneStaysAfterTheBooster) {
    booster->remainingTime = 150;
    w.hub->OpenSpeedXTwo();
    EXPECT_EQ(Collectable(), std::set<int>{});
    booster->BoostSpeed2XByTime(300);
    EXPECT_EQ(booster->remainingTime, 450);
    EXPECT_EQ(Collectable(), std::set<int>{0}) << "450 s of 1800 passes the first mark";
    // The booster runs out; the item stays collectable at the next showing.
    booster->remainingTime = 0;
    // Closing and opening gives a second showing with an empty bar. Slot 0 must keep its earned
    // state and not be judged again by the 0 s now left.
    w.hub->CloseSpeedXTwo();
    w.hub->OpenSpeedXTwo();
    EXPECT_EQ(Collectable(), std::set<int>{0});
}

TEST_F(SpeedRewardTest, BelowVehicleLevelThreeTheItemsAreHiddenWhateverTheirStates) {
    rewards->itemState = {State::complate, State::available, State::complate};
    // A full bar and two slots already collectable leave the level as the only thing that can hide
    // the items.
    booster->remainingTime = 1800;
    CarRepository::lastFreeCar = 2;
    window->SetRewardItems();
    for (SpeedRewardController* item : items) EXPECT_FALSE(item->gameObject().activeSelf());
}

TEST_F(SpeedRewardTest, TheSecondGiftPaysItsRowThroughThePageAndRestsTwelveHours) {
    // 1000 s is above the second mark at 900 and below the third at 1530, so items[1] can be
    // collected while items[2] still waits.
    booster->remainingTime = 1000;
    w.hub->OpenSpeedXTwo();
    const double gift = gifts->GetGiftByCarIndex(10).second_gift;
    // If rows 9 and 10 paid the same, a lookup that is off by one would pass unnoticed, so the
    // test first makes sure that they differ.
    ASSERT_GT(gift, gifts->GetGiftByCarIndex(9).second_gift) << "row 9 of the table, not another";
    EXPECT_EQ(items[1]->coinReward->text, CommonFunctions::GetShowableCoinWithUnit(gift));
    // A tap on an item still waiting for the bar pays nothing.
    items[2]->GetRewardButton();
    EXPECT_FALSE(page->congratulatonPage->activeSelf());

    const double before = CoinManager::quantity;
    items[1]->GetRewardButton();
    ASSERT_TRUE(page->congratulatonPage->activeSelf());
    EXPECT_FALSE(items[1]->gameObject().activeSelf());
    // The tap only opens the page and hides the item; the balance is checked after this
    // confirmation.
    page->ConfrimButton();
    EXPECT_DOUBLE_EQ(CoinManager::quantity, before + gift);
    EXPECT_EQ(rewards->itemState[1], State::notAvailable);
    EXPECT_EQ(rewards->lastShowRewardTime[1], TimeManager::CurrentUTCTimeSeconds());

    // 43200 s is twelve hours. One second short of it the item must still be hidden, and the
    // single second added next brings it back.
    MoveClock(43200 - 1);
    window->SetRewardItems();
    EXPECT_FALSE(items[1]->gameObject().activeSelf()) << "still resting";
    MoveClock(1);
    window->SetRewardItems();
    EXPECT_TRUE(items[1]->gameObject().activeSelf());
    // remainingTime is still 1000, above the mark at 900, so the slot skips the waiting state and
    // is collectable in the same refresh that ends its rest.
    EXPECT_EQ(rewards->itemState[1], State::complate) << "back, and the bar is past its mark";
}

TEST_F(SpeedRewardTest, TimesAndStatesSurviveTheSaveAndBadStoredValuesTakeTheDefaults) {
    // Three different values per array would expose a swapped slot, and 63900000000 does not fit
    // in 32 bits, so a narrower integer on the way would show.
    rewards->lastShowRewardTime = {0, 63900000000, 5};
    rewards->itemState = {State::complate, State::notAvailable, State::available};
    rewards->SaveLastShowTime();
    EXPECT_EQ(UplayerPrefs::GetString(ToString(ENUM_prefsKeys::LastShowRewardTime), ""), "[0,63900000000,5]");
    EXPECT_EQ(UplayerPrefs::GetString(ToString(ENUM_prefsKeys::RewardItemState), ""), "[2,0,1]");
    // Overwrites the values in memory, so that the match below can only come from what was stored.
    rewards->lastShowRewardTime = {7, 7, 7};
    rewards->itemState = {State::available, State::available, State::available};
    rewards->LoadLastShowTime();
    EXPECT_EQ(rewards->lastShowRewardTime, (std::array<int64_t, 3>{0, 63900000000, 5}));
    EXPECT_EQ(rewards->itemState, (std::array<State, 3>{State::complate, State::notAvailable, State::available}));

    struct Case {
        const char* times;
        const char* states;
    };
    // Covers arrays that are too short, text that is not JSON, one element of the wrong type and
    // an object in place of an array. A bad element discards its whole array: "[1,2,\"x\"]" gives
    // 0, 0, 0 and does not keep the 1 and 2.
    for (const Case& c : {Case{"[1,2]", "[0,0]"}, Case{"not json", "[\"a\",0,0]"}, Case{"[1,2,\"x\"]", "{}"}}) {
        SCOPED_TRACE(c.times);
        UplayerPrefs::SetString(ToString(ENUM_prefsKeys::LastShowRewardTime), c.times);
        UplayerPrefs::SetString(ToString(ENUM_prefsKeys::RewardItemState), c.states);
        rewards->LoadLastShowTime();
        EXPECT_EQ(rewards->lastShowRewardTime, (std::array<int64_t, 3>{0, 0, 0}));
        EXPECT_EQ(rewards->itemState, (std::array<State, 3>{State::available, State::available, State::available}));
    }
}

// The shipped table, read through the game's own loader: a row for every vehicle level, gifts
// that grow along the bar and with the level.
TEST(SpeedRewardTableTest, EveryVehicleLevelHasAGrowingRow) {
    test::TestWorld world;
    // As a scene builder does: the paths are set before the repositories wake.
    world.runtime().BeginBuild();
    engine::GameObject* managers = world.Object("Managers");
    auto* cars = managers->AddComponent<CarRepository>();
    cars->carAssetsUrl = "Jsons/REPO_cars";
    cars->carOrderAssetsUrl = "Jsons/REPO_carOrder";
    auto* gifts = managers->AddComponent<SpeedRewardRepository>();
    gifts->giftAssetsUrl = "Jsons/REPO_speedRewards";
    world.runtime().EndBuild();
    ASSERT_GT(CarRepository::carsLength, 0);
    // One gift row per car, so level n has a row for every n from 1 to carsLength.
    ASSERT_EQ(static_cast<int>(gifts->gift.size()), CarRepository::carsLength);
    for (int level = 1; level <= CarRepository::carsLength; ++level) {
        SCOPED_TRACE(level);
        const STRUCT_speedReward row = gifts->GetGiftByCarIndex(level);
        EXPECT_GT(row.first_gift, 0);
        EXPECT_LT(row.first_gift, row.second_gift);
        EXPECT_LT(row.second_gift, row.third_gift);
        // Level 1 has no row beneath it; the lookup for level 0 gives zeros, as checked after the
        // loop.
        if (level > 1) {
            EXPECT_GT(row.first_gift, gifts->GetGiftByCarIndex(level - 1).first_gift);
        }
    }
    EXPECT_EQ(gifts->GetGiftByCarIndex(0).second_gift, 0) << "no row below level 1";
    EXPECT_EQ(gifts->GetGiftByCarIndex(CarRepository::carsLength + 1).second_gift, 0);
}

}  // namespace
