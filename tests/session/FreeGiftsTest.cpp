/*
 * Exercises the timed gifts of a session, the free car upgrade and the delivery box, from the rule
 * that makes one due to the reward that pays it. The upgrade tests take the manager alone first,
 * then the window that reports the player's choice through a callback, and at last both joined by
 * the offer on a full board. The delivery tests follow earned coins into a fund, from there into
 * the value of the box, and on to the congratulation page or a slot of the lot. The last free car,
 * the currency amounts and the callback are static, so a test sets the ones it relies on before it
 * acts. Ad answers, the network state and the clock are scripted, which makes exact waits and
 * amounts testable.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/TimeManager.h"
#include "foundations/UplayerPrefs.h"
#include "platform/Reachability.h"
#include "playfield/BoxManager.h"
#include "playfield/CarRepository.h"
#include "playfield/ParkingLotManager.h"
#include "session/CoinManager.h"
#include "session/DiamondManager.h"
#include "session/FreeDeliveryBoxController.h"
#include "session/FreeDeliveryManager.h"
#include "session/FreeUpgradeHudManager.h"
#include "session/FreeUpgradeManager.h"
#include "session/GameManager.h"
#include "session/currentCarButtonController.h"
#include "support/HubWorld.h"
#include "support/SessionScene.h"
#include "support/TopBarView.h"
#include "ui/CongratulatonGuiManager.h"
#include "ui/CongratulatonManeger.h"
#include "ui/EventHandleManager.h"

namespace {

// The move is relative to the clock's present reading, so moves add up: 59 and then 1 stand at 60
// s. It does not advance the world, which suits checks that compare times when they are asked.
void MoveClock(test::TestWorld& world, int64_t seconds) {
    world.clock().Set(engine::DeviceClock::UtcNow() + std::chrono::seconds(seconds));
}

// ---------------------------------------------------------------- free upgrade

class FreeUpgradeTest : public ::testing::Test {
  protected:
    test::TestWorld world;
    FreeUpgradeManager* upgrade = nullptr;

    // The preferences object comes first because the load at the end reads from it.
    void SetUp() override {
        world.Object("Prefs")->AddComponent<UplayerPrefs>();
        upgrade = world.Object("Upgrade")->AddComponent<FreeUpgradeManager>();
        // Rate 100 always passes, -1 never.
        upgrade->freeUpgradeModels = {{0, 2, 100}, {1, 3, -1}, {0, 5, 100}};
        // Makes 6 the highest buyable level (10 - 4). A row's first number is taken off that, so
        // the rows with 0 serve level 6 and the row with 1 serves level 5. SetLastFreeCar has to
        // follow, as it derives the level from this value.
        CarRepository::lastFreeCar = 10;
        upgrade->SetLastFreeCar();
        upgrade->LoadFreeUpgradeData();  // nothing stored: the last show is now
    }
};

TEST_F(FreeUpgradeTest, TheHighestBuyableLevelIsFourBelowTheTopAndNeverNegative) {
    struct Case {
        int lastFreeCar;
        int maxCanBuy;
    };
    // Only a negative difference is replaced, and by 1 rather than 0: a last car of 4 gives 0 as
    // it stands, while 3 and 1 would give -1 and -3 and both end at 1.
    for (const Case c : {Case{3, 1}, Case{4, 0}, Case{10, 6}, Case{1, 1}}) {
        SCOPED_TRACE(c.lastFreeCar);
        CarRepository::lastFreeCar = c.lastFreeCar;
        upgrade->SetLastFreeCar();
        EXPECT_EQ(upgrade->maxCanBuyPlaneLevel, c.maxCanBuy);
    }
}

TEST_F(FreeUpgradeTest, TheFirstMatchingRowDecidesAfterTheIntervalFromLevelSix) {
    EXPECT_FALSE(upgrade->ShouldShowUpgrade(6)) << "the first offer waits 60 s after the load";
    MoveClock(world, 59);
    EXPECT_FALSE(upgrade->ShouldShowUpgrade(6));
    // The limit is inclusive: 59 s after the load is refused and exactly 60 s passes.
    MoveClock(world, 1);
    EXPECT_TRUE(upgrade->ShouldShowUpgrade(6));
    EXPECT_EQ(upgrade->GetAddedCarLevel(), 2) << "the first row for the level, not the later one";
    EXPECT_FALSE(upgrade->ShouldShowUpgrade(5)) << "its row fails its rate";
    // The added level belongs to the row matched by the latest check. It is set even when the rate
    // then refuses the offer, so a caller must look at the answer of the check before using this
    // level.
    EXPECT_EQ(upgrade->GetAddedCarLevel(), 3);
    EXPECT_FALSE(upgrade->ShouldShowUpgrade(7)) << "no row for the level";
    CarRepository::lastFreeCar = 5;
    EXPECT_FALSE(upgrade->ShouldShowUpgrade(6)) << "below the start level";

    CarRepository::lastFreeCar = 10;
    // These two calls together record a taken offer: the first restarts the wait from now, the
    // second raises the count, which lengthens the interval from 60 s to 300 s.
    upgrade->UpdateLastShowTime();
    upgrade->IncreaseEarnedTime();
    EXPECT_EQ(upgrade->freeUpgradeInterval, 300);
    MoveClock(world, 299);
    EXPECT_FALSE(upgrade->ShouldShowUpgrade(6));
    MoveClock(world, 1);
    EXPECT_TRUE(upgrade->ShouldShowUpgrade(6));
}

TEST_F(FreeUpgradeTest, TenOffersRestADayAndTheCheckThatResetsTheCountStillSaysNo) {
    // Passes the short first wait, so that the first round of the loop already gets its offer.
    MoveClock(world, 60);
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(upgrade->ShouldShowUpgrade(6)) << i;
        upgrade->UpdateLastShowTime();
        upgrade->IncreaseEarnedTime();
        // Exactly one interval, so the next round is due at once. After the tenth round these 300
        // s have already passed since the last show.
        MoveClock(world, 300);
    }
    EXPECT_EQ(upgrade->earnedTime, 10);
    // With the 300 s from the loop this makes 86399 s since the tenth offer, one second short of a
    // day.
    MoveClock(world, 86400 - 300 - 1);
    EXPECT_FALSE(upgrade->ShouldShowUpgrade(6));
    EXPECT_EQ(upgrade->earnedTime, 10);
    // Completes the day. The next check spends itself on setting the count to 0, and a second
    // check at the same moment says yes because the short wait is long over.
    MoveClock(world, 1);
    EXPECT_FALSE(upgrade->ShouldShowUpgrade(6)) << "the resetting check answers no";
    EXPECT_EQ(upgrade->earnedTime, 0);
    EXPECT_TRUE(upgrade->ShouldShowUpgrade(6));
}

TEST_F(FreeUpgradeTest, TheCountersSurviveTheirSaveAndABadTimeReadsAsNow) {
    upgrade->earnedTime = 4;
    // Above the largest unsigned 32-bit value, 4294967295, so the time needs 64 bits all the way
    // through the save and the load. It is kept as text.
    upgrade->lastShowFreeUpgradeTime = 63900000123;
    upgrade->SaveFreeUpgradeData();
    EXPECT_EQ(UplayerPrefs::GetString(ToString(ENUM_prefsKeys::LastShowFreeUpgrade), ""), "63900000123");
    // Cleared so that the 4 expected below can come only from the stored data.
    upgrade->earnedTime = 0;
    upgrade->LoadFreeUpgradeData();
    EXPECT_EQ(upgrade->earnedTime, 4);
    EXPECT_EQ(upgrade->lastShowFreeUpgradeTime, 63900000123);
    // Text that is not a number must not break the load. Reading it as now restarts the wait
    // instead of making an offer due at once.
    UplayerPrefs::SetString(ToString(ENUM_prefsKeys::LastShowFreeUpgrade), "soon");
    upgrade->LoadFreeUpgradeData();
    EXPECT_EQ(upgrade->lastShowFreeUpgradeTime, TimeManager::CurrentUTCTimeSeconds());
}

// The shipped table through the game's loader: every row offers a level the player has unlocked.
TEST(FreeUpgradeTableTest, EveryRowOffersAnUnlockedLevelAtAChance) {
    test::TestWorld world;
    auto* upgrade = world.Object("Upgrade")->AddComponent<FreeUpgradeManager>();
    upgrade->LoadTable();
    ASSERT_FALSE(upgrade->freeUpgradeModels.empty());
    // The insert reports false for a level seen before, which catches a duplicate row: the first
    // match decides, so the second would be dead data.
    std::set<int> levels;
    for (const STRUCT_freeUpgradeModel& row : upgrade->freeUpgradeModels) {
        SCOPED_TRACE(row.minus_level);
        EXPECT_TRUE(levels.insert(row.minus_level).second) << "a later row for the same level is never read";
        EXPECT_GE(row.minus_level, 0);
        // With a last car of 10 and minus 0 the offer starts from level 6. An added level of 1 to
        // 3 turns it into 7 to 9, a real gain that stays under 10.
        EXPECT_GE(row.added_level, 1);
        // lastFreeCar - 4 - minus + added stays below lastFreeCar.
        EXPECT_LE(row.added_level, row.minus_level + 3);
        // Both limits are strict: a row at 0 or less could be dead, and one at 100 would leave
        // nothing to chance.
        EXPECT_GT(row.rate, 0);
        EXPECT_LT(row.rate, 100);
    }
}

// ---------------------------------------------------------------- the window and the mend

class FreeUpgradeWindowTest : public ::testing::Test {
  protected:
    test::HubWorld w;
    FreeUpgradeHudManager* hud = nullptr;
    engine::GameObject* window = nullptr;
    engine::GameObject* shop = nullptr;
    // Each answer of the window in order: true asks for the upgrade, false for the current level.
    // A list, unlike a flag, also shows an answer given twice.
    std::vector<bool> told;

    void SetUp() override {
        w.world.Object("Diamonds")->AddComponent<DiamondManager>();
        window = w.Window("FreeUpgradeWindow", w.half);
        shop = w.Window("ShopWindow", w.full);
        // The hub opens windows through these fields, so they are set before the two open calls at
        // the end.
        w.hub->freeUpgradeWindow = window;
        w.hub->shopWindow = shop;
        hud = window->AddComponent<FreeUpgradeHudManager>();
        // The callback is static while the lambda captures this fixture, so it is set anew for
        // each test.
        FreeUpgradeHudManager::callBack = [this](bool upgrade) { told.push_back(upgrade); };
        w.hub->OpenShop();
        w.hub->OpenFreeUpgradeWindow();
    }
};

TEST_F(FreeUpgradeWindowTest, AWatchedVideoUpgradesInItsAnswerOnceAndTheResumeAddsNothing) {
    // Scripts the ad to count as watched. The answer arrives inside PurchaseByAd itself, which is
    // why the result is checked without running a frame.
    w.ads->answer = true;
    hud->PurchaseByAd();
    EXPECT_EQ(told, std::vector<bool>{true});
    EXPECT_TRUE(FreeUpgradeHudManager::isUpgrade);
    // A full-screen ad can also pause and resume the app. The reward belongs to the ad's answer,
    // so the resume must not pay it a second time.
    w.world.runtime().Pause();
    w.world.runtime().Resume(10);
    w.world.Advance(1);
    EXPECT_EQ(told, std::vector<bool>{true}) << "paid once";

    told.clear();
    w.ads->answer = false;
    hud->PurchaseByAd();
    // Gives a delayed payment time to show up before the list is checked.
    w.world.Advance(1);
    EXPECT_TRUE(told.empty()) << "a declined video upgrades nothing";

    // The ad would answer yes here, so the missing network is the only thing that can stop the
    // upgrade.
    platform::Reachability::Script(platform::NetworkReachability::NotReachable);
    w.ads->answer = true;
    hud->PurchaseByAd();
    platform::Reachability::Script(std::nullopt);
    EXPECT_TRUE(told.empty()) << "without internet the button does nothing";
}

TEST_F(FreeUpgradeWindowTest, AFirstRefusalKeepsTheWindowAndASecondClosesItAndTheShop) {
    hud->NotPurchase();
    EXPECT_EQ(told, std::vector<bool>{false}) << "the caller buys the current level";
    EXPECT_TRUE(window->activeSelf());
    EXPECT_TRUE(shop->activeSelf());
    // The window needs two refusals: the first already sent the single false, and this one only
    // closes. Another false would make the caller buy the current level twice.
    hud->NotPurchase();
    EXPECT_FALSE(window->activeSelf());
    EXPECT_FALSE(shop->activeSelf());
    EXPECT_EQ(told, std::vector<bool>{false}) << "the second refusal tells nothing";
    EXPECT_FALSE(hud->isCurrentCar);
}

TEST_F(FreeUpgradeWindowTest, ThreeDiamondsUpgradeAndFewerOnlyOpenTheDiamondShop) {
    engine::GameObject* diamondShop = w.Window("DiamondShop", w.full);
    w.hub->DiamondShopWindow = diamondShop;
    // One short of the price of 3. Nothing is taken and the player is led to the diamond shop
    // instead.
    DiamondManager::quantity = 2;
    hud->PurchaseByDiamond();
    EXPECT_TRUE(told.empty());
    EXPECT_DOUBLE_EQ(DiamondManager::quantity, 2);
    EXPECT_TRUE(diamondShop->activeSelf());
    // More than the price, so the check shows that exactly 3 are taken (5 - 3 = 2) and not the
    // whole balance.
    DiamondManager::quantity = 5;
    hud->PurchaseByDiamond();
    EXPECT_EQ(told, std::vector<bool>{true});
    EXPECT_DOUBLE_EQ(DiamondManager::quantity, 2);
}

// ---------------------------------------------------------------- free delivery

class FreeDeliveryTest : public ::testing::Test {
  protected:
    test::HubWorld w;
    FreeDeliveryManager* delivery = nullptr;
    CongratulatonManeger* page = nullptr;

    void SetUp() override {
        engine::GameObject* managers = w.world.Object("Managers");
        managers->AddComponent<CoinManager>();
        delivery = managers->AddComponent<FreeDeliveryManager>();
        // The page component sits on the parent and the visible part on an inactive child, so the
        // component can switch the view on while the view itself starts hidden.
        engine::GameObject* object = w.world.Object("Congratulation");
        page = object->AddComponent<CongratulatonManeger>();
        engine::GameObject* view = w.world.Object("Page", object);
        view->SetActive(false);
        page->congratulatonPage = view;
        auto* gui = view->AddComponent<CongratulatonGuiManager>();
        gui->bonusText = test::TextUnder(view, "BonusText");
        page->congratulatonGuiManager = gui;
    }
};

// The manager starts the cycle itself when the scene starts.
TEST_F(FreeDeliveryTest, EveryCycleTurnsTheFundIntoTheBoxValue) {
    // Earned coins also feed the delivery fund. Here the full amount arrives in it, and the end of
    // the cycle moves it into getCoin and empties the fund.
    CoinManager::Add(100);
    w.world.Advance(FreeDeliveryManager::kCycleSeconds - 0.1);
    EXPECT_DOUBLE_EQ(delivery->getCoin, 0);
    w.world.Advance(0.2);
    EXPECT_DOUBLE_EQ(delivery->getCoin, 100);
    EXPECT_DOUBLE_EQ(delivery->deliveryCoin, 0);
    CoinManager::Add(40);
    // The second cycle is already about 0.1 s old, so this stops about 0.9 s before its end and
    // the last second crosses it.
    w.world.Advance(FreeDeliveryManager::kCycleSeconds - 1);
    EXPECT_DOUBLE_EQ(delivery->getCoin, 100);
    w.world.Advance(1);
    EXPECT_DOUBLE_EQ(delivery->getCoin, 40) << "replaced, not added";
}

TEST_F(FreeDeliveryTest, AWatchedVideoOpensThePageInItsAnswerAndPaysTheBoxValueOnce) {
    delivery->getCoin = 250;
    w.world.runtime().Pause();
    w.world.runtime().Resume(10);
    EXPECT_FALSE(page->congratulatonPage->activeSelf()) << "a resume without a video opens nothing";

    w.ads->answer = true;
    delivery->GetDeliveryCoinByAds();
    ASSERT_TRUE(page->congratulatonPage->activeSelf());
    // The flag is already down after the answer, so the resume below finds no reward left to hand
    // out.
    EXPECT_FALSE(delivery->rewarded);
    w.world.runtime().Pause();
    w.world.runtime().Resume(10);
    // Read after the resume, so the 250 can be credited to the confirm button alone. That button
    // also empties the box value, which keeps a second press from paying again.
    const double before = CoinManager::quantity;
    page->ConfrimButton();
    EXPECT_DOUBLE_EQ(CoinManager::quantity, before + 250);
    EXPECT_DOUBLE_EQ(delivery->getCoin, 0);
    w.world.Advance(1);
    EXPECT_FALSE(page->congratulatonPage->activeSelf()) << "the resume opened no second page";
}

TEST(FreeDeliveryBoxTest, TheBoxFliesOntoItsSlotAndATapOpensTheHookAndFreesTheSlot) {
    test::TestWorld world;
    test::SessionScene scene(world);
    scene.WaitForBoard();
    ParkingLotManager& lot = *ParkingLotManager::ins;
    // Takes slot 3 out of the free list by hand before the drop, so that its return to the list
    // after the tap can be seen.
    lot.RemoveFromFreeParkingList(3);
    engine::GameObject* object = world.Object("DeliveryBox");
    object->transform().SetPosition({0, 4, 0});
    auto* box = object->AddComponent<FreeDeliveryBoxController>();
    box->DroppOffRandomBox(3);
    const engine::Vector3 slot = lot.GetSingleParkLotPosition(3);
    // A tap during the flight is ignored. Otherwise the box would be gone before it had landed on
    // its slot.
    box->OnMouseUpAsButton();
    EXPECT_FALSE(object->destroyed()) << "not clickable in flight";
    world.Advance(1.5);
    const engine::Vector3 at = object->transform().position();
    // The box rests at the slot's position shifted by the game's offsets, not on the slot's own
    // point.
    EXPECT_NEAR(at.x, slot.x + GameManager::ins->xOffset, 1e-4);
    EXPECT_NEAR(at.y, slot.y + GameManager::ins->yOffset, 1e-4);
    EXPECT_FLOAT_EQ(at.z, FreeDeliveryBoxController::kLandedDepth);
    ASSERT_TRUE(box->isClickable);
    box->OnMouseUpAsButton();
    EXPECT_TRUE(object->destroyed());
    EXPECT_FALSE(EventHandleManager::ins->activeMouse) << "the hook closes world input";
    EXPECT_FALSE(lot.IsDestinationFull(3)) << "the slot is free again";
}

// A due box drops on a free slot and holds it out of the free list, also when a new map
// rebuilds the lot; a later cycle with the box still there drops no second one.
TEST(FreeDeliveryBoxTest, ADueBoxDropsOnAFreeSlotAndHoldsItThroughANewMap) {
    test::TestWorld world;
    // No random boxes fill the board meanwhile.
    test::SessionScene scene(world, {.leaveOut = {"BoxManager"}});
    auto* delivery = world.Object("Delivery")->AddComponent<FreeDeliveryManager>();
    // The manager builds the box through this function, which gives the new object its controller.
    delivery->boxTemplate = [](engine::GameObject& box) { box.AddComponent<FreeDeliveryBoxController>(); };
    scene.WaitForBoard();
    ParkingLotManager& lot = *ParkingLotManager::ins;
    delivery->deliveryCoin = 500;
    world.Advance(FreeDeliveryManager::kCycleSeconds - 1);
    EXPECT_FALSE(delivery->box) << "not due yet";
    // Two seconds cover both the end of the cycle and the flight, so the box is already clickable
    // when it is checked.
    world.Advance(2);
    ASSERT_TRUE(delivery->box);
    EXPECT_DOUBLE_EQ(delivery->getCoin, 500);
    const int slot = delivery->box->slotParking;
    EXPECT_TRUE(delivery->box->isClickable);
    EXPECT_TRUE(lot.IsDestinationFull(slot));

    lot.LevelUpMap(false);
    world.Advance(0.1);
    ASSERT_TRUE(delivery->box) << "the box stays on the new lot";
    EXPECT_TRUE(lot.IsDestinationFull(slot)) << "and holds its slot there";
    const engine::Vector3 at = delivery->box->transform().position();
    // Read again from the rebuilt lot. The slot number stays the same while its position may
    // differ, so the box is compared with the new place.
    const engine::Vector3 target = lot.GetSingleParkLotPosition(slot);
    EXPECT_NEAR(at.x, target.x + GameManager::ins->xOffset, 1e-4);
    EXPECT_NEAR(at.y, target.y + GameManager::ins->yOffset, 1e-4);

    // A full cycle with the box still standing moves the new 80 into getCoin but leaves the drop
    // count at 1.
    delivery->deliveryCoin = 80;
    world.Advance(FreeDeliveryManager::kCycleSeconds);
    EXPECT_EQ(delivery->boxesDropped, 1) << "one box at a time";
    EXPECT_DOUBLE_EQ(delivery->getCoin, 80) << "the box on the board carries the new value";
}

// The HUD's offer on a full board: the taken upgrade waits in the box queue, is given once, and
// a board below level 6 gets no offer and a close button.
TEST(FreeUpgradeOfferTest, ATakenOfferOnAFullBoardWaitsInTheQueueOnce) {
    test::TestWorld world;
    // Two slots are enough to reach the full board on which a taken car cannot be placed directly.
    test::SessionScene scene(world, {.slots = 2});
    auto* quickBuy = world.Object("QuickBuy")->AddComponent<currentCarButtonController>();
    auto* upgrade = world.Object("Upgrade")->AddComponent<FreeUpgradeManager>();
    engine::GameObject* window = world.Object("FreeUpgradeWindow");
    window->SetActive(false);
    auto* hud = window->AddComponent<FreeUpgradeHudManager>();
    hud->offerParts = world.Object("Offer", window);
    hud->purchaseButtons = world.Object("Purchase", window);
    hud->message = test::TextUnder(window, "Message");
    hud->notPurchaseLabel = test::TextUnder(window, "NotPurchaseLabel");
    scene.WaitForBoard();
    ParkingLotManager& lot = *ParkingLotManager::ins;
    while (!lot.IsParkingFull()) lot.GenerateRandomCar(8);
    world.Advance(1.5);
    // A level-10 player's quick-buy level.
    CarRepository::lastFreeCar = 10;
    quickBuy->carIndex = 5;
    // Emptied so that the comparison below sees only what the offer adds.
    BoxManager::ins->bonusBoxQueue.clear();
    // The quick-buy level is the highest buyable (10 - 4) less one; rate 100 always passes.
    upgrade->freeUpgradeModels = {{1, 2, 100}};

    // The highest buyable level is 6, and the row's 1 makes it match the quick-buy level 5. The
    // row adds 2, so the offer is level 7.
    hud->OpenOffer();
    ASSERT_TRUE(hud->offerParts->activeSelf());
    EXPECT_EQ(hud->message->text, "Take Lvl7 instead of Lvl5!");
    hud->GiveReward();
    // The second call must change nothing: the offer is used up by the first, so the queue holds
    // one box and the count stays at 1.
    hud->GiveReward();
    const std::vector<BoxManager::boxQueue> queued{{ENUM_boxMode::_shopBox, 7}};
    EXPECT_EQ(BoxManager::ins->bonusBoxQueue, queued) << "one box of the offered level";
    EXPECT_EQ(upgrade->earnedTime, 1);
    EXPECT_FALSE(hud->purchaseButtons->activeSelf());
    EXPECT_EQ(hud->notPurchaseLabel->text, "Close");

    hud->OpenOffer();
    EXPECT_FALSE(hud->offerParts->activeSelf()) << "the next offer waits its 300 s";
    EXPECT_EQ(hud->message->text, "No free upgrade right now. Check back soon!");
    // One press is enough here, unlike a running offer, where the first refusal only declines the
    // upgrade.
    hud->NotPurchase();
    EXPECT_FALSE(window->activeSelf()) << "without an offer the button closes the window";

    // The level comes before the wait: although the 300 s are still running, the message names the
    // start level.
    CarRepository::lastFreeCar = 5;
    hud->OpenOffer();
    EXPECT_EQ(hud->message->text, "Free upgrades start at plane level 6.");
}

}  // namespace
