/*
 * Checks the rules by which prizes, warps and boosts are paid: time warps from stores and for
 * diamonds, the lucky spin with its charges and refills, the UFO bonus and the reward box. The
 * fixture builds the hub, the congratulation page and the spin window, and tests set the race's
 * income estimate by hand so that payouts can be worked out. Most flows go from a purchase, a spin
 * or an ad answer to the congratulation page, whose confirm button closes the flow. A rule checked
 * again and again is that a repeated or late answer pays nothing more.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundations/CommonFunctions.h"
#include "foundations/DevelopmentManager.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/TimeManager.h"
#include "foundations/UplayerPrefs.h"
#include "playfield/BoxManager.h"
#include "playfield/CarController.h"
#include "playfield/CarRepository.h"
#include "playfield/RacePathManager.h"
#include "session/BoostManager.h"
#include "session/ChargeLuckyChanceManeger.h"
#include "session/CoinManager.h"
#include "session/DiamondManager.h"
#include "session/EarningBoosterManager.h"
#include "session/GameManager.h"
#include "session/LevelManager.h"
#include "session/LuckySpinMechanism.h"
#include "session/RewardBoxManager.h"
#include "session/SpeedBoosterManager.h"
#include "session/TimeWrap.h"
#include "session/UfoGuiManager.h"
#include "session/UfoManager.h"
#include "support/HubWorld.h"
#include "ui/CongratulatonGuiManager.h"
#include "ui/CongratulatonManeger.h"
#include "ui/TutorialManager.h"
#include "ui/VideoVariablesContainer.h"

namespace {

using Bonus = ENUM_luckyBonus;

// The hub with the economy's managers, the congratulation page and the lucky-spin window; the
// race's income estimate is set by hand.
class EconomyRulesTest : public ::testing::Test {
  protected:
    test::HubWorld w;
    RacePathManager* race = nullptr;
    CongratulatonManeger* page = nullptr;
    ChargeLuckyChanceManeger* charges = nullptr;
    LuckySpinMechanism* spin = nullptr;
    engine::GameObject* managers = nullptr;

    void SetUp() override {
        // This object is kept in a member because the derived fixtures and some tests add further
        // managers to it.
        managers = w.world.Object("Managers");
        managers->AddComponent<DiamondManager>();
        managers->AddComponent<CoinManager>()->LoadLatestAndTotalCoin();
        race = managers->AddComponent<RacePathManager>();
        managers->AddComponent<EarningBoosterManager>();
        managers->AddComponent<SpeedBoosterManager>();
        managers->AddComponent<BoxManager>();
        // Has to exist before BuildSpinWindow, which hangs the countdown text on it.
        charges = w.world.Object("Charges")->AddComponent<ChargeLuckyChanceManeger>();
        w.hub->DiamondShopWindow = w.Window("diamond shop", w.full);
        BuildPage();
        BuildSpinWindow();
        w.world.Frames(1);
        // A first start hands out coins, so both balances are set to 0 after the first frame. The
        // tests can then read a payout straight from the balance.
        CoinManager::quantity = 0;
        DiamondManager::quantity = 0;
    }

    // Builds the congratulation page with the parts it fills in. The manager sits on the outer
    // object and the view below it starts switched off, so PageUp can tell whether a prize has
    // opened the page.
    void BuildPage() {
        engine::GameObject* object = w.world.Object("Congratulation");
        page = object->AddComponent<CongratulatonManeger>();
        engine::GameObject* view = w.world.Object("Page", object);
        view->SetActive(false);
        page->congratulatonPage = view;
        auto* gui = view->AddComponent<CongratulatonGuiManager>();
        page->congratulatonGuiManager = gui;
        gui->bonusImage = w.world.Object("Bonus", view)->AddComponent<engine::Image>();
        gui->otherShopIcon = w.world.Object("OtherShop", view)->AddComponent<engine::Image>();
        gui->bonusText = test::TextUnder(view, "BonusText");
        gui->bonusText2 = test::TextUnder(view, "ClaimText");
        gui->titleText = test::TextUnder(view, "Title");
        gui->confirmButton = w.world.Object("Confirm", view);
        gui->adsButton = w.world.Object("Ads", view);
        gui->tapToClose = w.world.Object("TapToClose", view);
        gui->diamondReward = w.world.Object("DiamondReward", view);
        // Thirteen names, Bonus0 to Bonus12, give the page a sprite list to choose pictures from.
        for (int i = 0; i < 13; ++i) gui->bonusSprite.push_back("Bonus" + std::to_string(i));
    }

    // Builds the spin window with a wheel whose states last exactly one turn, so that advancing
    // the world by kTurnSeconds brings a spin to its end.
    void BuildSpinWindow() {
        engine::GameObject* window = w.Window("spin", w.full);
        w.hub->luckySpinWindow = window;
        spin = window->AddComponent<LuckySpinMechanism>();
        auto* wheel = w.world.Object("Wheel", window)->AddComponent<engine::Animator>();
        wheel->AddState("Idle", 1, true);
        // These are the lowest draws of the six prizes, so each prize gets its state. The state
        // names come from DrawPrize itself, which keeps the wheel and the draw in step.
        for (int r : {1, 7, 9, 12, 31, 66})
            wheel->AddState(LuckySpinMechanism::DrawPrize(r).state, LuckySpinMechanism::kTurnSeconds, false);
        spin->animator = wheel;
        spin->watchingByAdButton = w.world.Object("Ad", window)->AddComponent<engine::Button>();
        spin->UsingDiamondButotn = w.world.Object("Gems", window)->AddComponent<engine::Button>();
        spin->chancesQuantityText = test::TextUnder(window, "Chances");
        spin->exitButton = w.world.Object("Exit", window);
        charges->timerText = test::TextUnder(window, "Timer");
    }

    // The amount as the page displays it, for comparison with the coins really paid.
    std::string PageAmount() const { return page->congratulatonGuiManager->bonusText->text; }
};

// ---------------------------------------------------------------- time warps

TEST_F(EconomyRulesTest, StorePacksPayExactlyTheirHoursAndShowThem) {
    race->incomePerSec = 100;
    // The hours are those of the payout, not always the number in the name times 24: warp_30 is 30
    // * 24 = 720, but warp_360 pays 8760 hours, which is 365 days.
    const std::pair<const char*, double> packs[] = {
        {"warp_30", 720}, {"warp_90", 2160}, {"warp_180", 4320}, {"warp_360", 8760}};
    for (const auto& [sku, hours] : packs) {
        SCOPED_TRACE(sku);
        CoinManager::quantity = 0;
        // The coins are credited by this call and the page just reports them. The check after the
        // confirm makes sure that the button pays nothing on top.
        TimeWrap::BuyPowerUpWrap(sku);
        EXPECT_DOUBLE_EQ(CoinManager::quantity, 100 * hours * 3600);
        ASSERT_TRUE(page->PageUp());
        EXPECT_EQ(page->_enumCongratulatonState, ENUM_congratulatonState::timeWrap);
        EXPECT_EQ(PageAmount(), CongratulatonGuiManager::WarpAmountText(100 * hours * 3600));
        page->ConfrimButton();
        EXPECT_DOUBLE_EQ(CoinManager::quantity, 100 * hours * 3600) << "the confirm adds no 4 hours";
    }
    EXPECT_DOUBLE_EQ(100.0 * 720 * 3600, 259200000);
    CoinManager::quantity = 0;
    // A name outside the known packs pays nothing and opens no page.
    TimeWrap::BuyPowerUpWrap("warp_7");
    EXPECT_DOUBLE_EQ(CoinManager::quantity, 0);
    EXPECT_FALSE(page->PageUp());
}

TEST_F(EconomyRulesTest, WarpsPayTheBaseIncomeInAbsoluteValue) {
    race->incomePerSec = -100;
    TimeWrap::FourHourWrap();
    // 100 * 4 * 3600 = 1440000.
    EXPECT_DOUBLE_EQ(CoinManager::quantity, 1440000) << "a negative estimate pays its absolute value";
    race->incomePerSec = 500;
    // The flag is set directly, without a grant, so the estimate stays at the 500 given here. The
    // warp sees the booster as on and divides by five: 500 / 5 = 100 a second.
    EarningBoosterManager::ins->isTimerRunning = true;
    CoinManager::quantity = 0;
    TimeWrap::HoursWarp(0.5f);
    EXPECT_DOUBLE_EQ(CoinManager::quantity, 100 * 1800) << "the x5 is taken out of the estimate";
    // Two days at the same base of 100: 100 * 2 * 86400 = 17280000. The x5 is taken out on this
    // path as well.
    EXPECT_DOUBLE_EQ(TimeWrap::GetCoinByDays(2), 100.0 * 2 * 86400);
}

TEST_F(EconomyRulesTest, TheBoostsTabShowsAndSellsTheBaseIncomeForDiamonds) {
    engine::GameObject* tab = w.world.Object("Boosts");
    // The tab is kept switched off while its texts are attached. Switching it on is what fills
    // them, so they must be in place by then.
    tab->SetActive(false);
    auto* boosts = tab->AddComponent<BoostManager>();
    boosts->FourDayCostTxt = test::TextUnder(tab, "Four");
    boosts->OneDayCostTxt = test::TextUnder(tab, "One");
    boosts->TwoDayCostTxt = test::TextUnder(tab, "Two");

    // The earning booster on, an estimate of 500: the base is 100 a second.
    race->incomePerSec = 500;
    EarningBoosterManager::ins->isTimerRunning = true;
    tab->SetActive(true);
    // FourDayCostTxt shows four hours of the base income: 100 * 14400 = 1440000 coins.
    // OneDayCostTxt shows 100 * 86400 = 8640000.
    EXPECT_EQ(boosts->FourDayCostTxt->text, CommonFunctions::GetShowableCoinWithUnit(1440000));
    EXPECT_EQ(boosts->OneDayCostTxt->text, CommonFunctions::GetShowableCoinWithUnit(8640000));
    // Exactly the price, so the balance ends at 0 and the purchase goes through to the page.
    DiamondManager::quantity = 45;
    boosts->FourDayWrap();
    EXPECT_DOUBLE_EQ(DiamondManager::quantity, 0);
    ASSERT_TRUE(page->PageUp());
    EXPECT_EQ(page->_enumWrapState, ENUM_wrapState::_4h);
    page->ConfrimButton();
    // Purchase and confirm together pay the four hours once, at the base of 100 a second.
    EXPECT_DOUBLE_EQ(CoinManager::quantity, 1440000);

    // The speed booster's doubling: the tab shows the base, the payment counts the doubling.
    EarningBoosterManager::ins->isTimerRunning = false;
    CarController::isCarsFaster = true;
    // Shown and paid amounts differ on purpose here. The tab halves 200 to a base of 100 and shows
    // 1440000 for four hours, while the day is paid at the full 200: 200 * 86400 = 17280000.
    race->incomePerSec = 200;
    boosts->Refresh();
    EXPECT_EQ(boosts->FourDayCostTxt->text, CommonFunctions::GetShowableCoinWithUnit(1440000));
    CoinManager::quantity = 0;
    DiamondManager::quantity = 225;
    boosts->OneDayWrap();
    page->ConfrimButton();
    EXPECT_DOUBLE_EQ(CoinManager::quantity, 200.0 * 86400);

    // Not enough for this warp, so no diamonds go, no page opens and the diamond shop comes up
    // instead.
    DiamondManager::quantity = 399;
    boosts->TwoDayWrap();
    EXPECT_DOUBLE_EQ(DiamondManager::quantity, 399) << "nothing taken";
    EXPECT_FALSE(page->PageUp());
    EXPECT_TRUE(w.hub->DiamondShopWindow->activeSelf());
}

// A diamond purchase the balance does not cover takes nothing, tells the player why and opens
// the diamond shop over the window it came from.
TEST_F(EconomyRulesTest, ADiamondPurchaseTheBalanceDoesNotCoverSaysWhyAndOpensTheShop) {
    w.topBar->warningMsg = w.world.Object("WarningMsg");
    engine::GameObject* boostsTab = w.Window("boosts", w.full);
    auto* boosts = boostsTab->AddComponent<BoostManager>();
    // Puts the shop at the bottom of the window stack, so that it can be found on top later only
    // if the purchase moved it there.
    w.hub->DiamondShopWindow->SetAsFirstSibling();
    struct Case {
        const char* what;
        double diamonds;
        std::function<void()> buy;
    };
    // Each balance lies below its price: 18 against 45, 224 against 225, 4 against 5 and 2 against
    // 3. The last case calls Reduce directly, so the message and the shop are shown to come with
    // any refused payment.
    const Case cases[] = {
        {"4-hour warp", 18, [boosts] { boosts->FourDayWrap(); }},
        {"24-hour warp", 224, [boosts] { boosts->OneDayWrap(); }},
        {"48-hour warp", 399, [boosts] { boosts->TwoDayWrap(); }},
        {"spin for diamonds", 4, [this] { spin->RoundByDiamond(); }},
        {"any other price", 2, [] { DiamondManager::Reduce(3); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the message, its text and the shop, so that what is seen after the purchase comes
        // from this case and not from the one before.
        w.topBar->warningMsg->SetActive(false);
        w.topBar->messageText->text.clear();
        w.hub->CloseDiamondShop(false);
        DiamondManager::quantity = c.diamonds;
        c.buy();
        EXPECT_DOUBLE_EQ(DiamondManager::quantity, c.diamonds) << "nothing taken";
        EXPECT_FALSE(page->PageUp());
        EXPECT_TRUE(w.topBar->warningMsg->activeSelf());
        EXPECT_EQ(w.topBar->messageText->text, DiamondManager::kShortMessage);
        ASSERT_TRUE(w.hub->DiamondShopWindow->activeSelf());
        // The last sibling is the window drawn on top, so the index must be the number of windows
        // minus one.
        EXPECT_EQ(w.hub->DiamondShopWindow->GetSiblingIndex(), static_cast<int>(w.full->childCount()) - 1)
            << "over the window the purchase came from";
        // Back to the bottom, ready for the next case to lift it again.
        w.hub->DiamondShopWindow->SetAsFirstSibling();
    }
}

// ---------------------------------------------------------------- lucky spin

TEST(LuckySpinDraw, TheDrawsBoundariesFallWhereTheOddsSay) {
    // Both ends of each range are tried. Over the draws 1 to 99 the ranges hold 6, 2, 3, 19, 35
    // and 34 numbers, in the order listed here, which add up to 99.
    const std::pair<int, Bonus> cases[] = {
        {1, Bonus::_20Diamond}, {6, Bonus::_20Diamond}, {7, Bonus::_1Day},       {8, Bonus::_1Day},
        {9, Bonus::_4h},        {11, Bonus::_4h},       {12, Bonus::_earning5x}, {30, Bonus::_earning5x},
        {31, Bonus::_150s},     {65, Bonus::_150s},     {66, Bonus::_x4Cars},    {99, Bonus::_x4Cars}};
    for (const auto& [r, prize] : cases) EXPECT_EQ(LuckySpinMechanism::DrawPrize(r).bonus, prize) << r;
}

TEST_F(EconomyRulesTest, TheFifthChargeStartsTheTwelveHourCountdown) {
    // The pair holds the charges left and the time the last one was used, in seconds, with -1 for
    // no refill pending. Starting with one charge makes the next spin the one that empties it.
    charges->chance_LastCharge = {1, -1};
    w.hub->OpenLuckySpin();
    w.world.Frames(1);
    EXPECT_EQ(spin->chancesQuantityText->text, "(1/5)");
    spin->RoundByWatchingAd();
    EXPECT_EQ(charges->GetCountChance(), 0);
    EXPECT_EQ(spin->chancesQuantityText->text, "(0/5)");
    EXPECT_FALSE(spin->watchingByAdButton->interactable());
    // Twelve hours are 12 * 3600 = 43200 seconds. The countdown starts the moment the last charge
    // goes, and that moment is recorded as the last charge time.
    EXPECT_EQ(charges->timer, 43200);
    EXPECT_EQ(charges->timerText->text, "Next Free Spin In 12 : 00 : 00");
    EXPECT_EQ(charges->GetLastChargeTime(), static_cast<int>(TimeManager::CurrentTime_seconds()));
    // A little over one second gives a single tick, from 12:00:00 to 11:59:59.
    w.world.Advance(1.05);
    EXPECT_EQ(charges->timerText->text, "Next Free Spin In 11 : 59 : 59");
    // The turn has to finish before the page opens, and the prize must be confirmed before the
    // next spin is tried.
    w.world.Advance(LuckySpinMechanism::kTurnSeconds);
    page->ConfrimButton();

    // No charge left: the ad button asks for nothing, diamonds still spin.
    spin->RoundByWatchingAd();
    EXPECT_EQ(spin->spins, 1);
    DiamondManager::quantity = 5;
    spin->RoundByDiamond();
    // Five diamonds pay for a spin even with no charges left, and that path leaves the charge
    // count alone.
    EXPECT_EQ(spin->spins, 2);
    EXPECT_DOUBLE_EQ(DiamondManager::quantity, 0);
    EXPECT_EQ(charges->GetCountChance(), 0) << "never below zero";
    w.world.Advance(LuckySpinMechanism::kTurnSeconds);
    page->ConfrimButton();
    spin->RoundByDiamond();
    EXPECT_TRUE(w.hub->DiamondShopWindow->activeSelf()) << "too few diamonds open the shop";
}

TEST_F(EconomyRulesTest, AnAdAnswerThatComesTwiceSpinsOnce) {
    charges->chance_LastCharge = {5, -1};
    w.hub->OpenLuckySpin();
    w.world.Frames(1);
    // The ad answer is held back in pending, so the test decides when it arrives and how often.
    w.ads->holdAnswer = true;
    spin->RoundByWatchingAd();
    auto answer = w.ads->pending;
    ASSERT_TRUE(answer);
    // The first answer starts the spin and uses one charge, from 5 to 4. The second comes from the
    // same request and must do neither.
    answer(true);
    answer(true);
    EXPECT_EQ(spin->spins, 1);
    EXPECT_EQ(charges->GetCountChance(), 4);
    w.ads->pending(false);
    EXPECT_EQ(charges->GetCountChance(), 4) << "a declined ad uses no charge";
}

TEST_F(EconomyRulesTest, TheConfirmPaysThePrizeTheSpinOpenedThePageWith) {
    charges->chance_LastCharge = {5, -1};
    w.hub->OpenLuckySpin();
    w.world.Frames(1);
    DiamondManager::quantity = 5;
    spin->RoundByDiamond();
    // Calling this during a turn must not replace the prize being drawn or count as a second spin.
    spin->StartRounding(0);  // ignored: a turn is under way
    EXPECT_EQ(spin->spins, 1);
    // The draw is random here, so the prize is noted and the checks further down branch on it.
    const Bonus drawn = spin->_enumLuckySpinState;
    w.world.Advance(LuckySpinMechanism::kTurnSeconds + 0.1);
    ASSERT_TRUE(page->PageUp());
    // Showing the window again moves the last result on to the 4-hour prize; the page still
    // pays its own, once.
    w.hub->CloseLuckySpin();
    // Opening the window again changes _enumLuckySpinState while the earlier prize is still
    // waiting on the page. The page therefore has to keep its own prize and not read the window's
    // current state.
    w.hub->OpenLuckySpin();
    w.world.Frames(1);
    EXPECT_EQ(spin->_enumLuckySpinState, Bonus::_4h);
    race->incomePerSec = 100;
    const double diamondsBefore = DiamondManager::quantity;
    page->ConfrimButton();
    // Twenty diamonds can be checked exactly. For other prizes the coins must differ from 100 * 4
    // * 3600 = 1440000, which is what the state left by reopening the window would pay. If the
    // draw was the 4-hour prize itself, the two cannot be told apart.
    if (drawn == Bonus::_20Diamond) {
        EXPECT_DOUBLE_EQ(DiamondManager::quantity, diamondsBefore + 20);
    } else if (drawn != Bonus::_4h) {
        EXPECT_NE(CoinManager::quantity, 100.0 * 4 * 3600) << "not the 4-hour prize";
    }
    // The confirm must also clear the prize from the list of those still owed, or it could be paid
    // again.
    EXPECT_EQ(spin->DumpState()["unpaidPrizes"], 0);
}

TEST_F(EconomyRulesTest, TheWheelTurnsOnFromWhereTheLastPrizeLeftIt) {
    charges->chance_LastCharge = {5, -1};
    w.hub->OpenLuckySpin();
    w.world.Frames(1);
    const struct {
        int r;
        float from;
    } spins[] = {{9, 0}, {31, 0}, {31, 0.17518248f}};
    // The starting point depends on the prize before, not on the one being drawn: 31 comes up
    // twice and starts from 0 the first time and from about 0.175 the second. The first spin has
    // no earlier prize and starts from 0.
    for (const auto& turn : spins) {
        // Cleared by hand so that StartRounding is not turned away as a second call during a turn.
        spin->isRounding = false;
        spin->StartRounding(turn.r);
        EXPECT_FLOAT_EQ(spin->animator->normalizedTime(), turn.from) << turn.r;
        w.world.Advance(LuckySpinMechanism::kTurnSeconds + 0.1);
        page->ConfrimButton();
    }
}

TEST_F(EconomyRulesTest, ChargesLoadSafelyAndRefillAfterARestartThirteenHoursOn) {
    // Early in the day, so that 13 hours on is the same local day.
    w.world.clock().Set(*engine::ParseIso8601("2026-01-15T06:00:00Z"));
    const std::string key = ToString(ENUM_prefsKeys::LastChargeChance);
    // The count is held between 0 and 5. The -3 becomes 0, and the 9 becomes 5 and loses its time
    // of 120, since a full set waits for no refill. Unreadable text gives a full set, and a valid
    // pair loads unchanged.
    const std::pair<const char*, std::array<int, 2>> stored[] = {
        {"[-3,-1]", {0, -1}}, {"[9,120]", {5, -1}}, {"not json", {5, -1}}, {"[3,-1]", {3, -1}}};
    for (const auto& [text, expected] : stored) {
        UplayerPrefs::SetString(key, text);
        charges->LoadLastChargeChance();
        EXPECT_EQ(charges->chance_LastCharge, expected) << text;
    }
    charges->SetChanceCount(-1);
    EXPECT_EQ(charges->GetCountChance(), 0);

    // The last charge used now; the game ends and starts again 13 hours later the same day.
    const int usedAt = static_cast<int>(TimeManager::CurrentTime_seconds());
    UplayerPrefs::SetString(key, "[0," + std::to_string(usedAt) + "]");
    engine::GameObject::Destroy(&charges->gameObject());
    // Lets the destruction finish before the manager of the next start is created under the same
    // object name.
    w.world.Frames(1);
    w.world.clock().Set(w.world.clock().UtcNow() + std::chrono::hours(13));
    auto* later = w.world.Object("Charges")->AddComponent<ChargeLuckyChanceManeger>();
    w.world.Frames(1);
    later->LoadLastChargeChance();
    EXPECT_EQ(later->GetCountChance(), 0);
    EXPECT_LE(later->timer, 0) << "the countdown starts at or below 0";
    // The load itself still reports 0 charges. The first tick of the overdue countdown fills them
    // to 5 and sets the timer to -1, meaning none is running.
    w.world.Advance(1.05);
    EXPECT_EQ(later->GetCountChance(), 5);
    EXPECT_EQ(later->timer, -1);
}

TEST_F(EconomyRulesTest, ANewLocalDayRefillsEvenWithARefillPending) {
    // The last check was the day before the world's date, so the daily refill applies even though
    // the stored pair says a charge was used at 5000 and a refill is pending.
    UplayerPrefs::SetString(ToString(ENUM_prefsKeys::LastCheckedDate), "2026-01-14");
    UplayerPrefs::SetString(ToString(ENUM_prefsKeys::LastChargeChance), "[0,5000]");
    engine::GameObject::Destroy(&charges->gameObject());
    w.world.Frames(1);
    auto* today = w.world.Object("Charges")->AddComponent<ChargeLuckyChanceManeger>();
    w.world.Frames(1);
    today->LoadLastChargeChance();
    EXPECT_EQ(today->GetCountChance(), 5);
    EXPECT_EQ(today->GetLastChargeTime(), -1);
    EXPECT_EQ(today->lastCheckDate, "2026-01-15");
    // The refilled pair is written back at once. Otherwise another start on the same day would
    // read the old empty pair again.
    EXPECT_EQ(UplayerPrefs::GetString(ToString(ENUM_prefsKeys::LastChargeChance), ""), "[5,-1]");
}

// ---------------------------------------------------------------- UFO

class UfoTest : public EconomyRulesTest {
  protected:
    // These are added on top of the economy fixture, and its SetUp has to run first because it
    // creates the object that holds the managers.
    UfoManager* ufo = nullptr;
    LevelManager* level = nullptr;
    DevelopmentManager* dev = nullptr;

    void SetUp() override {
        EconomyRulesTest::SetUp();
        level = managers->AddComponent<LevelManager>();
        // Level index 5 is high enough for the UFO to appear. At index 4 the cycle stops, as the
        // period test shows.
        level->currentLevel.index = 5;
        dev = managers->AddComponent<DevelopmentManager>();
        ufo = w.world.Object("Ufo")->AddComponent<UfoManager>();
        ufo->ufoPrefab = [](engine::GameObject& object) { object.SetName("UfoObject"); };
        // The hub gets the window as a function that fills an object. Adding UfoGuiManager in it
        // is what gives the tests a page to claim from or close.
        w.hub->ufoWindow = [](engine::GameObject& object) {
            object.SetName("UfoWindow");
            object.AddComponent<UfoGuiManager>();
        };
        GameManager::enumRaceType = ENUM_raceType::central;
        w.world.Frames(1);
    }
};

TEST_F(UfoTest, TheDrawGivesEarningsFiveTimesInNineAndTheGoldenBoxGrowsFromLevelSix) {
    for (int draw = 1; draw <= 9; ++draw)
        EXPECT_EQ(UfoManager::DrawBonus(draw), draw <= 5 ? Bonus::_earning5x : Bonus::_x4Cars) << draw;
    CarRepository::carOrder = std::vector<STRUCT_order>(10, STRUCT_order{});
    CarRepository::carsLength = 10;
    // Entry 5 gets a gift value of its own, and the two levels tried next sit on either side of
    // the point where it starts to count: 5 still gives 0, and 6 gives 5.
    CarRepository::carOrder[5].gift = 2;
    CarRepository::lastFreeCar = 5;
    EXPECT_EQ(UfoManager::GoldenBoxLevel(), 0) << "the default gift level";
    CarRepository::lastFreeCar = 6;
    EXPECT_EQ(UfoManager::GoldenBoxLevel(), 5);
}

TEST_F(UfoTest, ThePeriodIsAMinuteOrHalfOneUnderTheTestSwitchAndLowLevelsStopTheCycle) {
    ufo->SetTimer();
    EXPECT_EQ(ufo->remainingTime, 60);
    dev->UfoManagerTest = true;
    ufo->SetTimer();
    EXPECT_EQ(ufo->remainingTime, 30);
    // Just past the half minute of the test switch, so exactly one UFO is due.
    w.world.Advance(30.1);
    EXPECT_EQ(ufo->ufosMade, 1);
    EXPECT_FALSE(ufo->CountdownRunning()) << "the flying UFO starts the next period";

    level->currentLevel.index = 4;
    ufo->SetTimer();
    // The switch is still on, so 31 seconds cover a whole period. It runs out, makes no UFO and
    // starts nothing new, which leaves the count at 1.
    w.world.Advance(31);
    EXPECT_EQ(ufo->ufosMade, 1) << "no UFO at level index 4";
    EXPECT_FALSE(ufo->CountdownRunning()) << "and no further countdown";
}

TEST_F(UfoTest, TutorialSteps22And23PostponeTheUfoByAFullPeriod) {
    auto* tutorial = managers->AddComponent<TutorialManager>();
    for (int step : {22, 23}) {
        tutorial->currentTutorialId = step;
        // Set to 0 so that the 60 checked below must come from the postponement and not from an
        // earlier SetTimer.
        ufo->remainingTime = 0;
        ufo->InstantiateHelicopter(false);
        EXPECT_EQ(ufo->ufosMade, 0) << step;
        EXPECT_EQ(ufo->remainingTime, 60);
        EXPECT_TRUE(ufo->CountdownRunning());
    }
}

TEST_F(UfoTest, AnAdAnswerGrantsOnceAndNotAfterThePageWasClosed) {
    w.ads->holdAnswer = true;
    // Draw 3 lies in the range 1 to 5, so the bonus is the earning boost, worth 120 seconds here.
    // Draw 8, used further down, is in the golden box range.
    ufo->RandomBonus(3);
    ASSERT_NE(UfoGuiManager::ins, nullptr);
    ufo->WatchAdsButton();
    // The callback is copied, because pending is reused by the next ad request.
    auto answer = w.ads->pending;
    answer(true);
    answer(true);
    EXPECT_EQ(ufo->claims, 1);
    EXPECT_EQ(EarningBoosterManager::ins->getBy, ENUM_RewardItems::byHelicopter);
    EXPECT_EQ(EarningBoosterManager::ins->remainingTime, 120);
    EXPECT_TRUE(ufo->CountdownRunning());

    ufo->RandomBonus(8);
    ufo->WatchAdsButton();
    answer = w.ads->pending;
    // The page is closed while the ad answer is still out. When the answer arrives there is no
    // open offer left to grant, so claims stays at 1.
    ufo->ClosePage();
    answer(true);
    EXPECT_EQ(ufo->claims, 1) << "a page closed without a claim pays nothing later";

    ufo->RandomBonus(8);
    // The bonus costs 3 diamonds. With 2 the shop opens and the offer stays claimable, so the same
    // page can be paid for once the balance is 3.
    DiamondManager::quantity = 2;
    ufo->DiamondButton();
    EXPECT_EQ(ufo->claims, 1);
    EXPECT_DOUBLE_EQ(DiamondManager::quantity, 2);
    EXPECT_TRUE(w.hub->DiamondShopWindow->activeSelf());
    DiamondManager::quantity = 3;
    ufo->DiamondButton();
    EXPECT_EQ(ufo->claims, 2);
    EXPECT_DOUBLE_EQ(DiamondManager::quantity, 0);
    // Four queued boxes plus the two claims make 6.
    EXPECT_EQ(BoxManager::ins->bonusBoxQueue.size() + ufo->DumpState()["claims"].get<size_t>(), 6u)
        << "the golden box queues its four boxes with no board";
}

// ---------------------------------------------------------------- reward box

class RewardBoxTest : public EconomyRulesTest {
  protected:
    RewardBoxManager* box = nullptr;
    LevelManager* level = nullptr;

    void SetUp() override {
        EconomyRulesTest::SetUp();
        level = managers->AddComponent<LevelManager>();
        // Level index 4 is the lowest at which the box timer runs, so tests start with the cycle
        // active.
        level->currentLevel.index = 4;
        w.hub->rewardBoxPage = w.Window("reward box", w.full);
        box = w.world.Object("RewardBox")->AddComponent<RewardBoxManager>();
        GameManager::enumRaceType = ENUM_raceType::central;
        w.world.Frames(1);
    }
};

TEST_F(RewardBoxTest, TheBoxIsDueEveryThreeMinutesFromLevelIndexFour) {
    // More than three minutes pass at level index 3 and nothing becomes due. That time is not
    // counted later either, since another 179 seconds at index 4 are still too few.
    level->currentLevel.index = 3;
    w.world.Advance(200);
    EXPECT_FALSE(box->timeToDropRewardBox) << "paused below level index 4";
    level->currentLevel.index = 4;
    w.world.Advance(179);
    EXPECT_FALSE(box->timeToDropRewardBox);
    // 179 + 2 = 181 seconds, just past the three minutes.
    w.world.Advance(2);
    EXPECT_TRUE(box->timeToDropRewardBox);
    EXPECT_GT(VideoVariablesContainer::rewardBoxTimer, 170);
}

TEST_F(RewardBoxTest, TheOfferCountdownRunsOnlyFromVehicleLevelEight) {
    VideoVariablesContainer::startSpecialCounter = true;
    CarRepository::lastFreeCar = 7;
    // At vehicle level 7 the countdown stands still: 25 seconds pass and the interval is still 20.
    // At level 8, 21 seconds run it down to 0 and switch the counter off.
    w.world.Advance(25);
    EXPECT_FLOAT_EQ(VideoVariablesContainer::intervalInSeconds, 20);
    CarRepository::lastFreeCar = 8;
    w.world.Advance(21);
    EXPECT_FALSE(VideoVariablesContainer::startSpecialCounter);
    EXPECT_FLOAT_EQ(VideoVariablesContainer::intervalInSeconds, 0);
}

TEST_F(RewardBoxTest, AClaimPaysOnceAndTheCycleGoesOnAcrossARestart) {
    CarRepository::lastFreeCar = 2;
    EXPECT_EQ(RewardBoxManager::FreeCarLevel(), 1);
    // Set directly instead of waiting out three minutes. The click then clears it and opens the
    // page.
    box->timeToDropRewardBox = true;
    box->OnBoxClick();
    EXPECT_FALSE(box->timeToDropRewardBox);
    EXPECT_TRUE(w.hub->rewardBoxPage->activeSelf());
    w.ads->holdAnswer = true;
    box->OnClaimClick();
    auto answer = w.ads->pending;
    // The first answer claims and closes the box page; the repeated one must not add a second
    // claim.
    answer(true);
    answer(true);
    EXPECT_EQ(box->claims, 1);
    EXPECT_FALSE(w.hub->rewardBoxPage->activeSelf());
    ASSERT_TRUE(page->PageUp());
    EXPECT_EQ(page->_enumCongratulatonState, ENUM_congratulatonState::rewardBox);
    page->ConfrimButton();
    EXPECT_DOUBLE_EQ(DiamondManager::quantity, 10) << "free diamonds first";
    // The claim moves the reward type on from 0 to 1 and stores it, so the order survives a
    // restart.
    EXPECT_EQ(box->rewardType, 1);
    EXPECT_EQ(UplayerPrefs::GetInt(ToString(ENUM_prefsKeys::lastRewardBoxType), -1), 1);

    engine::GameObject::Destroy(&box->gameObject());
    // The old manager has to be gone before the new one is made. The 1 checked afterwards can then
    // come only from the stored type.
    w.world.Frames(1);
    auto* again = w.world.Object("RewardBox")->AddComponent<RewardBoxManager>();
    w.world.Frames(1);
    EXPECT_EQ(again->rewardType, 1) << "the free vehicle is next after a restart";
    // The four types form a ring: from 1 it goes to 2 and 3, and then back to 0, the diamonds.
    for (int expected : {2, 3, 0}) {
        again->NextRewardType();
        EXPECT_EQ(again->rewardType, expected);
    }
}

}  // namespace
