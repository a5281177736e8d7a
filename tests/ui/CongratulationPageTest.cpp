/*
 * Opens the congratulation page for many kinds of reward, presses its buttons and checks what the
 * player is paid. A setter records a reward and raises the page, a button handler pays by the
 * recorded state, and the page then closes or gives way to a waiting reward. The balances are
 * static fields of DiamondManager and CoinManager, so tests that pay in several rows compare
 * differences or reset the balance first. The mouse gate and the quest window are also shared
 * between rows and are put back where a later row depends on them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/UplayerPrefs.h"
#include "playfield/BoxManager.h"
#include "playfield/RacePathManager.h"
#include "progression/QuestGuiController.h"
#include "progression/QuestRepository.h"
#include "session/CoinManager.h"
#include "session/DiamondManager.h"
#include "session/EarningBoosterManager.h"
#include "session/FreeDeliveryManager.h"
#include "session/GameManager.h"
#include "session/LuckySpinMechanism.h"
#include "session/RewardBoxManager.h"
#include "session/SpeedBoosterManager.h"
#include "support/HubWorld.h"
#include "ui/CongratulatonGuiManager.h"
#include "ui/CongratulatonManeger.h"
#include "ui/TutorialManager.h"

namespace {

using State = ENUM_congratulatonState;

// The world, the page and the managers are public because the case lambdas reach them through a
// CongratulationPageTest reference. A test body belongs to a derived class, which may not use
// protected members through a reference to the base.
class CongratulationPageTest : public ::testing::Test {
  public:
    test::HubWorld w;
    CongratulatonManeger* page = nullptr;
    CongratulatonGuiManager* gui = nullptr;
    RacePathManager* race = nullptr;
    TutorialManager* tutorial = nullptr;
    LuckySpinMechanism* spin = nullptr;
    RewardBoxManager* rewardBox = nullptr;
    engine::GameObject* questWindow = nullptr;

    // Leaves 0 diamonds and 20000 coins, the balances that several tests below count from without
    // setting them first.
    void SetUp() override {
        engine::GameObject* managers = w.world.Object("Managers");
        managers->AddComponent<DiamondManager>();
        managers->AddComponent<CoinManager>()->LoadLatestAndTotalCoin();
        race = managers->AddComponent<RacePathManager>();
        tutorial = managers->AddComponent<TutorialManager>();
        spin = managers->AddComponent<LuckySpinMechanism>();
        rewardBox = managers->AddComponent<RewardBoxManager>();
        managers->AddComponent<BoxManager>();
        managers->AddComponent<EarningBoosterManager>();
        managers->AddComponent<FreeDeliveryManager>();
        managers->AddComponent<QuestGuiController>();
        managers->AddComponent<SpeedBoosterManager>();
        questWindow = w.Window("quest", w.full);
        w.hub->QuestWindows = questWindow;
        w.hub->shopWindow = w.Window("shop", w.full);
        BuildPage();
        w.world.Frames(1);
        // Warp prizes are income times length, so the expected amounts below rest on these 100
        // coins a second. The value is set after the first frame, so nothing the managers do while
        // starting can replace it.
        race->incomePerSec = 100;
        w.trace.Clear();
    }

  protected:
    // The manager component sits on the outer object and the page is a child that starts inactive.
    // Hiding the page therefore does not switch off the manager that has to raise it again.
    void BuildPage() {
        engine::GameObject* object = w.world.Object("Congratulation");
        page = object->AddComponent<CongratulatonManeger>();
        engine::GameObject* view = w.world.Object("Page", object);
        view->SetActive(false);
        page->congratulatonPage = view;
        gui = view->AddComponent<CongratulatonGuiManager>();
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
        // The names run from Bonus0 to Bonus12 and match their index, so a test can read from the
        // sprite name which picture the page chose.
        for (int i = 0; i < 13; ++i) gui->bonusSprite.push_back("Bonus" + std::to_string(i));
        page->congratsObject1 = w.world.Object("Decoration1", view);
        page->congratsObject2 = w.world.Object("Decoration2", view);
        page->congratsObject1->SetActive(false);
        page->congratsObject2->SetActive(false);
    }

    // The balances as the store holds them, read back by their own managers.
    double StoredDiamonds() const {
        // Loading overwrites the live balance, so it is kept aside and put back. Callers compare
        // the result with the live balance in one expression, and without the restore that
        // comparison could read the loaded value on both sides and hide a missing save.
        const double now = DiamondManager::quantity;
        DiamondManager::ins->LoadDiamondQuantity();
        const double stored = DiamondManager::quantity;
        DiamondManager::quantity = now;
        return stored;
    }
    double StoredCoins() const {
        const double now = CoinManager::quantity;
        CoinManager::ins->LoadLatestAndTotalCoin();
        const double stored = CoinManager::quantity;
        CoinManager::quantity = now;
        return stored;
    }
};

// Each row raises one kind of page, checks the state it recorded, confirms, and compares both
// balances with the amounts in the row. The stored balances must equal the live ones right after
// the confirm, with no frame run in between.
TEST_F(CongratulationPageTest, ConfirmGrantsByTheRecordedStateAndSavesTheGrantAtOnce) {
    // The amounts are changes, not totals, because the rows run one after another in the same
    // fixture and their grants add up. The check callback holds what only that row has to prove.
    struct Case {
        const char* what;
        std::function<void(CongratulationPageTest&)> open;
        State state;
        double diamonds;
        double coins;
        std::function<void(CongratulationPageTest&)> check;
    };
    const auto none = [](CongratulationPageTest&) {};
    const Case cases[] = {
        {"speed-boost view", [](auto& t) { t.page->ActivateCongratulationPage("1 month"); }, State::none, 0,
         0, none},
        {"lucky spin 20 diamonds",
         [](auto& t) {
             // The spin has to be recorded before the page is shown, because the lucky state pays
             // the recorded prize and only when the page shows that same prize.
             t.spin->RecordFinishedSpin(ENUM_luckyBonus::_20Diamond);
             t.page->SetCongratulatonEvent(ENUM_luckyBonus::_20Diamond);
         },
         State::luckyBonus, 20, 0, none},
        {"time warp 4 h", [](auto& t) { t.page->SetWrapCongratulatonEvent(ENUM_wrapState::_4h, 1440000); },
         State::timeWrap, 0, 1440000, none},
        {"quest diamonds",
         [](auto& t) {
             // The prize is opened on top of the quest window, and the row's check wants that
             // window still open after the confirm.
             t.w.hub->OpenQuestWindow();
             t.page->SetQuestCongratuatonEvent(ENUM_questPrizeType::diamond, 5);
         },
         State::questBonu, 5, 0, [](auto& t) { EXPECT_TRUE(t.questWindow->activeSelf()); }},
        {"shop diamonds",
         [](auto& t) { t.page->SetShopCongratuatonEvent(ENUM_shopRewardType::Diamonds, 12); },
         State::diamondShop, 12, 0, none},
        {"gold ladder",
         [](auto& t) {
             t.page->SetOtherShopCongratonEvent(1, "Ladder", 10);
             // This page waits until the vehicle shop is closed instead of being raised by the
             // call itself, so it gets a frame before the loop checks PageUp.
             t.w.world.Frames(1);
         },
         State::otherShop, 0, 0, none},
        {"speed reward coins",
         [](auto& t) {
             t.page->SetSpeedBoosterRewardCongratuatonEvent(ENUM_boosterReward::speedBooster, 500);
         },
         State::boosterReward, 0, 500, none},
        {"first cross reward", [](auto& t) { t.page->FirstCrossCongratulation(); }, State::firstCrossReward,
         5, 0, none},
        {"second cross reward", [](auto& t) { t.page->SecondCrossCongratulation(); },
         State::secondCrossReward, 5, 0, none},
        {"third cross reward", [](auto& t) { t.page->ThirdCrossCongratulation(); }, State::thirdCrossReward,
         5, 0, none},
        {"reward box gems",
         [](auto& t) {
             // The box page pays according to currentRewardType, so the type is chosen first.
             // FreeGem pays 10 diamonds, and the confirm then moves the type on to FreeCar, which
             // the row's check reads.
             t.rewardBox->currentRewardType = RewardBoxManager::EnumRewardBoxType::FreeGem;
             t.page->SetRewardBoxCongratulationEvent(0);
         },
         State::rewardBox, 10, 0,
         [](auto& t) {
             EXPECT_EQ(t.rewardBox->currentRewardType, RewardBoxManager::EnumRewardBoxType::FreeCar);
         }},
        {"rank rise", [](auto& t) { t.page->RankCongratulation(); }, State::rankUp, 0, 0,
         [](auto& t) { EXPECT_FALSE(t.page->congratsObject1->activeSelf()); }},
        {"banner remover gems", [](auto& t) { t.page->SetRewardBoxCongratulationEvent(4); },
         State::rewardGemForBanner, 7, 0, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double diamonds = DiamondManager::quantity;
        const double coins = CoinManager::quantity;
        c.open(*this);
        EXPECT_TRUE(page->PageUp());
        // A raised page blocks the mouse, whatever kind of reward it shows.
        EXPECT_FALSE(w.gate->activeMouse);
        EXPECT_EQ(page->_enumCongratulatonState, c.state);
        page->ConfrimButton();
        EXPECT_DOUBLE_EQ(DiamondManager::quantity - diamonds, c.diamonds);
        EXPECT_DOUBLE_EQ(CoinManager::quantity - coins, c.coins);
        EXPECT_DOUBLE_EQ(StoredDiamonds(), DiamondManager::quantity);
        EXPECT_DOUBLE_EQ(StoredCoins(), CoinManager::quantity);
        EXPECT_FALSE(page->PageUp());
        // The rank page changes this label to "Checkout", so closing has to bring "Claim" back for
        // the next reward.
        EXPECT_EQ(gui->bonusText2->text, "Claim");
        c.check(*this);
        // The quest row leaves its window open and the mouse blocked. Both are reset here so that
        // the next row starts from the main screen.
        w.hub->CloseQuestWindow(false);
        w.gate->ActiveMouse();
    }
}

// A warp prize's page names the coins its confirm pays.
TEST_F(CongratulationPageTest, LuckyStateGrantsTheSpinsPrizeOnlyWhenThePageShowedIt) {
    // warpLength is the length label in the page text of a time warp, and null for prizes that are
    // not paid as a warp.
    struct Case {
        ENUM_luckyBonus prize;
        std::function<void(CongratulationPageTest&)> check;
        const char* warpLength;
    };
    // With 100 coins a second, 4 hours give 100 * 4 * 3600 = 1,440,000 coins and one day gives
    // 8,640,000, both on top of the 20000 set before each row.
    const Case cases[] = {
        {ENUM_luckyBonus::_4h, [](auto&) { EXPECT_DOUBLE_EQ(CoinManager::quantity, 20000 + 100 * 4 * 3600); },
         "x4h"},
        {ENUM_luckyBonus::_1Day,
         [](auto&) { EXPECT_DOUBLE_EQ(CoinManager::quantity, 20000 + 100 * 24 * 3600); }, "x1 day"},
        {ENUM_luckyBonus::_x4Cars, [](auto&) { EXPECT_EQ(BoxManager::ins->bonusBoxQueue.size(), 4u); },
         nullptr},
        {ENUM_luckyBonus::_150s, [](auto&) { EXPECT_EQ(SpeedBoosterManager::ins->remainingTime, 150); },
         nullptr},
        {ENUM_luckyBonus::_earning5x,
         [](auto&) {
             EXPECT_EQ(EarningBoosterManager::ins->remainingTime, CongratulatonManeger::kLuckyEarningSeconds);
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.prize));
        // The checks compare the whole balance, not a difference, so what an earlier warp paid
        // must not carry over.
        CoinManager::quantity = 20000;
        spin->RecordFinishedSpin(c.prize);
        page->SetCongratulatonEvent(c.prize);
        // The text is copied while the page is up, and the expected text is built afterwards from
        // the coins really paid. The page and the payout thus have to agree on the amount.
        const std::string shown = gui->bonusText->text;
        page->ConfrimButton();
        c.check(*this);
        if (c.warpLength) {
            EXPECT_EQ(shown,
                      CongratulatonGuiManager::LuckyWarpText(c.warpLength, CoinManager::quantity - 20000));
        }
    }
    // A purchase that shows the x5 view for its own boost gets no spin prize on top.
    spin->RecordFinishedSpin(ENUM_luckyBonus::_20Diamond);
    const double diamonds = DiamondManager::quantity;
    page->SetCongratulatonEvent(ENUM_luckyBonus::_earning5x);
    page->ConfrimButton();
    EXPECT_DOUBLE_EQ(DiamondManager::quantity, diamonds);
}

// The step overrides what the pages carry: the warp was opened with 100 coins and the shop prize
// with 50 diamonds, yet each confirm pays 3 diamonds. The balance goes from 0 to 3 to 6 and the
// coins stay at 20000. The grant repeats for as long as the step stays 18.
TEST_F(CongratulationPageTest, TutorialStep18GrantsExactlyThreeDiamondsWhateverTheState) {
    tutorial->currentTutorialId = 18;
    page->SetWrapCongratulatonEvent(ENUM_wrapState::_48h, 100);
    page->ConfrimButton();
    EXPECT_DOUBLE_EQ(DiamondManager::quantity, 3);
    EXPECT_DOUBLE_EQ(CoinManager::quantity, 20000);
    page->SetShopCongratuatonEvent(ENUM_shopRewardType::Diamonds, 50);
    page->ConfrimButton();
    EXPECT_DOUBLE_EQ(DiamondManager::quantity, 6);
}

// The length _xh is shown with picture Bonus6 but has no payout: the 100 passed in is not added
// and the balance stays at 20000.
TEST_F(CongratulationPageTest, WarpOfAnyOtherLengthGrantsNothingButStillPlaysTheCoins) {
    page->SetWrapCongratulatonEvent(ENUM_wrapState::_xh, 100);
    EXPECT_EQ(gui->bonusImage->sprite->name, "Bonus6");
    page->ConfrimButton();
    EXPECT_DOUBLE_EQ(CoinManager::quantity, 20000);
}

// Leaving by the exit pays the plain, undoubled amount, so a prize of 3 offered with the ad button
// still gives 3. The third cross reward pays 5 on confirm but 0 here, because its page shows the
// rank picture, while the first cross reward pays 5 either way.
TEST_F(CongratulationPageTest, ExitActsAsConfirmExceptOnTheRankPicture) {
    struct Case {
        const char* what;
        std::function<void(CongratulatonManeger&)> open;
        double diamonds;
    };
    const Case cases[] = {
        {"quest prize of 3 behind the ad button",
         [](auto& p) { p.SetQuestCongratuatonEvent(ENUM_questPrizeType::diamond, 3); }, 3},
        {"first cross reward", [](auto& p) { p.FirstCrossCongratulation(); }, 5},
        {"third cross reward shows the rank picture", [](auto& p) { p.ThirdCrossCongratulation(); }, 0},
        {"rank rise", [](auto& p) { p.RankCongratulation(); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double before = DiamondManager::quantity;
        // The page gives the mouse back in the condition it found it, so the gate is opened before
        // the page to make the expectation after the exit meaningful.
        w.gate->ActiveMouse();
        c.open(*page);
        page->ExitButton();
        EXPECT_DOUBLE_EQ(DiamondManager::quantity - before, c.diamonds);
        EXPECT_FALSE(page->PageUp());
        EXPECT_FALSE(page->congratsObject2->activeSelf());
        EXPECT_TRUE(w.gate->activeMouse);
        w.hub->CloseQuestWindow(false);
    }
}

// The ad pays twice the amount on the page: 3 becomes 6 and 2 becomes 4. In the last row the exit
// first pays 1 for the quest prize and the ad then pays 4 for the shop prize, which shows that the
// doubling uses the current page and not the earlier quest amount.
TEST_F(CongratulationPageTest, AdDoublesWhatThePageShowedAndLeavesInputAsThePageFoundIt) {
    struct Case {
        const char* what;
        std::function<void(CongratulationPageTest&)> open;
        double diamonds;
        // False where the page was opened over the quest window, which had already blocked the
        // mouse, so closing the page must not unblock it. True where the page was opened from the
        // main screen.
        bool gateAfter;
    };
    const Case cases[] = {
        {"quest prize of 3 from the quest window",
         [](auto& t) {
             t.w.hub->OpenQuestWindow();
             t.page->SetQuestCongratuatonEvent(ENUM_questPrizeType::diamond, 3);
         },
         6, false},
        {"shop prize of 2 on the main screen",
         [](auto& t) { t.page->SetShopCongratuatonEvent(ENUM_shopRewardType::Diamonds, 2); }, 4, true},
        {"shop prize of 2 after a quest prize of 1",
         [](auto& t) {
             t.page->SetQuestCongratuatonEvent(ENUM_questPrizeType::diamond, 1);
             t.page->ExitButton();
             t.w.hub->CloseQuestWindow(false);
             t.page->SetShopCongratuatonEvent(ENUM_shopRewardType::Diamonds, 2);
         },
         1 + 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double before = DiamondManager::quantity;
        c.open(*this);
        // For these small prizes the ad button takes the place of the confirm button. The test
        // calls the handler directly, so the visibility needs its own check.
        EXPECT_TRUE(gui->adsButton->activeSelf());
        EXPECT_FALSE(gui->confirmButton->activeSelf());
        page->ConfirmAdsButton();
        EXPECT_DOUBLE_EQ(DiamondManager::quantity - before, c.diamonds);
        EXPECT_DOUBLE_EQ(StoredDiamonds(), DiamondManager::quantity);
        EXPECT_FALSE(page->PageUp());
        EXPECT_EQ(w.gate->activeMouse, c.gateAfter);
        w.hub->CloseQuestWindow(false);
        w.gate->ActiveMouse();
    }
}

TEST_F(CongratulationPageTest, DeclinedAdLeavesThePageOpenAndGrantsNothing) {
    // Makes the ad request fail. The page must stay up in that case, so the prize is not lost and
    // the player can still take it another way.
    w.ads->answer = false;
    page->SetQuestCongratuatonEvent(ENUM_questPrizeType::diamond, 2);
    page->ConfirmAdsButton();
    EXPECT_TRUE(page->PageUp());
    EXPECT_DOUBLE_EQ(DiamondManager::quantity, 0);
}

// A reward recorded while the page is up is queued and does not replace the one on screen.
// WaitingRewards leaves out the reward being shown, hence 1 and not 2. Confirming the first pays
// it and raises the second in the same call, and the mouse stays blocked until the last page
// closes.
TEST_F(CongratulationPageTest, RewardsRecordedBackToBackBothReachThePlayer) {
    page->SetQuestCongratuatonEvent(ENUM_questPrizeType::diamond, 5);
    page->SetSpeedBoosterRewardCongratuatonEvent(ENUM_boosterReward::speedBooster, 700);
    EXPECT_EQ(gui->bonusText->text, "5");  // the first stays on screen
    EXPECT_EQ(page->WaitingRewards(), 1u);
    page->ConfrimButton();
    EXPECT_DOUBLE_EQ(DiamondManager::quantity, 5);
    EXPECT_TRUE(page->PageUp());  // the second takes its turn
    EXPECT_FALSE(w.gate->activeMouse);
    EXPECT_EQ(page->_enumCongratulatonState, State::boosterReward);
    page->ConfrimButton();
    EXPECT_DOUBLE_EQ(CoinManager::quantity, 20000 + 700);
    EXPECT_FALSE(page->PageUp());
    EXPECT_TRUE(w.gate->activeMouse);
}

// The first argument of ShowRewards is a number of diamonds and the second a number of warp days;
// a zero leaves out its page. The diamond page is up as soon as the coroutine starts, without a
// frame.
TEST_F(CongratulationPageTest, ShowRewardsShowsDiamondsThenTheWarpDays) {
    w.hub->StartCoroutine(page->ShowRewards(5, 0));
    EXPECT_EQ(page->_enumCongratulatonState, State::diamondShop);
    EXPECT_EQ(gui->bonusText->text, "5");
    page->ConfrimButton();
    // Five seconds are longer than the delay before a warp page, so a page wrongly raised for zero
    // days would be seen here.
    w.world.Advance(5);
    EXPECT_FALSE(page->PageUp());

    w.hub->StartCoroutine(page->ShowRewards(0, 2));
    EXPECT_FALSE(page->PageUp());
    // The warp page comes about 2.5 s after the start: not yet at 2.4 s, but up at 2.6 s. Its
    // confirm pays 100 * 2 * 86400 = 17,280,000 coins.
    w.world.Advance(2.4);
    EXPECT_FALSE(page->PageUp());
    w.world.Advance(0.2);
    EXPECT_TRUE(page->PageUp());
    EXPECT_EQ(page->_enumShopRewardType, ENUM_shopRewardType::TimeWrap);
    page->ConfrimButton();
    EXPECT_DOUBLE_EQ(CoinManager::quantity, 20000 + 100.0 * 2 * 86400);
}

// The reward is recorded while the shop is open and has to survive until it closes. Five frames
// with the shop open raise nothing, and one frame after closing is enough. This page shows
// otherShopIcon in place of bonusImage.
TEST_F(CongratulationPageTest, GoldLadderPageWaitsForTheVehicleShopToClose) {
    w.hub->OpenShop();
    page->SetOtherShopCongratonEvent(0, "Discount", 15);
    w.world.Frames(5);
    EXPECT_FALSE(page->PageUp());
    w.hub->CloseShop(false);
    w.world.Frames(1);
    EXPECT_TRUE(page->PageUp());
    EXPECT_EQ(gui->bonusText->text, "All Planes 15% off");
    EXPECT_TRUE(gui->otherShopIcon->gameObject().activeSelf());
    EXPECT_FALSE(gui->bonusImage->gameObject().activeSelf());
}

TEST_F(CongratulationPageTest, ViewsShowTheirTexts) {
    struct Case {
        std::function<void(CongratulatonManeger&)> open;
        std::string text;
        std::string sprite;
    };
    // Warp texts give the amount in thousands: 4 hours at 100 coins a second are 1,440,000,
    // written 1,440K. For an achiement the number selects both the rank text and the medal, and 12
    // is shown with GloryMedal_10, so the medal number does not follow the value without limit.
    const Case cases[] = {
        {[](auto& p) { p.SetCongratulatonEvent(ENUM_luckyBonus::_4h); }, "x4h = 1,440K", "Bonus0"},
        {[](auto& p) { p.SetCongratulatonEvent(ENUM_luckyBonus::_x4Cars); }, "x4", "Bonus1"},
        {[](auto& p) { p.SetCongratulatonEvent(ENUM_luckyBonus::_20Diamond); }, "x20", "Bonus2"},
        {[](auto& p) { p.SetCongratulatonEvent(ENUM_luckyBonus::_3Diamond); }, "x3", "Bonus2"},
        {[](auto& p) { p.SetCongratulatonEvent(ENUM_luckyBonus::_150s); }, "150 second speedx2", "Bonus3"},
        {[](auto& p) { p.SetCongratulatonEvent(ENUM_luckyBonus::_1Day); }, "x1 day = 8,640K", "Bonus4"},
        {[](auto& p) { p.SetCongratulatonEvent(ENUM_luckyBonus::_2Day); }, "x2 day = 17,280K", "Bonus2"},
        {[](auto& p) { p.SetCongratulatonEvent(ENUM_luckyBonus::_earning5x); }, "150 second x5 earnings",
         "Bonus5"},
        {[](auto& p) { p.ActivateCongratulationPage("3 months"); }, "speed boost activated for 3 months",
         "Bonus12"},
        {[](auto& p) { p.SetQuestCongratuatonEvent(ENUM_questPrizeType::coin, 250); }, "250", "Bonus7"},
        {[](auto& p) { p.SetQuestCongratuatonEvent(ENUM_questPrizeType::achiement, 4); },
         "You reached to top 5", "GloryMedal_4"},
        {[](auto& p) { p.SetQuestCongratuatonEvent(ENUM_questPrizeType::achiement, 9); },
         "You reached to top 1000", "GloryMedal_9"},
        {[](auto& p) { p.SetQuestCongratuatonEvent(ENUM_questPrizeType::achiement, 12); },
         "You reached to top 5000", "GloryMedal_10"},
        {[](auto& p) { p.RankCongratulation(); }, "Huge Rank Increase", "Bonus10"},
        {[](auto& p) { p.SecondCrossCongratulation(); }, "X5", "Bonus9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        c.open(*page);
        EXPECT_EQ(gui->bonusText->text, c.text);
        EXPECT_EQ(gui->bonusImage->sprite->name, c.sprite);
        // The page has to be closed before the next row, otherwise the next reward would wait in
        // the queue and the old text would still be on screen.
        page->ExitButton();
    }
    page->RankCongratulation();
    EXPECT_EQ(gui->bonusText2->text, "Checkout");
    EXPECT_EQ(gui->titleText->text, "Congratulations");
    page->ExitButton();
    page->FirstCrossCongratulation();
    EXPECT_EQ(gui->titleText->text, "Daskell Reward");
    // The cross reward shows the diamondReward object and hides the tap-to-close hint.
    EXPECT_FALSE(gui->tapToClose->activeSelf());
    EXPECT_TRUE(gui->diamondReward->activeSelf());
    page->ExitButton();
    // The race type is set before the page opens because the text depends on it: here it speaks of
    // cars, where the discount text of the previous test speaks of planes.
    GameManager::enumRaceType = ENUM_raceType::thunder;
    page->SetOtherShopCongratonEvent(1, "Ladder", 20);
    w.world.Frames(1);
    EXPECT_EQ(gui->bonusText->text, "Cars earnings Increase 20%");
}

}  // namespace

namespace {

// A promotion reward is stored as given when the player claims it, so a game ended with the page
// up keeps it; a slot claimed once pays nothing the next time.
TEST_F(CongratulationPageTest, APromotionRewardIsStoredWhenClaimedAndPaidOnce) {
    const std::string rewarded = ToString(ENUM_prefsKeys::SecondCrossReward);
    page->SecondCrossCongratulation();
    // The reward counts as pending from the moment the page shows it until the claim, and only the
    // claim writes the stored flag.
    EXPECT_TRUE(page->IsPending("cross2"));
    EXPECT_EQ(UplayerPrefs::GetInt(rewarded, 0), 0) << "not before the claim";
    const double before = DiamondManager::quantity;
    page->ConfrimButton();
    EXPECT_FALSE(page->IsPending("cross2"));
    EXPECT_EQ(UplayerPrefs::GetInt(rewarded, 0), 1);
    EXPECT_DOUBLE_EQ(DiamondManager::quantity - before, 5);
    // The flag is already 1, so the page can be opened and confirmed again but adds nothing. The
    // total gain stays at 5 and does not become 10.
    page->SecondCrossCongratulation();
    page->ConfrimButton();
    EXPECT_DOUBLE_EQ(DiamondManager::quantity - before, 5);
}

}  // namespace
