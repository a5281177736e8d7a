/*
 * Drives the HUD's window hub inside a small test world and checks which steps an open or close
 * performs and in what order: pages, banners, interstitials, the input gate and the top bar. The
 * base fixture gives the hub probe windows that write to one shared trace; a test runs an action
 * through w.Steps and compares the lines it added. Windows sit under a full-page or a half-page
 * parent, and the hub's idle answer depends on what is up under those two, so a page left up
 * changes later results. A derived fixture adds touch and back-key handling for the reopening loop
 * and the exit window. Race type and stored preferences outlive a single action, so tests that
 * loop over cases restore or overwrite them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Input.h"
#include "engine/core/Screen.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundations/ENUM_eventPrefsKeys.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/TimeManager.h"
#include "foundations/UplayerPrefs.h"
#include "minigames/rescue/MiniGameManager.h"
#include "services/ConsentMenu.h"
#include "session/GameManager.h"
#include "session/LevelManager.h"
#include "session/SplashManager.h"
#include "store/LimitedTimeOfferHandler.h"
#include "store/MemberShipManager.h"
#include "store/StoreManager.h"
#include "support/ConnectedStore.h"
#include "support/HubWorld.h"
#include "support/RescueBoard.h"
#include "ui/BlockerManager.h"
#include "ui/CongratulatonManeger.h"
#include "ui/MobileEventController.h"
#include "ui/TouchController.h"

namespace {

using Steps = std::vector<std::string>;

// Base fixture with one hub and a full set of hidden windows. The parent chosen for a window
// matters as much as its name: pages under w.full or w.half make the hub count as busy, which
// decides whether some closes may open the gate.
class WindowHubTest : public ::testing::Test {
  protected:
    // Must stay the first member: members are initialised in declaration order, and hub below is
    // read out of w.
    test::HubWorld w;
    HudEvenetHandler* hub = w.hub;
    LevelManager* level = nullptr;
    LimitedTimeOfferHandler* offers = nullptr;
    StoreManager* store = nullptr;

    // The name given to w.Window becomes the prefix of its trace lines, so "shop" yields "shop on"
    // and "shop off". Renaming a window here breaks the expected step lists further down.
    void SetUp() override {
        hub->shopWindow = w.Window("shop", w.full);
        hub->speedXTwoWindow = w.Window("speed", w.half);
        hub->DiamondShopWindow = w.Window("diamonds", w.full);
        hub->CurrencyExchangeWindow = w.Window("exchange", w.half);
        hub->luckySpinWindow = w.Window("spin", w.full);
        hub->QuestWindows = w.Window("quest", w.full);
        hub->BoostsWindow = w.Window("boosts", w.full);
        hub->dailyRewardsWindow = w.Window("daily", w.full);
        hub->rateUsWindow = w.Window("rateus", w.half);
        hub->carExhibitionPage = w.Window("exhibition", w.full);
        hub->installFirstCrossObject = w.Window("cross1", w.half);
        hub->LimitedTimeOfferObject = w.Window("offer", w.full);
        // The exit window gets a parent of its own, outside the full and half pages, so showing it
        // does not make the hub count as busy. The back-key test needs this: a second key press
        // can close the window only while no page is up.
        hub->exitWindow = w.Window("exit", w.world.Object("Popups"));
        hub->userInfoWindow = w.Window("profile", w.full);
        hub->PowerUpShop = w.Window("powerup", w.full);
        hub->MemberWindow = w.Window("member", w.full);
        hub->MiniPackWindow = w.Window("minipack", w.half);
        hub->bigSaleWindow = w.Window("bigsale", w.full);
        hub->freeUpgradeWindow = w.Window("freeupgrade", w.half);
        hub->rewardBoxPage = w.Window("rewardbox", w.full);
        hub->installSecondCrossObject = w.Window("cross2", w.half);
        hub->FreeGoldMemberShipPopUp = w.Window("gold", w.half);
        hub->DescriptionPageForVipMemberShip = w.Window("description", w.half);
        // The UFO field holds a builder and not a window. The hub hands it a page on open, and the
        // builder names that page so that tests can look it up, then adds a probe so that showing
        // and hiding it reach the trace.
        hub->ufoWindow = [this](engine::GameObject& page) {
            page.SetName("UfoCopy");
            page.AddComponent<test::Probe>(w.trace, "ufo on", "ufo off");
        };
        level = w.world.Object("Level")->AddComponent<LevelManager>();
        offers = w.world.Object("Offers")->AddComponent<LimitedTimeOfferHandler>();
        offers->limitedTimeOffer2 = w.Window("offer2", w.full);
        store = w.world.Object("Store")->AddComponent<StoreManager>();
        w.world.Object("Member")->AddComponent<MemberShipManager>();
        // Comes last, so that anything traced while the world was being built is dropped before a
        // test starts.
        w.trace.Clear();
    }
};

// Runs every case on the same hub. The preparation runs outside w.Steps and is not compared; only
// the steps of the action itself are. Since state carries over from case to case, the end of the
// loop puts the hub back to idle, and a new case that changes anything else has to restore it
// itself.
TEST_F(WindowHubTest, OpenAndCloseSequencesRunTheirStepsInOrder) {
    struct Case {
        const char* what;
        std::function<void(HudEvenetHandler&)> before;
        std::function<void(HudEvenetHandler&)> action;
        Steps steps;
        // Expected value of hub->openWindow after the action. It does not simply mean that a
        // window is up: opening the shop leaves it false, while opening the diamond shop or the
        // lucky spin sets it to true.
        bool openWindowAfter;
    };
    const auto nothing = [](HudEvenetHandler&) {};
    // The lists are compared whole, so an added, missing or swapped step fails the case. An
    // "interstitial N" line marks a request, not proof that an ad appeared: opening the exchange
    // over the diamond shop lists "interstitial 4" here, while the later exchange test takes the
    // same path and finds w.ads->shown empty.
    const Case cases[] = {
        {"shop open",
         nothing,
         [](HudEvenetHandler& h) { h.OpenShop(); },
         {"banner sub", "gate closed", "shop on", "coins shown", "click"},
         false},
        {"shop close with sound",
         [](HudEvenetHandler& h) { h.OpenShop(); },
         [](HudEvenetHandler& h) { h.CloseShop(true); },
         {"arm", "interstitial 10", "shop off", "level bar back", "click", "banner main", "gate open"},
         false},
        {"speed-x2 open",
         nothing,
         [](HudEvenetHandler& h) { h.OpenSpeedXTwo(); },
         {"banner sub", "arm", "gate closed", "speed on", "click", "coins shown"},
         false},
        {"speed-x2 close",
         [](HudEvenetHandler& h) { h.OpenSpeedXTwo(); },
         [](HudEvenetHandler& h) { h.CloseSpeedXTwo(); },
         {"interstitial 7", "speed off", "banner main", "gate open", "click", "level bar back"},
         false},
        {"diamond shop open",
         nothing,
         [](HudEvenetHandler& h) { h.OpenDiamondShop(false); },
         {"banner sub", "diamonds on", "click", "coins shown", "gate closed"},
         true},
        {"diamond shop close with sound",
         [](HudEvenetHandler& h) { h.OpenDiamondShop(false); },
         [](HudEvenetHandler& h) { h.CloseDiamondShop(true); },
         {"interstitial 4", "diamonds off", "click", "banner main", "level bar back", "gate open"},
         false},
        {"lucky spin open",
         nothing,
         [](HudEvenetHandler& h) { h.OpenLuckySpin(); },
         {"arm", "banner sub", "gate closed", "spin on", "click", "coins shown"},
         true},
        {"lucky spin close",
         [](HudEvenetHandler& h) { h.OpenLuckySpin(); },
         [](HudEvenetHandler& h) { h.CloseLuckySpin(); },
         {"interstitial 2", "banner main", "spin off", "click", "level bar back", "gate open"},
         false},
        {"quest close",
         [](HudEvenetHandler& h) { h.OpenQuestWindow(); },
         [](HudEvenetHandler& h) { h.CloseQuestWindow(true); },
         {"interstitial 3", "banner main", "quest off", "click", "level bar back", "gate open"},
         false},
        {"daily open removes the banners",
         nothing,
         [](HudEvenetHandler& h) { h.OpenDailyRewardsWindow(); },
         {"banner destroy", "gate closed", "daily on", "click", "destroy main banner"},
         false},
        {"daily close asks for its interstitial last",
         [](HudEvenetHandler& h) { h.OpenDailyRewardsWindow(); },
         [](HudEvenetHandler& h) { h.CloseDailyRewardsWindow(); },
         {"daily off", "banner main", "gate open", "click", "arm", "interstitial 6"},
         false},
        {"daily close while hidden does nothing",
         nothing,
         [](HudEvenetHandler& h) { h.CloseDailyRewardsWindow(); },
         {},
         false},
        {"rate-us open removes the banners and plays no click",
         nothing,
         [](HudEvenetHandler& h) { h.OpenRateUsWindow(); },
         {"banner destroy", "gate closed", "bar hidden", "rateus on"},
         true},
        {"rate-us close",
         [](HudEvenetHandler& h) { h.OpenRateUsWindow(); },
         [](HudEvenetHandler& h) { h.CloseRateUsWindow(); },
         {"banner main", "rateus off", "click", "bar shown", "gate open"},
         false},
        {"other shop below level index 10 opens nothing",
         [this](HudEvenetHandler&) { level->currentLevel.index = 9; },
         [](HudEvenetHandler& h) { h.OpenOtherShop(); },
         {},
         false},
        {"other shop from the profile at level index 10",
         [this](HudEvenetHandler& h) {
             // Index 10 is the first value at which the other shop opens; the case before uses 9
             // and expects no steps. The clean-up does not reset the level, so it stays at 10 for
             // the cases that follow.
             level->currentLevel.index = 10;
             h.OpenUserInfoWindow();
         },
         [](HudEvenetHandler& h) { h.OpenOtherShop(); },
         // The profile's close finds nothing up yet and opens the gate; the shop shuts it again.
         {"profile off", "click", "gate open", "banner sub", "gate closed", "shop on", "coins shown", "click",
          "click"},
         false},
        {"power-up shop open",
         nothing,
         [](HudEvenetHandler& h) { h.OpenPowerUpShop(); },
         {"banner sub", "gate closed", "powerup on", "coins shown", "click"},
         false},
        {"power-up shop close runs the speed close too, without its interstitial",
         [](HudEvenetHandler& h) { h.OpenPowerUpShop(); },
         [](HudEvenetHandler& h) { h.ClosePowerUpShop(); },
         {"powerup off", "level bar back", "gate open", "banner main", "click"},
         false},
        {"exchange over the diamond shop closes it silently",
         [](HudEvenetHandler& h) { h.OpenDiamondShop(false); },
         [](HudEvenetHandler& h) { h.OpenCurrencyExchange(); },
         {"banner sub", "interstitial 4", "diamonds off", "level bar back", "gate open", "exchange on",
          "click", "coins shown", "gate closed"},
         false},
        {"exchange close with sound",
         [](HudEvenetHandler& h) { h.OpenCurrencyExchange(); },
         [](HudEvenetHandler& h) { h.CloseCurrencyExchange(true); },
         {"exchange off", "click", "banner main", "level bar back", "gate open"},
         false},
        {"diamond shop opened over another page keeps the coins on close",
         [](HudEvenetHandler& h) { h.OpenDiamondShop(true); },
         [](HudEvenetHandler& h) { h.CloseDiamondShop(true); },
         {"interstitial 4", "diamonds off", "click", "banner main", "gate open"},
         false},
        {"quest open",
         nothing,
         [](HudEvenetHandler& h) { h.OpenQuestWindow(); },
         {"banner sub", "arm", "gate closed", "quest on", "click", "coins shown"},
         true},
        {"boosts open",
         nothing,
         [](HudEvenetHandler& h) { h.OpenBoostWindow(); },
         {"banner sub", "gate closed", "boosts on", "click", "coins shown"},
         true},
        {"boosts close",
         [](HudEvenetHandler& h) { h.OpenBoostWindow(); },
         [](HudEvenetHandler& h) { h.CloseBoostWindow(); },
         {"banner main", "boosts off", "click", "level bar back", "gate open"},
         false},
        {"mini-game pack open",
         nothing,
         [](HudEvenetHandler& h) { h.OpenMiniPackWindow(); },
         {"banner sub", "gate closed", "minipack on", "click"},
         true},
        {"mini-game pack close",
         [](HudEvenetHandler& h) { h.OpenMiniPackWindow(); },
         [](HudEvenetHandler& h) { h.CloseMiniPackWindow(); },
         {"banner main", "minipack off", "click", "gate open"},
         false},
        {"mini-game pack in an event race only checks the banner",
         [](HudEvenetHandler&) { GameManager::enumRaceType = ENUM_raceType::thunder; },
         [](HudEvenetHandler& h) {
             h.OpenMiniPackWindow();
             h.CloseMiniPackWindow();
             // The race type is static and the loop's clean-up does not touch it, so the case puts
             // it back itself, after both calls have run under the event race. Left at thunder, it
             // would carry over into the cases that follow.
             GameManager::enumRaceType = ENUM_raceType::central;
         },
         {"banner sub", "banner main"},
         false},
        {"membership open",
         nothing,
         [](HudEvenetHandler& h) { h.OpenMemberWindow(); },
         {"banner sub", "gate closed", "member on", "click", "bar hidden"},
         true},
        {"membership close closes the diamond shop silently",
         [](HudEvenetHandler& h) { h.OpenMemberWindow(); },
         [](HudEvenetHandler& h) { h.CloseMemberWindow(); },
         {"banner main", "interstitial 4", "member off", "click", "bar shown", "gate open"},
         false},
        {"big sale open",
         nothing,
         [](HudEvenetHandler& h) { h.OpenBigSaleWindow(); },
         {"banner sub", "gate closed", "bigsale on", "click", "bar hidden"},
         false},
        {"big sale close",
         [](HudEvenetHandler& h) { h.OpenBigSaleWindow(); },
         [](HudEvenetHandler& h) { h.CloseBigSaleWindow(); },
         {"banner main", "bigsale off", "click", "bar shown", "gate open"},
         false},
        {"UFO open copies its page",
         nothing,
         [](HudEvenetHandler& h) { h.OpenUfoWindow(); },
         {"gate closed", "banner sub", "ufo on"},
         false},
        {"free delivery hooks show no window",
         nothing,
         [](HudEvenetHandler& h) {
             // Both hooks run in one action because there is no page to look at between them: the
             // trace holds just the gate, the click and the bar, first for the open and then for
             // the close.
             h.OpenFreeDeliveryWindow();
             h.CloseFreeDeliveryWindow();
         },
         {"gate closed", "click", "bar hidden", "click", "bar shown", "gate open"},
         false},
        {"free upgrade open",
         nothing,
         [](HudEvenetHandler& h) { h.OpenFreeUpgradeWindow(); },
         {"gate closed", "freeupgrade on"},
         true},
        {"free upgrade close",
         [](HudEvenetHandler& h) { h.OpenFreeUpgradeWindow(); },
         [](HudEvenetHandler& h) { h.CloseFreeUpgradeWindow(); },
         {"freeupgrade off", "click", "gate open"},
         false},
        {"reward box open",
         nothing,
         [](HudEvenetHandler& h) { h.OpenRewardBoxPage(); },
         {"banner sub", "gate closed", "rewardbox on"},
         false},
        {"reward box close leaves the gate to the box",
         [](HudEvenetHandler& h) { h.OpenRewardBoxPage(); },
         [](HudEvenetHandler& h) { h.CloseRewardBoxPage(); },
         {"rewardbox off", "banner main"},
         false},
        {"exhibition open",
         nothing,
         [](HudEvenetHandler& h) { h.OpenCarExhibition(); },
         {"banner sub", "gate closed", "exhibition on"},
         false},
        {"second limited offer close",
         [this](HudEvenetHandler&) { offers->limitedTimeOffer2->SetActive(true); },
         [](HudEvenetHandler& h) { h.CloseNewLimitedTimeOffer(); },
         {"offer2 off"},
         false},
        {"cross pages open",
         nothing,
         [](HudEvenetHandler& h) {
             // The gate is already shut when the second page opens, and the list holds no second
             // "gate closed". The first page stays up, as no "cross1 off" appears between the two.
             h.OpenFirstCrossPage();
             h.OpenSecondCrossPage();
         },
         {"banner sub", "gate closed", "cross1 on", "banner sub", "cross2 on"},
         false},
        {"second cross page close",
         [](HudEvenetHandler& h) { h.OpenSecondCrossPage(); },
         [](HudEvenetHandler& h) { h.CloseSecondCrossPage(); },
         {"banner main", "gate open", "cross2 off"},
         false},
        {"third cross page has no object of its own",
         nothing,
         [](HudEvenetHandler& h) {
             h.OpenThirdCrossPage();
             h.CloseThirdCrossPage();
         },
         {"banner sub", "gate closed", "banner main", "gate open"},
         false},
        {"gold membership popup and its description",
         nothing,
         [](HudEvenetHandler& h) {
             // The description opens on top of the popup and goes before it. Only the popup's
             // opening plays a click; the three calls after it add nothing but their own window's
             // line.
             h.OpenGoldMemberShipPopUp();
             h.OpenDescriptionMemberShipFromVIP();
             h.CloseDescriptionMemberShipFromVIP();
             h.CloseGoldMemberShipPopUp();
         },
         {"gold on", "click", "description on", "description off", "gold off"},
         false},
        {"shop close when it was not open",
         [](HudEvenetHandler& h) {
             h.OpenLuckySpin();
             h.CloseLuckySpin();
         },
         [](HudEvenetHandler& h) {
             // Puts the gate and the coin display into the state an open page would leave, by
             // hand. The trace then shows that CloseShop(false) restores both even though the shop
             // is hidden, while it requests no interstitial, changes no banner and plays no click.
             EventHandleManager::ins->InactiveMouse();
             GameHudController::ins->ShowCoinInsteadOfLevelBar();
             h.CloseShop(false);
         },
         {"gate closed", "coins shown", "level bar back", "gate open"},
         false},
    };
    for (const Case& c : cases) {
        // Puts the case's name into any failure message, since all cases share the same assertion
        // lines.
        SCOPED_TRACE(c.what);
        c.before(*hub);
        EXPECT_EQ(w.Steps([&] { c.action(*hub); }), c.steps);
        EXPECT_EQ(hub->openWindow, c.openWindowAfter);
        // Clean-up starts with the hub's own close-all. The pages in the list after it are then
        // hidden directly, so that the reset does not depend on whether the close-all covers them.
        hub->CloseAllWindows();
        for (engine::GameObject* page :
             {hub->PowerUpShop.get(), hub->MiniPackWindow.get(), hub->bigSaleWindow.get(),
              hub->freeUpgradeWindow.get(), hub->rewardBoxPage.get(), hub->FreeGoldMemberShipPopUp.get(),
              hub->carExhibitionPage.get()})
            page->SetActive(false);
        // The UFO page exists only between its open and its close, so it is closed only when
        // present. The frame that follows lets its destruction finish before the next case looks
        // at the full-page parent.
        if (hub->ufoPage) hub->CloseUfoWindow();
        w.world.Frames(1);
        // The gate, the coin or level display, the top statistic and the openWindow flag are not
        // restored by hiding pages directly. Without this the next case would start from a
        // half-open state; the exhibition case, for example, ends with the gate shut and has no
        // close of its own.
        w.gate->ActiveMouse();
        GameHudController::ins->ShowLevelBarInsteadOfCoin();
        GameHudController::ins->ShowTopStatistic();
        hub->openWindow = false;
    }
}

TEST_F(WindowHubTest, TheUfoPageIsANewFirstPageOnEveryOpenAndGoesOnClose) {
    // The full-page parent already holds this window and those of the fixture, so finding the UFO
    // page at index 0 means it was placed ahead of existing siblings and not merely added to an
    // empty parent.
    w.Window("other", w.full);
    // The second pass shows that a close leaves nothing behind that would stop a new page from
    // being built.
    for (int open = 0; open < 2; ++open) {
        SCOPED_TRACE(open);
        hub->OpenUfoWindow();
        ASSERT_TRUE(hub->ufoPage);
        EXPECT_EQ(w.full->GetChild(0), hub->ufoPage.get());
        EXPECT_FALSE(hub->IsUiDeactive());
        const Steps steps = w.Steps([&] { hub->CloseUfoWindow(); });
        // Only the last step is compared: the gate has to open after everything else in the close
        // is done.
        EXPECT_EQ(steps.back(), "gate open");
        // Destruction takes effect with the frame, so the lookup by name is made only after one
        // has passed.
        w.world.Frames(1);
        EXPECT_EQ(engine::GameObject::Find("UfoCopy"), nullptr);
        EXPECT_TRUE(hub->IsUiDeactive());
    }
}

// Follows the two buy buttons through to a connected store and reads the product on the sheet it
// presents, so it checks the product mapping and not just that a purchase began.
TEST_F(WindowHubTest, PurchaseButtonsAskTheStoreForTheirProducts) {
    test::ConnectedStore shop(w.world);
    hub->BuyMiniPack();
    EXPECT_EQ(shop.SheetProduct(), "mini_game_pack");
    // Ends the first purchase, and the frames after it let the cancellation run through, so that
    // the second product is read from a new request.
    shop.store->Cancel();
    w.world.Frames(2);
    hub->BuyGoldMemberShipFromVIP();
    EXPECT_EQ(shop.SheetProduct(), "membership");
}

// Covers the message side of the refusal that the step table shows as an empty trace: index 9 is
// one below the limit, so a text appears in the top bar and the shop stays hidden.
TEST_F(WindowHubTest, OtherShopBelowLevelTenSaysWhenItUnlocks) {
    level->currentLevel.index = 9;
    w.topBar->warningMsg = w.world.Object("Message");
    w.topBar->warningMsg->SetActive(false);
    hub->OpenOtherShop();
    ASSERT_TRUE(w.topBar->messageText);
    EXPECT_EQ(w.topBar->messageText->text, "Unlocks at lvl 10");
    EXPECT_FALSE(hub->shopWindow->activeSelf());
}

TEST_F(WindowHubTest, GoldMembershipPopupTellsAMemberSoAndHidesTheBadgeForAFormerBuyer) {
    auto* text = w.world.Object("ButtonText")->AddComponent<engine::Text>();
    hub->FreeGoldMemberShipPopUpButtonText = text;
    hub->VipMemberShipBadge = w.world.Object("VipBadge");
    struct Case {
        // A value of -1 means that nothing is stored for this case, not that -1 is written,
        // because the loop stores positive values only.
        int buyStatus;
        bool member;
        std::string text;
        bool badge;
    };
    // The order of the cases matters. The first needs the buy status to be absent, and nothing in
    // the loop removes it once the second has stored 1. The third keeps that 1 and turns
    // membership on, which shows that the member text wins over the price shown to a former buyer.
    for (const Case& c : {Case{-1, false, "Free", true}, Case{1, false, "4.99$ Per week", false},
                          Case{1, true, "You have gold membership", false}}) {
        SCOPED_TRACE(c.text);
        // Text and badge go back to their untouched state before each open, so a changed text or a
        // hidden badge can only come from that open.
        text->text = "Free";
        hub->VipMemberShipBadge->SetActive(true);
        if (c.buyStatus > 0) UplayerPrefs::SetInt(ToString(ENUM_prefsKeys::MemberShipBuyStatus), c.buyStatus);
        MemberShipManager::ins->isMember = c.member;
        hub->OpenGoldMemberShipPopUp();
        EXPECT_EQ(text->text, c.text);
        EXPECT_EQ(hub->VipMemberShipBadge->activeSelf(), c.badge);
        EXPECT_TRUE(hub->FreeGoldMemberShipPopUp->activeSelf());
        hub->CloseGoldMemberShipPopUp();
    }
}

// Separates two kinds of close. Some open the gate whatever else is up; others open it only when
// no page remains. One half page is kept up throughout, so the two kinds give different traces.
TEST_F(WindowHubTest, AlwaysClosesOpenTheGateEvenWithAPageLeftUp) {
    struct Case {
        const char* what;
        std::function<void(HudEvenetHandler&)> open;
        std::function<void(HudEvenetHandler&)> close;
        Steps steps;
    };
    // The first three cases must list "gate open" although the rate-us page is still up. The last
    // one repeats the boosts close from the step table, where the list ends in "gate open"; here
    // that step is missing because of the page left up.
    const Case cases[] = {
        {"exhibition",
         [](HudEvenetHandler& h) { h.OpenCarExhibition(); },
         [](HudEvenetHandler& h) { h.CloseCarExhibition(); },
         {"banner main", "gate open", "exhibition off"}},
        {"first cross page",
         [](HudEvenetHandler& h) { h.OpenFirstCrossPage(); },
         [](HudEvenetHandler& h) { h.CloseFirstCrossPage(); },
         {"banner main", "gate open", "cross1 off"}},
        {"limited offer",
         [](HudEvenetHandler& h) { h.LimitedTimeOfferObject->SetActive(true); },
         [](HudEvenetHandler& h) { h.CloseLimitedOfferPage(); },
         {"banner main", "gate open", "offer off"}},
        {"idle-only close keeps it shut",
         [](HudEvenetHandler& h) { h.OpenBoostWindow(); },
         [](HudEvenetHandler& h) { h.CloseBoostWindow(); },
         {"banner main", "boosts off", "click", "level bar back"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hub->rateUsWindow->SetActive(true);  // a half page stays up
        c.open(*hub);
        // The limited offer is shown directly and not through an open method, so the gate is shut
        // by hand for all cases. A "gate open" line then has to come from the close being tested.
        w.gate->InactiveMouse();
        EXPECT_EQ(w.Steps([&] { c.close(*hub); }), c.steps);
        hub->rateUsWindow->SetActive(false);
        w.gate->ActiveMouse();
    }
}

// Clearing the hub's reference makes the close fail when it reaches the page. The two steps before
// that point have run; hiding the page, the click and the return of the level bar are missing from
// the trace, and no error is logged.
TEST_F(WindowHubTest, FailureInTheGuardedStepsSkipsTheRestSilentlyAndTheGateStillOpens) {
    hub->OpenLuckySpin();
    // Keeps a pointer of its own, since the hub's reference is cleared next and the page is still
    // needed, first to see that it stayed up and later to hide it.
    engine::GameObject* spin = hub->luckySpinWindow.get();
    hub->luckySpinWindow = nullptr;
    engine::LogCapture log;
    EXPECT_EQ(w.Steps([&] { hub->CloseLuckySpin(); }), (Steps{"interstitial 2", "banner main"}));
    EXPECT_TRUE(spin->activeSelf());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    // The gate step ran: with the spin page still up, "open if idle" leaves it shut...
    EXPECT_FALSE(w.gate->activeMouse);
    spin->SetActive(false);
    // The boosts window was not open. Its close is called because it is one of those that open the
    // gate only when idle, and the spin page has just been hidden.
    hub->CloseBoostWindow();
    // ...and with nothing up it opens it.
    EXPECT_TRUE(w.gate->activeMouse);
    // Opening the lucky spin had set this flag to true. After the failed close and the one that
    // followed it is down again, so the failure does not leave it stuck.
    EXPECT_FALSE(hub->openWindow);
}

TEST_F(WindowHubTest, DailyRewardsCloseSkipsItsFirstInterstitialAfterTheServiceStarts) {
    // Sets the state in which the first daily close is let through without an ad. Compared with
    // the step table, the close below lacks its last two steps, "arm" and "interstitial 6".
    w.ads->isFirstTimeClosingDailyReward = true;
    hub->OpenDailyRewardsWindow();
    EXPECT_EQ(engine::Preferences::GetString("DailyRewardIsOpen"), "1");
    EXPECT_EQ(w.Steps([&] { hub->CloseDailyRewardsWindow(); }),
              (Steps{"daily off", "banner main", "gate open", "click"}));
    EXPECT_FALSE(w.ads->isFirstTimeClosingDailyReward);
    // The first close has cleared the flag, so this second round shows the ad. The list then holds
    // exactly one entry, 6, which also proves that the first round added none.
    hub->OpenDailyRewardsWindow();
    hub->CloseDailyRewardsWindow();
    EXPECT_EQ(w.ads->shown, (std::vector<int>{6}));
}

TEST_F(WindowHubTest, ShortScreensMoveTheSpeedWindowsParts) {
    struct Case {
        int width, height;
        float tapY;
    };
    // 1920 / 1080 is about 1.78 and counts as short, so the part moves from 40 to -270. 2340 /
    // 1080 is about 2.17 and leaves it at 40. The x value of 5 must survive in both.
    for (const Case c : {Case{1080, 1920, -270}, Case{1080, 2340, 40}}) {
        SCOPED_TRACE(c.height);
        engine::Screen::SetResolution(c.width, c.height);
        // A new part for each screen, placed at the same start, so that the position set on the
        // short screen cannot carry over to the tall one.
        auto* tap = engine::RectTransform::Create("Tap", hub->speedXTwoWindow.get());
        tap->SetAnchoredPosition({5, 40});
        hub->speedTapToClose = &tap->gameObject();
        hub->OpenSpeedXTwo();
        EXPECT_FLOAT_EQ(tap->anchoredPosition().y, c.tapY);
        EXPECT_FLOAT_EQ(tap->anchoredPosition().x, 5);
        hub->CloseSpeedXTwo();
    }
}

// Each open moves its listed parts on a short screen (height / width at most 1.8) and leaves the
// editor's positions on a taller one; x never moves.
TEST_F(WindowHubTest, ShortScreensMoveEveryListedPartOfItsWindow) {
    // One row for each part that moves. The two member pointers tell the loop which hub field to
    // fill and which window to parent the part to, so a new part needs a row here and no further
    // code.
    struct Part {
        const char* what;
        engine::Ref<engine::GameObject> HudEvenetHandler::*field;
        engine::Ref<engine::GameObject> HudEvenetHandler::*window;
        std::function<void(HudEvenetHandler&)> open;
        float shortY;
        // Selects the stored banner setting for the row. The level-up navigation is listed twice
        // because its target depends on it: 51 without the setting and -50 with it.
        bool bannerUser = false;
    };
    // These two pages are not filled in by the fixture, and the rows below need them as parents.
    hub->unlockedCarPage = w.Window("unlocked", w.full);
    hub->levelUpPage = w.Window("levelup", w.full);
    const auto member = [](HudEvenetHandler& h) { h.OpenMemberWindow(); };
    const auto sale = [](HudEvenetHandler& h) { h.OpenBigSaleWindow(); };
    const auto box = [](HudEvenetHandler& h) { h.OpenRewardBoxPage(); };
    const auto levelUp = [](HudEvenetHandler& h) { h.OpenLevelUpPage(3); };
    const Part parts[] = {
        {"member title", &HudEvenetHandler::MemberTitle, &HudEvenetHandler::MemberWindow, member, 1132},
        {"member exit", &HudEvenetHandler::MemberExit, &HudEvenetHandler::MemberWindow, member, -20},
        {"big sale title", &HudEvenetHandler::bigSaleTitle, &HudEvenetHandler::bigSaleWindow, sale, 140},
        {"big sale exit", &HudEvenetHandler::bigSaleExit, &HudEvenetHandler::bigSaleWindow, sale, 120},
        {"reward box message", &HudEvenetHandler::rewardBoxMessage, &HudEvenetHandler::rewardBoxPage, box,
         -150},
        {"reward box title", &HudEvenetHandler::rewardBoxTitle, &HudEvenetHandler::rewardBoxPage, box, 50},
        {"reward box exit", &HudEvenetHandler::rewardBoxExit, &HudEvenetHandler::rewardBoxPage, box, 50},
        {"unlocked page title", &HudEvenetHandler::titleAndClose, &HudEvenetHandler::unlockedCarPage,
         [](HudEvenetHandler& h) { h.OpenUnlockCarPage(4); }, 180},
        {"level-up navigation", &HudEvenetHandler::navigation, &HudEvenetHandler::levelUpPage, levelUp, 51},
        {"level-up navigation over a banner", &HudEvenetHandler::navigation, &HudEvenetHandler::levelUpPage,
         levelUp, -50, true},
    };
    struct Screen {
        int width, height;
        bool isShort;
    };
    // The third screen is larger than the first but has a ratio of 2048 / 1536, about 1.33, which
    // shows that the proportion decides and not the height in pixels: it is short although it is
    // taller than the 1920 screen.
    for (const Screen screen :
         {Screen{1080, 1920, true}, Screen{1080, 2340, false}, Screen{1536, 2048, true}}) {
        engine::Screen::SetResolution(screen.width, screen.height);
        for (const Part& part : parts) {
            SCOPED_TRACE(std::string(part.what) + " at " + std::to_string(screen.height));
            auto* rect = engine::RectTransform::Create(part.what, (hub->*part.window).get());
            // 333 equals none of the target values in the table, so a part that was not moved
            // cannot pass for one that was.
            rect->SetAnchoredPosition({7, 333});
            hub->*part.field = &rect->gameObject();
            // Written as 0 as well as 1, because the setting is stored: the 1 from the last row
            // would otherwise still apply to the first rows of the next screen.
            UplayerPrefs::SetInt(ToString(ENUM_prefsKeys::BannerUser), part.bannerUser ? 1 : 0);
            part.open(*hub);
            EXPECT_FLOAT_EQ(rect->anchoredPosition().y, screen.isShort ? part.shortY : 333);
            EXPECT_FLOAT_EQ(rect->anchoredPosition().x, 7);
            (hub->*part.window)->SetActive(false);
        }
    }
}

// The lucky spin's close would request an interstitial by itself, so closing it as part of a
// close-all is the case where an ad could slip through. The test also checks that the flag used
// for this is down afterwards and does not affect a later single close.
TEST_F(WindowHubTest, CloseAllWindowsShowsNoInterstitialAndLeavesTheGateOpen) {
    hub->OpenLuckySpin();  // arms its close
    hub->OpenShop();
    hub->CloseAllWindows();
    EXPECT_TRUE(w.ads->shown.empty());
    EXPECT_FALSE(w.ads->isFromCloseAllWindows);
    EXPECT_TRUE(w.gate->activeMouse);
    EXPECT_TRUE(hub->IsUiDeactive());
    EXPECT_FALSE(hub->openWindow);

    // A second call with every window hidden must leave the same result: no ad, and the gate still
    // open.
    hub->CloseAllWindows();  // nothing open
    EXPECT_TRUE(w.ads->shown.empty());
    EXPECT_TRUE(w.gate->activeMouse);
}

TEST_F(WindowHubTest, ExchangeClosesTheDiamondShopWithoutItsInterstitial) {
    hub->OpenDiamondShop(false);
    // Opening the diamond shop adds no "arm" step, so the ad side is prepared by hand. Otherwise
    // the empty list below could have a cause other than the suppression this test is about.
    w.ads->SetIsFulfilled();
    hub->OpenCurrencyExchange();
    EXPECT_FALSE(hub->DiamondShopWindow->activeSelf());
    EXPECT_TRUE(hub->CurrencyExchangeWindow->activeSelf());
    EXPECT_TRUE(w.ads->shown.empty());
    EXPECT_FALSE(w.ads->isFromTutorial);  // cleared by the request it suppressed
}

TEST_F(WindowHubTest, IsUiDeactiveLooksAtFullAndHalfPagesOnly) {
    EXPECT_TRUE(hub->IsUiDeactive());
    // Two elements go up under the tutorial parent, and the hub must still call itself idle: that
    // parent is not one of the two it looks at.
    w.world.Object("Hand", w.tutorial);
    w.world.Object("Guide", w.tutorial);
    EXPECT_TRUE(hub->IsUiDeactive());
    hub->rateUsWindow->SetActive(true);
    EXPECT_FALSE(hub->IsUiDeactive());
    hub->rateUsWindow->SetActive(false);
    hub->shopWindow->SetActive(true);
    EXPECT_FALSE(hub->IsUiDeactive());
    // The shop window itself is still set active; only its parent is hidden. The answer therefore
    // has to follow the whole chain of parents and not the window's own flag.
    w.full->SetActive(false);  // a window under a hidden parent is not up
    EXPECT_TRUE(hub->IsUiDeactive());
    hub->comlateParent = nullptr;  // a failed walk answers true
    EXPECT_TRUE(hub->IsUiDeactive());
}

// The answer is kept between changes of the windows: each change below must be seen at once,
// whether the windows are UI rectangles (kept) or plain objects (looked at every time).
TEST_F(WindowHubTest, IsUiDeactiveFollowsEveryChangeOfItsWindows) {
    // Makes a hidden window with a UI rectangle, the kind for which the answer may be kept. The
    // plain window made in a later step has none, which covers the other kind.
    auto rectWindow = [this](const std::string& name, engine::GameObject* parent) {
        engine::GameObject* window = w.world.Object(name, parent);
        window->AddComponent<engine::RectTransform>();
        window->SetActive(false);
        return window;
    };
    // Parents of their own: the fixture's windows are plain objects.
    engine::GameObject* full = w.world.Object("Pages");
    engine::GameObject* halfPages = w.world.Object("HalfPages");
    // Points the hub at parents that hold only this test's windows, so that the fixture's plain
    // objects do not take part in the answer.
    hub->comlateParent = full;
    hub->halfParent = halfPages;
    engine::GameObject* page = rectWindow("page", full);
    engine::GameObject* sheet = rectWindow("sheet", halfPages);
    engine::GameObject* elsewhere = w.world.Object("Elsewhere");
    engine::GameObject* moved = rectWindow("moved", elsewhere);
    // Filled by the step that adds the plain window. The steps capture it by reference, and the
    // later ones use it, so they cannot run before that step or be reordered around it.
    engine::GameObject* plain = nullptr;
    // Each step makes one change and builds on the state left by those before it. "page opens" and
    // "page closes", for instance, have to leave everything down before the sheet is opened.
    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"page opens", [&] { page->SetActive(true); }},
        {"page closes", [&] { page->SetActive(false); }},
        {"sheet opens", [&] { sheet->SetActive(true); }},
        {"half-page parent hides", [&] { halfPages->SetActive(false); }},
        {"half-page parent shows", [&] { halfPages->SetActive(true); }},
        {"sheet closes", [&] { sheet->SetActive(false); }},
        {"an open window moves in",
         [&] {
             moved->SetActive(true);
             moved->SetParent(full);
         }},
        {"it moves out again", [&] { moved->SetParent(elsewhere); }},
        {"a plain window is added open", [&] { plain = w.world.Object("plain", halfPages); }},
        {"the plain window closes", [&] { plain->SetActive(false); }},
        {"the plain window opens", [&] { plain->SetActive(true); }},
        {"the plain window is destroyed",
         [&] {
             engine::GameObject::Destroy(plain);
             // Destruction is not complete at the call itself. 0.02 seconds is a little more than
             // a frame of 1/60 second, which gives it time to take effect.
             w.world.Advance(0.02);
         }},
        {"page opens and is destroyed",
         [&] {
             page->SetActive(true);
             // Asks while the page is up, so that a false answer has been worked out before the
             // destruction. The check in the loop then shows that destroying a window, without
             // hiding it first, also replaces a kept answer.
             EXPECT_FALSE(hub->IsUiDeactive());
             engine::GameObject::Destroy(page);
             w.world.Advance(0.02);
         }},
    };
    // One entry for each step, with true meaning that nothing is up. Entries three to five trace
    // the sheet: it opens (false), its parent hides it though it is still set active (true), and
    // the parent shows it again with no change to the sheet itself (false).
    const std::vector<bool> expected = {false, true,  false, true,  false, true, false,
                                        true,  false, true,  false, true,  true};
    // Stops the test when a step is added without its answer, before the loop can index past the
    // end of the shorter list.
    ASSERT_EQ(steps.size(), expected.size());
    EXPECT_TRUE(hub->IsUiDeactive());
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(steps[i].first);
        steps[i].second();
        EXPECT_EQ(hub->IsUiDeactive(), expected[i]);
        EXPECT_EQ(hub->IsUiDeactive(), expected[i]);  // asked again with nothing changed
    }
}

TEST_F(WindowHubTest, DelayedReopenWaitsForAQuietScreen) {
    for (bool pageUp : {true, false}) {
        SCOPED_TRACE(pageUp);
        hub->BoostsWindow->SetActive(pageUp);
        w.gate->InactiveMouse();
        w.gate->StartCoroutine(w.gate->ActiveByDelay(2));
        w.world.Advance(1.9);
        EXPECT_FALSE(w.gate->activeMouse);
        w.world.Advance(0.2);
        EXPECT_EQ(w.gate->activeMouse, !pageUp);
    }
}

TEST_F(WindowHubTest, PurchaseLoadingPageClosesItself9Point5SecondsAfterItsFirstFrame) {
    engine::GameObject* loading = w.world.Object("Loading");
    engine::GameObject* spinner = w.world.Object("Spinner", loading);
    hub->LoadingWindow = loading;
    hub->loadingObject = spinner;
    loading->SetActive(false);

    hub->OpenLoadingPage(false);
    // Hidden by hand so that the checks after a close can tell that closing the page shows the
    // spinner again for the next use.
    spinner->SetActive(false);
    w.world.Advance(60);
    EXPECT_TRUE(loading->activeSelf());  // no time-out without a purchase
    hub->CloseLoadingPage();
    EXPECT_TRUE(spinner->activeSelf());

    hub->OpenLoadingPage(true);
    spinner->SetActive(false);
    w.world.Frames(1);  // the first frame takes the start time
    // Stops two frames, about 0.033 seconds, short of 9.5 seconds after the start time was taken,
    // so the page must still be up. The two remaining frames then reach the limit and close it,
    // which pins the limit from both sides.
    w.world.Advance(9.5 - 2.0 / 60);
    EXPECT_TRUE(loading->activeSelf());
    EXPECT_TRUE(hub->waitingForPurchaseResult);
    w.world.Advance(2.0 / 60);
    EXPECT_FALSE(loading->activeSelf());
    EXPECT_TRUE(spinner->activeSelf());
    EXPECT_FALSE(hub->waitingForPurchaseResult);

    hub->OpenLoadingPage(true);  // a close in time ends the watch
    w.world.Advance(5);
    hub->CloseLoadingPage();
    // Reopens without a purchase and waits 10 seconds, 15 in all since the purchase page was
    // opened. If the first watch were still running, it would have closed this page.
    hub->OpenLoadingPage(false);
    w.world.Advance(10);
    EXPECT_TRUE(loading->activeSelf());
}

// A second hub must give way to the first. The shared pointer stays on the existing one, and the
// whole object that carried the newcomer is gone after a frame, not just its component.
TEST_F(WindowHubTest, SecondHubDestroysItsOwnObject) {
    engine::GameObject* other = w.world.Object("OtherCanvas");
    other->AddComponent<HudEvenetHandler>();
    w.world.Frames(1);
    EXPECT_EQ(HudEvenetHandler::ins, hub);
    EXPECT_EQ(engine::GameObject::Find("OtherCanvas"), nullptr);
}

TEST_F(WindowHubTest, LoginWarningWaitsForTheCongratulationPageAndNeverShowsOnceSignInIsStored) {
    hub->LoginWarning = w.Window("login", w.half);
    auto* congratulation = w.world.Object("Congratulation")->AddComponent<CongratulatonManeger>();
    engine::GameObject* page = w.world.Object("Page");
    congratulation->congratulatonPage = page;

    // The coroutine keeps waiting as long as the congratulation page is up: three frames pass
    // without the warning, and one frame after the page hides it appears.
    hub->StartCoroutine(hub->OpenLoginWarning());
    w.world.Frames(3);
    EXPECT_FALSE(hub->LoginWarning->activeSelf());
    page->SetActive(false);
    w.world.Frames(1);
    EXPECT_TRUE(hub->LoginWarning->activeSelf());

    hub->CloseLoginWarning();
    // The stored value is 0, so it is the presence of an answer that keeps the warning away and
    // not a successful sign-in. The congratulation page is still hidden here, so it cannot be what
    // holds the warning back.
    UplayerPrefs::SetInt(ToString(ENUM_prefsKeys::PlayServiceSignIn), 0);
    hub->StartCoroutine(hub->OpenLoginWarning());
    w.world.Frames(3);
    EXPECT_FALSE(hub->LoginWarning->activeSelf());
}

// The first close stores the quit time the next start's clock check reads, which in an event
// race is the event twin; the window goes and the gate opens before the game quits.
TEST_F(WindowHubTest, ClockWarningCloseStoresTheQuitTimeOfTheRaceItWasOpenedIn) {
    const std::string mainKey = ToString(ENUM_prefsKeys::TimeInSecondWhenQuitting);
    const std::string eventKey = ToString(ENUM_eventPrefsKeys::TimeInSecondWhenQuitting_e);
    struct Case {
        const char* name;
        ENUM_raceType race;
        std::string written, untouched;
    };
    for (const Case& c : {Case{"main game", ENUM_raceType::central, mainKey, eventKey},
                          Case{"event race", ENUM_raceType::thunder, eventKey, mainKey}}) {
        SCOPED_TRACE(c.name);
        // The first pass stores the main key, which is the one the second pass expects to be
        // absent. Clearing the preferences keeps the two passes apart.
        engine::Preferences::DeleteAll();
        GameManager::enumRaceType = c.race;
        hub->TimeWarningWindow = w.Window("clock", w.full);
        hub->OpenTimeWarningWindow();
        EXPECT_FALSE(w.gate->activeMouse);

        hub->CloseTimeWarningWindow();
        EXPECT_FALSE(hub->TimeWarningWindow->activeSelf());
        EXPECT_FALSE(hub->openWindow);
        EXPECT_TRUE(w.gate->activeMouse);
        // The default of -1 differs from any value expected here, so a key that was not written
        // cannot pass as a stored one. The cheating flag is set to 1 in both kinds of race, while
        // the quit time goes to one key only.
        EXPECT_EQ(UplayerPrefs::GetInt(ToString(ENUM_prefsKeys::CheatingFlag), -1), 1);
        EXPECT_EQ(UplayerPrefs::GetInt(c.written, -1), TimeManager::CurrentTime_seconds());
        EXPECT_FALSE(UplayerPrefs::HasKey(c.untouched));
    }
    // The race type is static and would otherwise stay on the event race for whatever test runs
    // next in this process.
    GameManager::enumRaceType = ENUM_raceType::central;
}

TEST_F(WindowHubTest,
       BlockerHidesItselfAfterThreeSecondsUnlessTheTourShowsAndAtOnceForTheCongratulationPage) {
    // The blocker hides its own object, so the test looks at the object's active state. The dark
    // panel stands for the tour and starts hidden, which leaves only the timer in the first part.
    engine::GameObject* blocker = w.world.Object("Blocker");
    auto* manager = blocker->AddComponent<BlockerManager>();
    engine::GameObject* dark = w.world.Object("DarkPanel");
    dark->SetActive(false);
    manager->darkPanel = dark;
    w.world.Advance(2.9);
    EXPECT_TRUE(blocker->activeSelf());
    w.world.Advance(0.2);
    EXPECT_FALSE(blocker->activeSelf());

    blocker->SetActive(true);  // the timer starts again
    dark->SetActive(true);
    // Twice the three seconds pass with the dark panel up and the blocker stays. Once the panel
    // hides, a single frame is enough, so the time already spent counts and no new three seconds
    // begin.
    w.world.Advance(6);
    EXPECT_TRUE(blocker->activeSelf());
    dark->SetActive(false);
    w.world.Frames(1);
    EXPECT_FALSE(blocker->activeSelf());

    auto* congratulation = w.world.Object("Congratulation")->AddComponent<CongratulatonManeger>();
    congratulation->congratulatonPage = w.world.Object("Page");
    blocker->SetActive(true);
    // The blocker has just been shown again, so its timer cannot have run out after one frame.
    // Only the congratulation page explains why it hides.
    w.world.Frames(1);
    EXPECT_FALSE(blocker->activeSelf());
}

// Adds the touch controller and the back-key component to the hub's world. The touch controller
// gets the same full, half and tutorial parents that the base fixture uses, so a page shown
// through the hub is also up for it.
class InputGateTest : public WindowHubTest {
  protected:
    TouchController* touch = nullptr;
    engine::GameObject* hand = nullptr;

    void SetUp() override {
        // Has to run first, as it fills in the hub's windows before the input components are added
        // to the same world.
        WindowHubTest::SetUp();
        hand = w.world.Object("Hand", w.tutorial);
        hand->SetActive(false);
        auto* controller = w.world.Object("Touch");
        touch = controller->AddComponent<TouchController>();
        touch->halfWindows = w.half;
        touch->completeWindows = w.full;
        touch->tutorialCanvas = w.tutorial;
        touch->handObject = hand;
        controller->AddComponent<MobileEventController>();
        hub->lockBackground = w.world.Object("Lock");
        // Gives the new components a first frame before a test begins to shut the gate or press
        // keys.
        w.world.Frames(1);
    }

    // The key is only queued by the first call, and the frame that follows lets it be handled, so
    // tests can check the result straight after this returns.
    void BackKey() {
        engine::Input::QueueBackKey();
        w.world.Frames(1);
    }
};

// The gate is shut and the screen locked by hand, as if a close had been missed. When nothing that
// counts is up, the loop must open the gate and remove the lock together; otherwise both have to
// stay as they were.
TEST_F(InputGateTest, SafetyLoopReopensTheGateEveryTwoSecondsWhenNothingIsUp) {
    struct Case {
        const char* what;
        std::function<void()> show;
        bool reopened;
    };
    engine::GameObject* guide = w.world.Object("Guide", w.tutorial);
    guide->SetActive(false);
    engine::GameObject* speedAnimation = w.world.Object("Speed2x");
    speedAnimation->SetActive(false);
    touch->speed2XAnimation = speedAnimation;
    // The pointing hand sits under the tutorial parent just as the guide does, yet only the guide
    // keeps the gate shut. The hand is thus an exception made for that one object and not for the
    // parent.
    const Case cases[] = {
        {"the pointing hand alone", [&] { hand->SetActive(true); }, true},
        {"another tutorial element", [&] { guide->SetActive(true); }, false},
        {"a half page", [&] { hub->rateUsWindow->SetActive(true); }, false},
        {"the speed-x2 animation", [&] { speedAnimation->SetActive(true); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.show();
        w.gate->InactiveMouse();
        hub->LockUiGame();
        // Slightly longer than the loop's two seconds, so at least one pass falls inside the wait
        // wherever the loop stood when the gate was shut.
        w.world.Advance(2.05);
        EXPECT_EQ(w.gate->activeMouse, c.reopened);
        EXPECT_EQ(hub->lockBackground->activeSelf(), !c.reopened);
        for (engine::GameObject* o : {hand, guide, hub->rateUsWindow.get(), speedAnimation})
            o->SetActive(false);
    }
}

// With nothing else up the key opens the exit window and shuts the gate, and a second press undoes
// both. After that, each kind of page is raised by itself to show that the key then does nothing.
TEST_F(InputGateTest, BackKeyTogglesTheExitWindowOnlyWhileNoPageIsUp) {
    BackKey();
    EXPECT_TRUE(hub->exitWindow->activeSelf());
    EXPECT_FALSE(w.gate->activeMouse);
    BackKey();
    EXPECT_FALSE(hub->exitWindow->activeSelf());
    EXPECT_TRUE(w.gate->activeMouse);

    struct Case {
        const char* what;
        std::function<void()> setUp;
        std::function<void()> tearDown;
    };
    // Everything that can block the key is created hidden, so each case raises just the one it
    // names and hides it again afterwards.
    w.world.Object("MiniGame")->AddComponent<MiniGameManager>();
    engine::GameObject* board = w.world.Object("MiniBoard");
    board->SetActive(false);
    test::RescueController(*board);
    engine::GameObject* update = w.world.Object("Update");
    update->SetActive(false);
    hub->forceUpdateWindow = update;
    auto* splash = w.world.Object("Splash")->AddComponent<SplashManager>();
    engine::GameObject* splashPage = w.world.Object("SplashPage");
    splashPage->SetActive(false);
    splash->splashScreenPage = splashPage;
    engine::GameObject* guide = w.world.Object("Guide", w.tutorial);
    guide->SetActive(false);
    const Case cases[] = {
        {"rescue mini-game", [&] { board->SetActive(true); }, [&] { board->SetActive(false); }},
        {"full page", [&] { hub->shopWindow->SetActive(true); }, [&] { hub->shopWindow->SetActive(false); }},
        {"half page", [&] { hub->rateUsWindow->SetActive(true); },
         [&] { hub->rateUsWindow->SetActive(false); }},
        {"tutorial page", [&] { guide->SetActive(true); }, [&] { guide->SetActive(false); }},
        {"update window", [&] { update->SetActive(true); }, [&] { update->SetActive(false); }},
        {"splash page", [&] { splashPage->SetActive(true); }, [&] { splashPage->SetActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.setUp();
        // The exit window is closed at this point, so a single press would open it if the page did
        // not count. Its staying closed is therefore due to the page raised by this case.
        BackKey();
        EXPECT_FALSE(hub->exitWindow->activeSelf());
        c.tearDown();
    }

    // An exit window placed under a window parent counts as a page: the key cannot close it.
    hub->exitWindow->SetParent(w.full);
    // The first press still works, since no page is up until the exit window itself appears. From
    // then on that window is an active child of the full-page parent, so the second press finds a
    // page up and leaves it open.
    BackKey();
    EXPECT_TRUE(hub->exitWindow->activeSelf());
    BackKey();
    EXPECT_TRUE(hub->exitWindow->activeSelf());
}

}  // namespace
