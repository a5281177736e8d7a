/*
 * Checks coin, diamond and gold balances in a test world: what a first start loads, how amounts
 * are saved as text and read back, which gains and payments are refused, and how the gold exchange
 * page prices an amount. The base fixture puts the managers on one object and wires a top bar, so
 * a balance change can also be read from its texts. Balances and the exchange rate are static
 * members, so the tests that loop over cases overwrite them between rounds. The derived fixture
 * adds the exchange page, which the tests drive through its button methods, typed text and held
 * keys while they advance world time by hand.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Debug.h"
#include "foundations/LogManager.h"
#include "foundations/TimeManager.h"
#include "foundations/UplayerPrefs.h"
#include "services/ConsentMenu.h"
#include "services/FirebaseAnalytics.h"
#include "session/CoinManager.h"
#include "session/DiamondManager.h"
#include "session/GameManager.h"
#include "session/GoldHudManager.h"
#include "session/GoldManager.h"
#include "session/TycoonBoosterManager.h"
#include "store/MemberShipManager.h"
#include "support/TestWorld.h"
#include "support/TopBarView.h"
#include "ui/GameHudController.h"
#include "ui/HudEvenetHandler.h"

namespace {

// Instance calls such as loads and saves go through these pointers, while balances are read from
// the static members. The pointers are borrowed: the components sit on objects made through the
// world and must not be used after it is gone.
class CurrenciesTest : public ::testing::Test {
  protected:
    test::TestWorld world;
    CoinManager* coins = nullptr;
    DiamondManager* diamonds = nullptr;
    GoldManager* gold = nullptr;
    GameHudController* hud = nullptr;
    TycoonBoosterManager* tycoon = nullptr;

    void SetUp() override {
        world.Object("Prefs")->AddComponent<UplayerPrefs>();
        engine::GameObject* managers = world.Object("Managers");
        coins = managers->AddComponent<CoinManager>();
        diamonds = managers->AddComponent<DiamondManager>();
        gold = managers->AddComponent<GoldManager>();
        tycoon = managers->AddComponent<TycoonBoosterManager>();
        hud = test::TopBarWithTexts(world.Object("Hud"));
    }

    // Runs the three loads one after another. After the store has been emptied, this gives the
    // amounts of a first start.
    void LoadAll() {
        coins->LoadLatestAndTotalCoin();
        diamonds->LoadDiamondQuantity();
        gold->LoadGold();
    }
};

TEST_F(CurrenciesTest, FirstStartAmounts) {
    struct Case {
        ENUM_raceType race;
        double coins;
    };
    // The starting coins depend on the race type: 20000 for central and 2000 for thunder. Diamonds
    // and gold start at 0 in both.
    for (const Case& c : {Case{ENUM_raceType::central, 20000}, Case{ENUM_raceType::thunder, 2000}}) {
        SCOPED_TRACE(static_cast<int>(c.race));
        GameManager::enumRaceType = c.race;
        UplayerPrefs::DeleteAll();
        // The two 5s play the part of leftovers. A load that kept the old static value when
        // nothing is saved would show 5 instead of 0.
        DiamondManager::quantity = 5;
        GoldManager::quantity = 5;
        LoadAll();
        EXPECT_EQ(CoinManager::quantity, c.coins);
        EXPECT_EQ(DiamondManager::quantity, 0);
        EXPECT_EQ(GoldManager::quantity, 0);
    }
}

TEST_F(CurrenciesTest, WholeNumberTextsRoundTripUnderTheModeKeys) {
    struct Case {
        ENUM_raceType race;
        const char* goldKey;
    };
    for (const Case& c :
         {Case{ENUM_raceType::central, "GoldQuantity"}, Case{ENUM_raceType::thunder, "GoldQuantity_e"}}) {
        SCOPED_TRACE(c.goldKey);
        GameManager::enumRaceType = c.race;
        // Emptying the store keeps the first round's "42" and 5800 from satisfying the second
        // round's checks, since the diamond keys are the same in both modes.
        UplayerPrefs::DeleteAll();
        // The saves write whole numbers and round instead of cutting: 41.5 goes out as "42" and
        // 2.4 as "2". The fraction is lost for good, so the loads further down give 42 and 2.
        DiamondManager::quantity = 41.5;
        DiamondManager::lastGetDiamondTime = 5800;
        GoldManager::quantity = 2.4;
        diamonds->SaveDiamondQuantity();
        gold->SaveGold();
        EXPECT_EQ(UplayerPrefs::GetString("DiamondQuantity", ""), "42");  // one balance in both modes
        EXPECT_EQ(UplayerPrefs::GetInt("LastTime", 0), 5800);
        EXPECT_EQ(UplayerPrefs::GetString(c.goldKey, ""), "2");
        // The memory values are set to something other than the saved ones, so the equal values
        // below can come only from the loads.
        DiamondManager::quantity = 0;
        DiamondManager::lastGetDiamondTime = -1;
        GoldManager::quantity = 0;
        diamonds->LoadDiamondQuantity();
        gold->LoadGold();
        EXPECT_EQ(DiamondManager::quantity, 42);
        EXPECT_EQ(DiamondManager::lastGetDiamondTime, 5800);
        EXPECT_EQ(GoldManager::quantity, 2);
    }
}

TEST_F(CurrenciesTest, UnreadableSavedAmountsFallBackToTheirDefaults) {
    // The log checks need messages written during the loads, so logging is switched on and the
    // capture is in place before the first load runs.
    world.Object("Log")->AddComponent<LogManager>()->IsDevelopmentLoggingEnabled = true;
    UplayerPrefs::SetString("DiamondQuantity", "many");
    UplayerPrefs::SetString("GoldQuantity", "7");
    UplayerPrefs::SetString("LastTime", "yesterday");
    // An unreadable day is treated differently from an unreadable amount: "yesterday" leaves the
    // 12 already in memory, while "many" turns the diamonds into 0. The readable gold text next to
    // them still loads as 7.
    DiamondManager::lastGetDiamondTime = 12;
    engine::LogCapture log;
    diamonds->LoadDiamondQuantity();
    gold->LoadGold();
    EXPECT_EQ(DiamondManager::quantity, 0);
    EXPECT_EQ(DiamondManager::lastGetDiamondTime, 12);
    EXPECT_EQ(GoldManager::quantity, 7);
    EXPECT_TRUE(log.Contains("DiamondQuantity"));
    // No -1 was ever stored. The unreadable text first becomes -1, and the load then resets that
    // negative amount to 0, which is why the message names it.
    EXPECT_TRUE(log.Contains("Diamond quantity is -1, resetting to 0"));

    // "Infinity" is a text many number parsers accept, so parsing without an error is not enough.
    // The balance must end at 0, not at infinity and not at the 7 loaded a moment ago.
    UplayerPrefs::SetString("GoldQuantity", "Infinity");
    gold->LoadGold();
    EXPECT_EQ(GoldManager::quantity, 0);
}

TEST_F(CurrenciesTest, DiamondsIgnoreNegativeGainsAndOpenTheShopWhenShort) {
    auto* hub = world.Object("Hub")->AddComponent<HudEvenetHandler>();
    engine::GameObject* shop = world.Object("DiamondShop");
    shop->SetActive(false);
    hub->DiamondShopWindow = shop;
    // A negative gain is dropped, not subtracted: 10 and then -4 leaves 10, not 6. The top bar
    // text must agree with the balance.
    DiamondManager::Add(10);
    DiamondManager::Add(-4);
    EXPECT_EQ(DiamondManager::quantity, 10);
    EXPECT_EQ(hud->diamondQuantityText->text, "10");
    // 11 is one more than the balance, so nothing is taken. The refusal shows up as the shop
    // window opening and byOtherPage being set on the hub.
    DiamondManager::Reduce(11);
    EXPECT_EQ(DiamondManager::quantity, 10);
    EXPECT_TRUE(shop->activeSelf());
    EXPECT_TRUE(hub->byOtherPage);
    // The comparison includes the exact amount and counts fractions: with 10 diamonds, 10 is
    // covered and 10.5 is not.
    EXPECT_FALSE(DiamondManager::HaveGemsToSpendForMiniGame(10.5));
    EXPECT_TRUE(DiamondManager::HaveGemsToSpendForMiniGame(10));
    DiamondManager::Reduce(10);
    EXPECT_EQ(DiamondManager::quantity, 0);
    EXPECT_EQ(hud->diamondQuantityText->text, "0");
}

TEST_F(CurrenciesTest, MiniGameDiamondsAreSavedAtOnce) {
    DiamondManager::quantity = 3;
    // A negative reward changes nothing and does not save either, as the missing key shows.
    DiamondManager::GiveRewardMiniGame(-2);
    EXPECT_FALSE(UplayerPrefs::HasKey("DiamondQuantity"));
    // 3 + 12 = 15 reaches the store within the same call, unlike the plain Add below, which leaves
    // the stored text at "15" while the balance in memory is 16.
    DiamondManager::GiveRewardMiniGame(12);
    EXPECT_EQ(DiamondManager::quantity, 15);
    EXPECT_EQ(UplayerPrefs::GetString("DiamondQuantity", ""), "15");
    DiamondManager::Add(1);
    EXPECT_EQ(UplayerPrefs::GetString("DiamondQuantity", ""), "15");  // a plain gain waits for the save
}

TEST_F(CurrenciesTest, MemberGetsTheDailyDiamondsOncePerDay) {
    world.Object("Clock")->AddComponent<TimeManager>();
    auto* member = world.Object("Member")->AddComponent<MemberShipManager>();
    const int today = TimeManager::ins->Today();
    // The day number fits a count from 2010-01-01: sixteen years with four leap days make 5844
    // days, and 14 more reach 15 January, which gives 5858.
    EXPECT_EQ(today, 5858);  // 2026-01-15

    diamonds->AddDailyDiamond();
    EXPECT_EQ(DiamondManager::quantity, 0);  // no membership time left

    // With membership time left, the first call pays 20 and stores today's number under LastTime.
    // The second call finds that day already paid, so the balance is 20 and not 40.
    member->remainingTime = 3600;
    diamonds->AddDailyDiamond();
    diamonds->AddDailyDiamond();
    EXPECT_EQ(DiamondManager::quantity, 20);
    EXPECT_EQ(UplayerPrefs::GetInt("LastTime", -1), today);

    // A restart on the same day whose first save comes before the daily check pays nothing.
    diamonds->SaveDiamondQuantity();
    DiamondManager::quantity = 0;
    // A fresh start has no payment day in memory, shown here as -1. The load has to bring the
    // saved day back before the next save; otherwise that save would write -1 over LastTime and
    // the daily check would pay another 20.
    DiamondManager::lastGetDiamondTime = -1;
    diamonds->LoadDiamondQuantity();
    diamonds->SaveDiamondQuantity();
    diamonds->AddDailyDiamond();
    EXPECT_EQ(DiamondManager::quantity, 20);

    // The clock moves on to the next day, so one more payment is due: 20 + 20 = 40.
    world.clock().Set(*engine::ParseIso8601("2026-01-16T08:00:00Z"));
    diamonds->AddDailyDiamond();
    EXPECT_EQ(DiamondManager::quantity, 40);
}

TEST_F(CurrenciesTest, DiamondCollectWaitsForTheConsentPage) {
    engine::GameObject* consent = world.Object("Consent");
    ConsentMenu::staticMenu = consent;
    // The routine is started on the diamond manager, so the same object must be asked whether it
    // still runs.
    const engine::RoutineHandle collect = diamonds->StartCoroutine(diamonds->ShowDiamondCollect());
    world.Advance(2);
    EXPECT_TRUE(diamonds->IsRunning(collect));
    // Hiding the consent object is what releases the routine. The 0.6 s leaves room for a wait
    // that does not notice the change in the very next frame.
    consent->SetActive(false);
    world.Advance(0.6);
    EXPECT_FALSE(diamonds->IsRunning(collect));
}

TEST_F(CurrenciesTest, GoldRateFallsWithTheUpgradeLevel) {
    struct Case {
        int level;
        float rate;
    };
    // Each upgrade level takes 275 coins off the base rate of 10000: level 2 gives 10000 - 550 =
    // 9450 and level 29 gives 10000 - 7975 = 2025.
    for (const Case& c : {Case{0, 10000}, Case{1, 9725}, Case{2, 9450}, Case{28, 2300}, Case{29, 2025}}) {
        SCOPED_TRACE(c.level);
        tycoon->exchangeRateCurrentLevel = c.level;
        gold->SetExchangeRate();
        EXPECT_FLOAT_EQ(GoldManager::exchangeRate, c.rate);
    }
}

TEST_F(CurrenciesTest, RateIsSetOnStart) {
    tycoon->exchangeRateCurrentLevel = 3;
    // Nothing here calls SetExchangeRate. The first frame has to do it from the level set above:
    // 10000 - 3 * 275 = 9175.
    world.Frames(1);
    EXPECT_FLOAT_EQ(GoldManager::exchangeRate, 9175);
}

TEST_F(CurrenciesTest, ExchangeTakesCoinsOnlyWhenTheyCoverTheGold) {
    tycoon->exchangeRateCurrentLevel = 2;
    gold->SetExchangeRate();
    CoinManager::quantity = 100000;
    // At level 2 a piece of gold costs 9450 coins, and 100000 / 9450 is about 10.58, cut down to
    // 10. Eleven would cost 103950, so that exchange must leave both balances alone.
    EXPECT_EQ(GoldManager::MaxGoldCanExchange(), 10);
    EXPECT_FALSE(GoldManager::HasEnoughCoinForExchange(11));
    GoldManager::Exchange(11);
    EXPECT_EQ(GoldManager::quantity, 0);
    EXPECT_EQ(CoinManager::quantity, 100000);
    GoldManager::Exchange(10);
    EXPECT_EQ(GoldManager::quantity, 10);
    // Ten pieces cost 94500 coins, which leaves 5500. Paying out coins must not touch the earned
    // total, so that stays at 0.
    EXPECT_EQ(CoinManager::quantity, 5500);
    EXPECT_EQ(CoinManager::totalCoinEarnednew, 0);
    EXPECT_EQ(hud->goldQuantityText->text, "10");
    // Two exchanges were tried but one event is logged, so the refused one reports nothing. The
    // size is asserted because the lines below index the list.
    ASSERT_EQ(FirebaseAnalytics::loggedEvents.size(), 1u);
    EXPECT_EQ(FirebaseAnalytics::loggedEvents[0].name, "Gold");
    EXPECT_EQ(FirebaseAnalytics::loggedEvents[0].parameterName, "Add");
    EXPECT_EQ(FirebaseAnalytics::loggedEvents[0].parameterValue, "10");
}

TEST_F(CurrenciesTest, GoldOverspendingDoesNothing) {
    GoldManager::quantity = 4;
    GoldManager::Reduce(5);
    EXPECT_EQ(GoldManager::quantity, 4);
    EXPECT_TRUE(FirebaseAnalytics::loggedEvents.empty());
    // Gold may hold fractions in memory: 4 - 1.5 = 2.5, and the event carries "1.5" unrounded.
    // Whole numbers come in only when the balance is saved.
    GoldManager::Reduce(1.5);
    EXPECT_EQ(GoldManager::quantity, 2.5);
    ASSERT_EQ(FirebaseAnalytics::loggedEvents.size(), 1u);
    EXPECT_EQ(FirebaseAnalytics::loggedEvents[0].parameterName, "Reduce");
    EXPECT_EQ(FirebaseAnalytics::loggedEvents[0].parameterValue, "1.5");
}

TEST_F(CurrenciesTest, StateDumpsHoldNumbers) {
    DiamondManager::quantity = 7;
    DiamondManager::lastGetDiamondTime = 5858;
    GoldManager::quantity = 3;
    const nlohmann::json state = engine::StateDump::Collect();
    EXPECT_EQ(state["DiamondManager"]["quantity"], 7.0);
    // The dump turns the stored day number into a readable date, while the balances stay numbers.
    EXPECT_EQ(state["DiamondManager"]["lastGetDiamondDate"], "2026-01-15");
    EXPECT_EQ(state["GoldManager"]["quantity"], 3.0);
    EXPECT_EQ(state["GoldManager"]["exchangeRate"], 10000.0);
}

// Adds the exchange page to the currency fixture. SetUp does not build the page; each test calls
// OpenPage itself, so that it can set the upgrade level and the rate beforehand.
class GoldHudManagerTest : public CurrenciesTest {
  protected:
    GoldHudManager* page = nullptr;

    engine::InputField* field = nullptr;

    static engine::Button* ButtonUnder(engine::GameObject* parent, std::string name) {
        return engine::GameObject::Create(std::move(name), parent)->AddComponent<engine::Button>();
    }

    void OpenPage(double coinBalance) {
        CoinManager::quantity = coinBalance;
        // The page and everything it refers to are put together between BeginBuild and EndBuild.
        // The page needs its fields set when it starts: tests read filled texts right after
        // OpenPage, with no frame in between.
        world.runtime().BeginBuild();
        engine::GameObject* object = world.Object("GoldExchange");
        page = object->AddComponent<GoldHudManager>();
        field = engine::GameObject::Create("Amount", object)->AddComponent<engine::InputField>();
        // Connects the end of an edit to the page by hand, so that DeactivateInputField on the
        // field leads to EndTriggerInputField.
        field->onEndEdit.AddListener([this](const std::string&) { page->EndTriggerInputField(); });
        page->goldToExchangeText = field;
        page->coinNeededText = test::TextUnder(object, "CoinNeeded");
        page->ExchangeRateText = test::TextUnder(object, "Rate");
        page->ExchangeRateOffRate = test::TextUnder(object, "RateOff");
        page->ExchangeButton = ButtonUnder(object, "Exchange");
        page->addButton = ButtonUnder(object, "Add");
        page->reduceButton = ButtonUnder(object, "Reduce");
        page->maxButton = ButtonUnder(object, "Max");
        page->minButton = ButtonUnder(object, "Min");
        world.runtime().EndBuild();
    }
};

TEST_F(GoldHudManagerTest, PageShowsTheRateAndWhatTheAmountCosts) {
    tycoon->exchangeRateCurrentLevel = 2;
    gold->SetExchangeRate();
    OpenPage(20000);
    EXPECT_EQ(page->ExchangeRateText->text, "(9450");
    // The discount is measured against the base rate: (10000 - 9450) / 10000 = 5.5%.
    EXPECT_EQ(page->ExchangeRateOffRate->text, "5.5%\nOFF");
    EXPECT_EQ(field->text(), "1");
    EXPECT_EQ(page->coinNeededText->text, "9,450");
    EXPECT_TRUE(page->isAllowedToExchange);
    // 1 + 2 = 3 pieces cost 3 * 9450 = 28350, more than the 20000 held. The price is still shown,
    // but exchanging and adding are blocked.
    page->AddOne(2);
    EXPECT_EQ(page->coinNeededText->text, "28,350");
    EXPECT_FALSE(page->isAllowedToExchange);
    EXPECT_FALSE(page->addButton->interactable());
    EXPECT_FALSE(page->minButton->interactable());
    // 3 - 5 would be -2, so the amount stops at 1. One piece costs 9450, which 20000 covers, and
    // the exchange button comes back.
    page->ReduceOne(5);
    EXPECT_EQ(page->currentGold, 1);
    EXPECT_TRUE(page->ExchangeButton->interactable());
}

TEST_F(GoldHudManagerTest, MaxMinAndExchange) {
    OpenPage(35000);
    // At the base rate 35000 coins buy 3.5 pieces, cut down to 3. The exchange costs 30000, leaves
    // 5000 and puts the amount back to 1.
    page->SetMax();
    EXPECT_EQ(page->currentGold, 3);
    page->Exchange();
    EXPECT_EQ(GoldManager::quantity, 3);
    EXPECT_EQ(CoinManager::quantity, 5000);
    EXPECT_EQ(page->currentGold, 1);
    page->SetMax();
    EXPECT_EQ(page->currentGold, 1);  // nothing affordable still shows 1
    EXPECT_FALSE(page->isAllowedToExchange);
    // The page is not allowed to exchange at this point, so the call does nothing and gold stays
    // at 3.
    page->Exchange();
    EXPECT_EQ(GoldManager::quantity, 3);
    page->AddOne(4);
    page->SetMin();
    EXPECT_EQ(page->currentGold, 1);
}

TEST_F(GoldHudManagerTest, TypedAmountsThatAreNotPositiveNumbersGiveOne) {
    // The balance is far above the cost of any amount used here, so affordability does not affect
    // the results.
    OpenPage(1e9);
    struct Case {
        const char* typed;
        double gold;
    };
    for (const Case& c : {Case{"0", 1}, Case{"abc", 1}, Case{"-3", 1}, Case{"", 1}, Case{"25", 25}}) {
        SCOPED_TRACE(c.typed);
        // Starting from 1, this gives 7, a value none of the cases expects, so a typed text that
        // was ignored would be noticed.
        page->AddOne(6);
        page->OnValueChange();
        // A value change puts the field into integer mode for typing, and the end of the edit puts
        // it back to Standard. A shown amount such as "1,500" contains a comma, which is no digit.
        EXPECT_EQ(field->contentType, engine::ContentType::IntegerNumber);
        EXPECT_EQ(field->text(), "7");
        field->ActivateInputField();
        field->SetText(c.typed);
        // The field may filter what is set while it takes integers, so the comparison uses the
        // text it actually holds, not the text of the case.
        const std::string typing = field->text();
        page->UpdateStatistics();  // no refresh while typing
        EXPECT_EQ(field->text(), typing);
        field->DeactivateInputField();
        EXPECT_EQ(page->currentGold, c.gold);
        EXPECT_EQ(field->contentType, engine::ContentType::Standard);
        EXPECT_EQ(field->text(), c.gold == 25 ? "25" : "1");
        // Puts the amount back to 1, so that the next round's AddOne(6) gives 7 again.
        page->SetMin();
    }
    // The shown amount carries group separators; ending an edit without typing keeps it.
    page->AddOne(1499);
    EXPECT_EQ(field->text(), "1,500");
    field->ActivateInputField();
    field->DeactivateInputField();
    // A reader that stopped at the comma would give 1 here instead of 1500.
    EXPECT_EQ(page->currentGold, 1500);
}

TEST_F(GoldHudManagerTest, HoldingAddSpeedsUpInCubedSteps) {
    OpenPage(1e12);
    page->HoldAddKey();
    // The first repeat comes about half a second after the press: nothing has changed at 0.49 s,
    // and the amount has grown by 0.51 s.
    world.Advance(0.49);
    EXPECT_EQ(page->currentGold, 1);
    world.Advance(0.02);
    EXPECT_EQ(page->currentGold, 2);  // the first repeat adds 1
    while (page->ratioCount < 4) world.Frames(1);
    // Repeats one to four add 1 each: 1 + 4 = 5.
    EXPECT_EQ(page->currentGold, 5);
    while (page->ratioCount < 9) world.Frames(1);
    // Repeats five to nine add 2 cubed, 8 each, so 40 more makes 45.
    EXPECT_EQ(page->currentGold, 5 + 5 * 8);
    while (page->ratioCount < 10) world.Frames(1);
    // The tenth repeat adds 3 cubed, 27, which makes 72. The base of the cube grows by one every
    // five repeats.
    EXPECT_EQ(page->currentGold, 45 + 27);
    page->PointerUp();
    // Letting go stops the repeats and clears the counter, so the next hold begins with steps of 1
    // again.
    world.Advance(0.5);
    EXPECT_EQ(page->currentGold, 72);
    EXPECT_EQ(page->ratioCount, 0);
}

TEST_F(GoldHudManagerTest, HoldingReduceStopsAtOne) {
    OpenPage(1e12);
    page->currentGold = 12;
    page->HoldReduceKey();
    world.Advance(0.5);
    EXPECT_EQ(page->currentGold, 11);
    world.Advance(1.0);
    EXPECT_EQ(page->currentGold, 1);
    // The routine ends by itself once the amount is down to 1; PointerUp is never called here.
    EXPECT_FALSE(page->IsRunning(page->holdButton));
}

}  // namespace
