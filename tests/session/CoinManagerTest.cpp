/*
 * Checks the coin balance and its four earned sums: all-time, daily, weekly and monthly. These
 * live in static members of CoinManager, so tests set them directly and read them back after a
 * gain, a spend, a save or a load. Saving turns the amounts into whole-number texts in the
 * preferences, and loading parses them or falls back to starting values. The race type picks the
 * keys for the balance and the all-time sum, so it has to be set before either step.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/Debug.h"
#include "foundations/UplayerPrefs.h"
#include "session/CoinManager.h"
#include "session/FreeDeliveryManager.h"
#include "session/GameManager.h"
#include "support/TestWorld.h"
#include "support/TopBarView.h"
#include "ui/GameHudController.h"

namespace {

class CoinManagerTest : public ::testing::Test {
  protected:
    test::TestWorld world;
    CoinManager* coins = nullptr;
    GameHudController* hud = nullptr;

    void SetUp() override {
        // The fixture needs the preferences, the manager and a top bar, because balance changes
        // are also written to the bar's texts.
        world.Object("Prefs")->AddComponent<UplayerPrefs>();
        coins = world.Object("Coins")->AddComponent<CoinManager>();
        hud = test::TopBarWithTexts(world.Object("Hud"));
    }

    static void ExpectSums(double all, double day, double week, double month) {
        EXPECT_EQ(CoinManager::totalCoinEarnednew, all);
        EXPECT_EQ(CoinManager::totalCoinEarnedDaily, day);
        EXPECT_EQ(CoinManager::totalCoinEarnedWeekly, week);
        EXPECT_EQ(CoinManager::totalCoinEarnedMonthly, month);
    }
};

TEST_F(CoinManagerTest, FirstStartGivesTheModesStartingCoins) {
    struct Case {
        ENUM_raceType race;
        double coins;
        double allTime;
    };
    // The main game restarts the all-time sum at 10 on its first load.
    for (const Case& c : {Case{ENUM_raceType::central, 20000, 10}, Case{ENUM_raceType::thunder, 2000, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.race));
        GameManager::enumRaceType = c.race;
        // Clearing the preferences makes each round a first start; otherwise the restart flag
        // stored by the main game's load would remain.
        UplayerPrefs::DeleteAll();
        coins->LoadLatestAndTotalCoin();
        EXPECT_EQ(CoinManager::quantity, c.coins);
        ExpectSums(c.allTime, 0, 0, 0);
    }
}

TEST_F(CoinManagerTest, GainsRaiseEverySumAndSpendingOnlyTheBalance) {
    world.Object("Delivery")->AddComponent<FreeDeliveryManager>();
    CoinManager::quantity = 1000;
    CoinManager::Add(100);
    EXPECT_EQ(CoinManager::quantity, 1100);
    ExpectSums(100, 100, 100, 100);
    EXPECT_EQ(hud->topCoinText->text, "1,100");
    EXPECT_EQ(hud->coinText->text, "");  // the counter animates this one
    // A gain is also counted by the free delivery, which is why this test adds its manager.
    EXPECT_EQ(FreeDeliveryManager::ins->deliveryCoin, 100);

    CoinManager::Reduce(50);
    EXPECT_EQ(CoinManager::quantity, 1050);
    ExpectSums(100, 100, 100, 100);
    EXPECT_EQ(hud->coinText->text, "1,050");
    EXPECT_EQ(hud->topCoinText->text, "1,050");
    // The total is the all-time earned sum of 100, not the balance of 1,050, so spending leaves it
    // alone.
    EXPECT_EQ(CoinManager::GetTotalQuantity(), 100);
}

TEST_F(CoinManagerTest, OverspendingEmptiesTheBalanceAndRaises) {
    CoinManager::quantity = 30;
    CoinManager::totalCoinEarnednew = 500;
    try {
        // One coin more than the balance raises the error, and the balance must be 0 afterwards,
        // not -1 or the old 30. The earned sums keep their values.
        CoinManager::Reduce(31);
        ADD_FAILURE() << "no error raised";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "CUSTOM ERROR! the coin quantity is negative!!!");
    }
    EXPECT_EQ(CoinManager::quantity, 0);
    EXPECT_EQ(CoinManager::totalCoinEarnednew, 500);
    CoinManager::quantity = 30;
    // Spending exactly what is there is allowed: the limit is below zero, not zero itself.
    CoinManager::Reduce(30);
    EXPECT_EQ(CoinManager::quantity, 0);
}

TEST_F(CoinManagerTest, SavesWholeNumberTextsAndReadsThemBack) {
    CoinManager::quantity = 1234.6;
    CoinManager::totalCoinEarnednew = 98765.4;
    // A half tells the rounding rule apart: 0.5 must be saved as "1", whereas rounding halves to
    // even would give "0".
    CoinManager::totalCoinEarnedDaily = 0.5;
    CoinManager::totalCoinEarnedWeekly = 7;
    // 1e20 does not fit a 64-bit integer, so the text has to be made from the double, with all
    // digits and no exponent.
    CoinManager::totalCoinEarnedMonthly = 1e20;
    // Marks the all-time restart as done; without it the load below would replace 98765 with 10.
    UplayerPrefs::SetInt("ZeroTotalCoin", 1);
    coins->SaveLatestAndTotalCoin();
    EXPECT_EQ(UplayerPrefs::GetString("coinQuantity", ""), "1235");
    EXPECT_EQ(UplayerPrefs::GetString("totalCoinQuantitynew", ""), "98765");
    EXPECT_EQ(UplayerPrefs::GetString("totalCoinQuantityDaily", ""), "1");
    EXPECT_EQ(UplayerPrefs::GetString("totalCoinQuantityMonthly", ""), "100000000000000000000");

    coins->LoadLatestAndTotalCoin();
    EXPECT_EQ(CoinManager::quantity, 1235);
    ExpectSums(98765, 1, 7, 1e20);
}

TEST_F(CoinManagerTest, EventRaceKeepsItsOwnBalanceButSharesThePeriodSums) {
    GameManager::enumRaceType = ENUM_raceType::thunder;
    CoinManager::quantity = 3000;
    CoinManager::totalCoinEarnednew = 40;
    CoinManager::totalCoinEarnedDaily = 5;
    coins->SaveLatestAndTotalCoin();
    // The event race adds "_e" to the keys of the balance and the all-time sum, while the daily
    // sum keeps the shared key.
    EXPECT_EQ(UplayerPrefs::GetString("coinQuantity_e", ""), "3000");
    EXPECT_EQ(UplayerPrefs::GetString("totalCoinQuantitynew_e", ""), "40");
    EXPECT_EQ(UplayerPrefs::GetString("totalCoinQuantityDaily", ""), "5");
    EXPECT_FALSE(UplayerPrefs::HasKey("coinQuantity"));

    GameManager::enumRaceType = ENUM_raceType::central;
    coins->LoadLatestAndTotalCoin();
    // No main-game balance was ever saved, so its starting 20000 appears and not the event's 3000;
    // the daily 5 comes through the shared key.
    EXPECT_EQ(CoinManager::quantity, 20000);
    EXPECT_EQ(CoinManager::totalCoinEarnedDaily, 5);
}

TEST_F(CoinManagerTest, AllTimeSumRestartsOncePerInstallation) {
    UplayerPrefs::SetString("totalCoinQuantitynew", "777");
    coins->LoadLatestAndTotalCoin();
    // The flag is not set yet, so the stored 777 gives way to 10, which is saved along with the
    // flag. With the flag at 1, the second load keeps 777.
    EXPECT_EQ(CoinManager::totalCoinEarnednew, 10);
    EXPECT_EQ(UplayerPrefs::GetString("totalCoinQuantitynew", ""), "10");
    EXPECT_EQ(UplayerPrefs::GetInt("ZeroTotalCoin", 0), 1);
    UplayerPrefs::SetString("totalCoinQuantitynew", "777");
    coins->LoadLatestAndTotalCoin();
    EXPECT_EQ(CoinManager::totalCoinEarnednew, 777);
}

TEST_F(CoinManagerTest, UnreadableSavedAmountsFallBackOneByOne) {
    struct Case {
        const char* key;
        const char* text;
    };
    const Case cases[] = {
        {"coinQuantity", "12abc"},        {"coinQuantity", "NaN"},           {"coinQuantity", ""},
        {"totalCoinQuantitynew", "lots"}, {"totalCoinQuantityDaily", "1,5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = '" + c.text + "'");
        UplayerPrefs::SetInt("ZeroTotalCoin", 1);
        // Good values go in first and the case's bad text then replaces one of them, so the others
        // can prove that a failure stays with its own key.
        UplayerPrefs::SetString("coinQuantity", "5000");
        UplayerPrefs::SetString("totalCoinQuantitynew", "600");
        UplayerPrefs::SetString("totalCoinQuantityDaily", "70");
        UplayerPrefs::SetString(c.key, c.text);
        // Capturing starts right before the load, so a message naming the key comes from the load
        // itself.
        engine::LogCapture log;
        coins->LoadLatestAndTotalCoin();
        EXPECT_TRUE(log.Contains(c.key));
        const std::string key = c.key;
        // An unreadable balance falls back to the main game's starting 20000, an unreadable sum to
        // 0. Text with a readable beginning, such as "12abc", counts as unreadable as a whole.
        EXPECT_EQ(CoinManager::quantity, key == "coinQuantity" ? 20000 : 5000);
        EXPECT_EQ(CoinManager::totalCoinEarnednew, key == "totalCoinQuantitynew" ? 0 : 600);
        EXPECT_EQ(CoinManager::totalCoinEarnedDaily, key == "totalCoinQuantityDaily" ? 0 : 70);
    }
}

TEST_F(CoinManagerTest, DelayedPrizeArrivesAfterItsWait) {
    CoinManager::quantity = 0;
    coins->StartCoroutine(coins->AddCoinDelay(250));
    // The two checks bracket the wait: nothing has come after 1.15 seconds, and the prize is there
    // by 1.25.
    world.Advance(1.15);
    EXPECT_EQ(CoinManager::quantity, 0);
    world.Advance(0.1);
    EXPECT_EQ(CoinManager::quantity, 250);
}

TEST_F(CoinManagerTest, StateDumpHoldsTheAmountsAsNumbers) {
    CoinManager::quantity = 42;
    CoinManager::totalCoinEarnedWeekly = 9;
    // Unlike the saved preferences, which hold texts, the dump must give JSON numbers for these
    // amounts.
    const nlohmann::json state = engine::StateDump::Collect()["CoinManager"];
    EXPECT_EQ(state["quantity"], 42.0);
    EXPECT_EQ(state["totalCoinEarnedWeekly"], 9.0);
}

}  // namespace
