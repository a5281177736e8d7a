/*
 * Checks the daily reward feature at two levels. The rule tests call static functions of the
 * manager directly with plain numbers and lists, so most need no scene; the fallback list test
 * adds a bare world because its loader is a member function. The grant tests run in a built
 * session scene: they place a list in the manager, set the stored position, call
 * AddDataValueToGame with a day and a time, then read the result from the preferences, the coin
 * and diamond totals, the boosters and the box queue.
 */
#include "progression/DailyRewardsManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "foundations/CommonFunctions.h"
#include "foundations/UplayerPrefs.h"
#include "playfield/BoxManager.h"
#include "playfield/CarRepository.h"
#include "playfield/ENUM_boxMode.h"
#include "playfield/ParkingLotManager.h"
#include "playfield/RacePathManager.h"
#include "session/CoinManager.h"
#include "session/DiamondManager.h"
#include "session/EarningBoosterManager.h"
#include "session/SpeedBoosterManager.h"
#include "support/SessionScene.h"
#include "support/TestWorld.h"
#include "ui/ParticleManager.h"

namespace {

using Daily = DailyRewardsManager;

TEST(DailyRewardRules, TheClaimOpensStrictlyAfterThePeriodAndTheIndexWrapsToDayOne) {
    struct Case {
        int64_t now, last, period;
        bool open;
    } cases[] = {
        {86400, 0, 86400, false},  // equal: not yet
        {86401, 0, 86400, true},
        {100, 0, 86400, false},
        // Past 2038 in 64 bits: a claim a day and a second after 2040-01-01 is open.
        {2208988800 + 86401, 2208988800, 86400, true},
        {2208988800 + 86400, 2208988800, 86400, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Daily::ClaimOpen(c.now, c.last, c.period), c.open) << c.now - c.last;
    // Positions count from zero, so in a list of 28 position 26 moves to 27, the last one, and 27
    // wraps to 0; 6 does the same in a list of 7.
    EXPECT_EQ(Daily::NextItem(0, 28), 1);
    EXPECT_EQ(Daily::NextItem(26, 28), 27);
    EXPECT_EQ(Daily::NextItem(27, 28), 0);
    EXPECT_EQ(Daily::NextItem(6, 7), 0);
}

TEST(DailyRewardRules, CountdownTextTicksDownAndSnapTargets) {
    struct Case {
        int64_t seconds;
        const char* text;
        const char* afterTick;
    } cases[] = {
        {0, "00 : 00 : 00", "00 : 00 : 00"},
        {-5, "00 : 00 : 00", "00 : 00 : 00"},
        {61, "00 : 01 : 01", "00 : 01 : 00"},
        {60, "00 : 01 : 00", "00 : 00 : 59"},
        {3600, "01 : 00 : 00", "00 : 59 : 59"},
        {86399, "23 : 59 : 59", "23 : 59 : 58"},
        {100 * 3600 + 5, "100 : 00 : 05", "100 : 00 : 04"},
    };
    for (const Case& c : cases) {
        // The first argument is the current time and the second the target. A target already
        // passed, as in the -5 row, reads as zero instead of negative, and hours are not cut at
        // 24, so 360005 seconds print as 100 hours.
        Daily::Countdown left = Daily::CountdownTo(1000, 1000 + c.seconds);
        EXPECT_EQ(Daily::CountdownText(left), c.text);
        // Tick changes the countdown in place and borrows across units: from 00 : 01 : 00 it goes
        // to 00 : 00 : 59, while zero stays zero.
        Daily::Tick(left);
        EXPECT_EQ(Daily::CountdownText(left), c.afterTick);
    }
    // Row 1 of 9: a = 8/9, above 0.8 so the view stays at the top; row 9: the bottom; rows past 9
    // (a below 0) go to the bottom too.
    EXPECT_GT(Daily::SnapTarget(1, 9), 0.8f);
    // Here a is 0, and the middle-row formula would give 0 - 0.2 = -0.2, so this row pins the
    // lower end at 0.
    EXPECT_FLOAT_EQ(Daily::SnapTarget(9, 9), 0.0f);
    EXPECT_FLOAT_EQ(Daily::SnapTarget(12, 9), 0.0f);
    // Row 5: a = 4/9, offset 0.2 - 0.4 a.
    const float a = 4.0f / 9.0f;
    // With a = 0.4444 the offset is 0.2 - 0.1778 = 0.0222, which puts the target near 0.4222.
    EXPECT_NEAR(Daily::SnapTarget(5, 9), a - (0.2f - 0.4f * a), 1e-6);
}

// Types 1 to 5 need a positive quantity, with upper limits such as 1440 for type 1 and 5000 for
// type 4. Types 6 to 8 pass with 0, -9 or 99999999, because their payout is fixed by the type.
// Types 0 and 9 lie outside the known range.
TEST(DailyRewardRules, ServerQuantitiesOutsideSaneBoundsAreRefused) {
    struct Case {
        int32_t type, quantity;
        bool sane;
    } cases[] = {
        {1, 15, true},    {1, 0, false},          {1, -3, false}, {1, 24 * 60 + 1, false},
        {2, 30, true},    {3, 2, true},           {3, 21, false}, {4, 5000, true},
        {4, 5001, false}, {4, 2147483647, false}, {5, 1, true},   {6, 0, true},
        {7, -9, true},    {8, 99999999, true},    {0, 1, false},  {9, 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Daily::SaneReward({c.type, c.quantity}), c.sane) << c.type << " x " << c.quantity;
    DailRewardResult week;
    for (int d = 1; d <= 7; ++d) week.daily.push_back({d, {{4, 5}}});
    EXPECT_TRUE(Daily::SaneList(week));
    // Day 4 keeps its valid first reward and gains a bad second one, so the check has to look at
    // every reward of a day and not just the first.
    week.daily[3].rewards.push_back({4, 100000});
    EXPECT_FALSE(Daily::SaneList(week)) << "one bad reward refuses the whole list";
    week.daily.resize(6);
    EXPECT_FALSE(Daily::SaneList(DailRewardResult{})) << "no whole week";
}

// The shipped fallback list, read through the game's own loader.
TEST(DailyRewardRules, TheLocalFallbackListIsFourSaneWeeksWithThreeRewardsOnDaySeven) {
    test::TestWorld world;
    auto* daily = world.Object("Daily")->AddComponent<DailyRewardsManager>();
    const std::optional<DailRewardResult> list = daily->LocalFallbackList();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->daily.size(), 28u);
    EXPECT_TRUE(Daily::SaneList(*list));
    // Positions 6, 13, 20 and 27 close a week and hold three rewards; the other days hold one.
    for (size_t i = 0; i < list->daily.size(); ++i)
        EXPECT_EQ(list->daily[i].rewards.size(), (i + 1) % 7 == 0 ? 3u : 1u) << "position " << i;
    // Round trip through the cache text.
    const std::optional<DailRewardResult> back = Daily::ListFromJson(Daily::ListToJson(*list));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->daily.size(), 28u);
    // Position 6 is the first day with several rewards, so its second entry shows that nested
    // rewards survive the text form.
    EXPECT_EQ(back->daily[6].rewards[1].quantity, list->daily[6].rewards[1].quantity);
}

class DailyRewardGrantTest : public ::testing::Test {
  protected:
    test::TestWorld world;
    // Declared after the world it is built on, so it is destroyed before it.
    std::unique_ptr<test::SessionScene> scene;

    void SetUp() override {
        scene = std::make_unique<test::SessionScene>(world, test::SessionSceneOptions{1, false, false, {}});
        scene->WaitForBoard();
        // The only slot holds a box, so granted boxes wait in the queue where they can be read.
        BoxManager::ins->MakingBonusBox(1, static_cast<int>(ENUM_boxMode::_shopBox), 1);
        // A fatal failure in SetUp keeps the test body from running, so no grant is judged while a
        // free slot could take a box out of the queue.
        ASSERT_TRUE(ParkingLotManager::ins->IsParkingFull());
        BoxManager::ins->bonusBoxQueue.clear();
        // A round income makes the coin payouts easy to derive: four hours pay 10 * 4 * 3600 =
        // 144000.
        RacePathManager::ins->incomePerSec = 10;
    }

    static DailyRewardsManager& daily() { return *DailyRewardsManager::instance; }
};

// Each of the eight types grants what it stands for; the claim is recorded before the grant.
TEST_F(DailyRewardGrantTest, EachRewardTypeGrantsItsItemAndTheClaimIsRecordedFirst) {
    // Booster quantities are minutes and the expected values seconds, so 15 becomes 900. The coin
    // rows carry 99 to show that the quantity does not affect the payout; their labels start with
    // a space because QuantityText is empty for them.
    struct Case {
        int32_t type, quantity;
        double coins, diamonds;
        int earningSeconds, speedSeconds;
        size_t boxes;
        ENUM_boxMode mode;
        std::string label;
    } cases[] = {
        {1, 15, 0, 0, 15 * 60, 0, 0, {}, "15 min x5 Earning"},
        {2, 20, 0, 0, 0, 20 * 60, 0, {}, "20 min x2 Speed"},
        {3, 2, 0, 0, 0, 0, 2, ENUM_boxMode::_ultimateBox, "2 Ultimate Box"},
        {4, 7, 0, 7, 0, 0, 0, {}, "7 Diamonds"},
        {5, 3, 0, 0, 0, 0, 3, ENUM_boxMode::_bonusBox, "3 Bonus Box"},
        {6, 99, 10.0 * 4 * 3600, 0, 0, 0, 0, {}, " 4h Coins"},
        {7, 99, 10.0 * 24 * 3600, 0, 0, 0, 0, {}, " 1 Day Coins"},
        {8, 99, 10.0 * 48 * 3600, 0, 0, 0, 0, {}, " 2 Days Coins"},
    };
    // Looked up by type - 1, so the order must follow the type numbers.
    daily().description = {"min x5 Earning", "min x2 Speed", "Ultimate Box", "Diamonds",
                           "Bonus Box",      "4h Coins",     "1 Day Coins",  "2 Days Coins"};
    int64_t now = 1772359200;
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type));
        // Boosters outlive a row: without the reset, the 900 seconds of type 1 would still be
        // there when type 2 expects none.
        EarningBoosterManager::ins->remainingTime = 0;
        SpeedBoosterManager::ins->remainingTime = 0;
        BoxManager::ins->bonusBoxQueue.clear();
        // The estimate is read at the claim; earlier grants have recomputed it.
        RacePathManager::ins->incomePerSec = 10;
        // The totals carry over from row to row, so only the difference is compared.
        const double coins = CoinManager::quantity, diamonds = DiamondManager::quantity;
        DailRewardResult list;
        for (int d = 1; d <= 7; ++d) list.daily.push_back({d, {{c.type, c.quantity}}});
        daily().dailRewardResult = list;
        // The stored position is zero-based while the claimed day counts from one: 6 here is the
        // day 7 passed below.
        UplayerPrefs::SetInt("DailyRewardsItem", 6);
        // A new time for each row means a stamp left by the previous claim cannot pass for this
        // one.
        now += 86401;
        daily().AddDataValueToGame(7, now);
        EXPECT_EQ(UplayerPrefs::GetString("DailyRewardsTime", ""), std::to_string(now));
        EXPECT_EQ(UplayerPrefs::GetInt("DailyRewardsItem", -1), 0) << "day 7 of a 7-day list wraps to day 1";
        EXPECT_DOUBLE_EQ(CoinManager::quantity - coins, c.coins);
        EXPECT_DOUBLE_EQ(DiamondManager::quantity - diamonds, c.diamonds);
        EXPECT_EQ(EarningBoosterManager::ins->remainingTime, c.earningSeconds);
        EXPECT_EQ(SpeedBoosterManager::ins->remainingTime, c.speedSeconds);
        // Must be fatal, since the first box is indexed below.
        ASSERT_EQ(BoxManager::ins->bonusBoxQueue.size(), c.boxes);
        for (const BoxManager::boxQueue& box : BoxManager::ins->bonusBoxQueue) EXPECT_EQ(box.boxMode, c.mode);
        if (c.type == 5) {
            EXPECT_EQ(BoxManager::ins->bonusBoxQueue[0].carIndex, CarRepository::lastFreeCar);
        }
        EXPECT_EQ(Daily::QuantityText({c.type, c.quantity}) + " " + daily().description[c.type - 1], c.label);
        // The page names no amount for coins; the label after the claim says what was paid.
        EXPECT_EQ(ParticleManager::ins->lastBoosterCaption,
                  c.coins > 0 ? "+" + CommonFunctions::GetShowableCoinWithUnit(c.coins) : "");
    }
}

// A reward the server should not have sent grants nothing, and a claim of a day the list does
// not hold leaves the record alone.
TEST_F(DailyRewardGrantTest, OutOfBoundsRewardsGrantNothing) {
    DailRewardResult list;
    // Each entry breaks a different rule: an amount over the limit, an unknown type and a negative
    // duration.
    for (int d = 1; d <= 7; ++d) list.daily.push_back({d, {{4, 1000000}, {9, 5}, {1, -60}}});
    daily().dailRewardResult = list;
    const double diamonds = DiamondManager::quantity;
    UplayerPrefs::SetInt("DailyRewardsItem", 0);
    daily().AddDataValueToGame(1, 2000000000);
    EXPECT_DOUBLE_EQ(DiamondManager::quantity, diamonds);
    EXPECT_EQ(EarningBoosterManager::ins->remainingTime, 0);
    daily().dailRewardResult = list;
    // A marker unlike the claim time, so any write by the refused day 8 would show.
    UplayerPrefs::SetString("DailyRewardsTime", "5");
    daily().AddDataValueToGame(8, 2000000000);
    EXPECT_EQ(UplayerPrefs::GetString("DailyRewardsTime", ""), "5");
}

}  // namespace
