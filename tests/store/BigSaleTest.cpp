/*
 * Checks when buying a vehicle turns into a big sale and how many vehicles that sale holds.
 * SaleWorld builds one manager whose last showing lies 300 s back, and Buy sets the shared top
 * level before it asks for the decision. The later tests move the clock or the saved counters and
 * then ask again.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundations/ENUM_prefsKeys.h"
#include "foundations/TimeManager.h"
#include "foundations/UplayerPrefs.h"
#include "playfield/CarRepository.h"
#include "store/BigSaleManager.h"
#include "support/TestWorld.h"

namespace {

// The sale's manager with its last showing long enough ago.
class SaleWorld {
  public:
    SaleWorld() {
        sale = world.Object("BigSale")->AddComponent<BigSaleManager>();
        world.Frames(1);
        // With 300 s already gone the interval no longer blocks, so the first Buy depends on the
        // levels alone.
        sale->lastShowFreeUpgradeTime = TimeManager::CurrentUTCTimeSeconds() - 300;
    }
    bool Buy(int top, int level) {
        CarRepository::lastFreeCar = top;
        return sale->ShouldShowBigSale(level);
    }
    test::TestWorld world;
    BigSaleManager* sale = nullptr;
};

TEST(BigSale, TheGapBelowTheTopLevelGivesFourEightOrSixteenVehicles) {
    struct Case {
        int top, level;
        bool shows;
        int count;
    };
    // The gap is top minus level. 20 and 13 give 7, still four vehicles; 20 and 12 give 8, so
    // eight; 20 and 11 give 9, so sixteen. Gaps of 3 and 10 show nothing. A gap of 4 is enough at
    // top 6 but not at top 5.
    const std::vector<Case> cases = {{20, 16, true, 4},  {20, 13, true, 4},  {20, 12, true, 8},
                                     {20, 11, true, 16}, {20, 10, false, 0}, {20, 17, false, 0},
                                     {6, 2, true, 4},    {5, 1, false, 0},   {20, 20, false, 0}};
    for (const Case& c : cases) {
        SaleWorld world;
        EXPECT_EQ(world.Buy(c.top, c.level), c.shows) << c.top << " buying " << c.level;
        if (c.shows) {
            EXPECT_EQ(world.sale->GetCarCount(), c.count) << c.top << " buying " << c.level;
        }
    }
}

TEST(BigSale, AShowingWaitsItsIntervalAndTenTakenSalesPauseADay) {
    SaleWorld world;
    ASSERT_TRUE(world.Buy(20, 16));
    world.sale->UpdateLastShowTime();
    world.world.Advance(299);
    EXPECT_FALSE(world.Buy(20, 16)) << "within 300 s the purchase is ordinary";
    world.world.Advance(2);
    EXPECT_TRUE(world.Buy(20, 16));

    for (int taken = 0; taken < 10; ++taken) world.sale->IncreaseEarnedTime();
    EXPECT_EQ(world.sale->freeUpgradeInterval, world.sale->timeInterval);
    world.sale->UpdateLastShowTime();
    // At 86399 s the pause still holds. At 86401 s it is over, but that call spends itself on
    // setting the count back to 0, so the call after it is the first to show.
    world.world.Advance(86399);
    EXPECT_FALSE(world.Buy(20, 16));
    EXPECT_EQ(world.sale->earnedTime, 10);
    world.world.Advance(2);
    EXPECT_FALSE(world.Buy(20, 16)) << "the day's first decision only starts the count again";
    EXPECT_EQ(world.sale->earnedTime, 0);
    EXPECT_TRUE(world.Buy(20, 16));
}

TEST(BigSale, CountersAreSavedUnderTheRaceKeysAndAFreshGameWaitsFromNow) {
    SaleWorld world;
    world.sale->LoadFreeUpgradeData();
    EXPECT_EQ(world.sale->earnedTime, 0);
    EXPECT_EQ(world.sale->lastShowFreeUpgradeTime, TimeManager::CurrentUTCTimeSeconds());
    EXPECT_FALSE(world.Buy(20, 16)) << "a fresh game's first sale comes 300 s later";

    world.sale->earnedTime = 7;
    // The value does not fit in 32 bits, so a save or load through a plain int would change it.
    world.sale->lastShowFreeUpgradeTime = 63000000000;
    world.sale->SaveFreeUpgradeData();
    EXPECT_EQ(UplayerPrefs::GetString(ToString(ENUM_prefsKeys::LastShowFreeUpgrade), ""), "63000000000");
    world.sale->earnedTime = 0;
    world.sale->lastShowFreeUpgradeTime = 0;
    world.sale->LoadFreeUpgradeData();
    EXPECT_EQ(world.sale->earnedTime, 7);
    EXPECT_EQ(world.sale->lastShowFreeUpgradeTime, 63000000000);
}

}  // namespace
