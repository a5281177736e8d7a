/*
 * Checks car prices, the look of shop cells, and buying with coins, with diamonds, for a video or
 * through the quick-buy button. The fixture adds a shop, a tour, a quick-buy button and a hidden
 * shop window to a session scene. Tests set the purse, the parking or the race through static
 * members and singletons, press a button, then read back the parking lots, the box queue, the
 * balances and the purchase count. That state is global, so the scene is built before it is set,
 * and the purchase tests make a new world for each case.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "backend/ServerApi.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundations/CommonFunctions.h"
#include "foundations/ENUM_eventPrefsKeys.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/TimeManager.h"
#include "foundations/UplayerPrefs.h"
#include "platform/Ads.h"
#include "platform/Reachability.h"
#include "playfield/BoxManager.h"
#include "playfield/CarRepository.h"
#include "playfield/ParkingLotManager.h"
#include "session/CoinManager.h"
#include "session/DiamondManager.h"
#include "session/GameManager.h"
#include "session/ShopItemController.h"
#include "session/ShopManager.h"
#include "session/currentCarButtonController.h"
#include "store/CarDiscountRepository.h"
#include "support/LadderSeed.h"
#include "support/SessionScene.h"
#include "support/TestWorld.h"
#include "ui/GameHudController.h"
#include "ui/HudEvenetHandler.h"
#include "ui/TourElementHandler.h"
#include "ui/VideoVariablesContainer.h"

namespace {

// There is no SetUp: shop, quickBuy and shopWindow stay null until a test calls Build. The tests
// that buy from a cell skip Build, since each case needs its own world and sometimes an ads
// service that is installed before the scene.
class ShopTest : public ::testing::Test {
  protected:
    // Declared before scene, so a scene built on this world is destroyed first; members are
    // destroyed in reverse order of declaration.
    test::TestWorld world;
    std::unique_ptr<test::SessionScene> scene;
    ShopManager* shop = nullptr;
    currentCarButtonController* quickBuy = nullptr;

    void Build(int slots = 6) { Build(world, slots); }
    // Wires the tour's text and the quick-buy button's references before EndBuild, and waits for
    // the board only after it. The world is a parameter so that a test can build on one of its own
    // instead of the fixture's.
    void Build(test::TestWorld& w, int slots) {
        scene = std::make_unique<test::SessionScene>(w, test::SessionSceneOptions{slots, false, false, {}});
        w.runtime().BeginBuild();
        shop = w.Object("Shop")->AddComponent<ShopManager>();
        auto* tour = w.Object("Tour")->AddComponent<TourElementHandler>();
        engine::GameObject* words = w.Object("JustinText");
        words->AddComponent<engine::RectTransform>();
        tour->justinText = words->AddComponent<engine::Text>();
        engine::GameObject* button = w.Object("QuickBuy");
        button->AddComponent<engine::RectTransform>();
        button->AddComponent<engine::Image>();
        quickBuy = button->AddComponent<currentCarButtonController>();
        quickBuy->buyButton = button->AddComponent<engine::Button>();
        w.runtime().EndBuild();
        scene->WaitForBoard();
        // Created last and hidden, so a test that later finds it active knows that something
        // opened it, as the coin hint does in QuickBuyAndItsRefusals.
        shopWindow = w.Object("ShopWindow");
        shopWindow->SetActive(false);
        HudEvenetHandler::ins->shopWindow = shopWindow;
    }
    engine::GameObject* shopWindow = nullptr;
    // Makes a cell in the fixture's own world and registers it with shop, so Build() must have
    // run. The coin price is worked out here, from the purchase count and discount of this moment;
    // a Discount call made afterwards does not reach the price passed in.
    ShopItemController* Cell(int carIndex, ENUM_itemState state) {
        engine::GameObject* object = world.Object("Cell" + std::to_string(carIndex));
        object->AddComponent<engine::RectTransform>();
        ShopItemController::Build(*object);
        ShopItemController* cell = object->GetComponent<ShopItemController>();
        const STRUCT_car row = CarRepository::GetCarByIndex(carIndex);
        cell->SetThisItem(carIndex, row.name, row.isometricView, "1/sec",
                          ShopManager::CalculateCarPrice(row.initialCost, row.beingBoughtQuantity),
                          row.diamondCost, state);
        shop->AddToBuyableButtons(cell);
        return cell;
    }
    // Percent off the price, written to the repository's rung 1. It goes through the repository's
    // singleton, so it is called after Build. With 10, a price of 1070 becomes 963.
    static void Discount(int percentage) {
        test::OwnRung(*CarDiscountRepository::ins, {.index = 1, .percentage = percentage});
    }
};

TEST_F(ShopTest, PriceRule) {
    Build();
    struct Case {
        double cost;
        int bought;
        int discount;
        double price;
    };
    // Each purchase multiplies the price by 1.07 and rounds to a whole number, ties to even: 150
    // gives 160.5 and then 160, 50 gives 53.5 and then 54. Rounding happens at every step, so 2000
    // runs 2140, 2290, 2450. The discount comes last and is not rounded, hence 967.5 from 1075. A
    // negative count prices like zero purchases.
    const Case cases[] = {
        {100, 0, 0, 100},   {100, 1, 0, 107},  {100, 2, 0, 114},   {150, 1, 0, 160},
        {50, 1, 0, 54},     {100, -3, 0, 100}, {1070, 0, 10, 963}, {1075, 0, 10, 967.5},
        {1000, 1, 10, 963}, {100, 0, 100, 0},  {2000, 3, 0, 2450},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cost << " bought " << c.bought << " at " << c.discount << "%");
        Discount(c.discount);
        EXPECT_EQ(ShopManager::CalculateCarPrice(c.cost, c.bought), c.price);
    }
    // Ties go to the even neighbour on both sides of zero, so 2.5 falls to 2 while 3.5 rises to 4.
    // The 2.49 row is no tie and simply rounds to the nearest.
    for (const auto& [value, rounded] :
         {std::pair{2.5, 2.0}, {3.5, 4.0}, {-2.5, -2.0}, {-3.5, -4.0}, {2.49, 2.0}}) {
        EXPECT_EQ(ShopManager::RoundHalfToEven(value), rounded) << value;
    }
}

// A count from a damaged save must not run the price loop for billions of steps: past the largest
// double the price stays infinite, and a free vehicle's count is held to the priced range.
TEST_F(ShopTest, HugePurchaseCountsArePricedAtOnce) {
    Build();
    Discount(0);
    const auto began = std::chrono::steady_clock::now();
    // A single quick call would prove little, so a hundred rounds share the two-second limit. A
    // cost of 0 never grows to infinity, which means a loop that stops only at infinity would run
    // through the whole INT_MAX count.
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(ShopManager::CalculateCarPrice(100, INT_MAX), std::numeric_limits<double>::infinity());
        EXPECT_EQ(ShopManager::CalculateCarPrice(0, INT_MAX), 0);
    }
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count(), 2);
    // The limit on the count must not lower a real price: at exactly kMostPricedPurchases a cost
    // of 100 has already passed the largest double.
    EXPECT_EQ(ShopManager::CalculateCarPrice(100, ShopManager::kMostPricedPurchases),
              std::numeric_limits<double>::infinity())
        << "the held count still prices every vehicle beyond any amount";
}

// Exact decimal arithmetic on whole prices: p x 1.07 = p x 107 / 100.
TEST_F(ShopTest, PriceRuleAgreesWithExactDecimalArithmetic) {
    Build();
    // A fixed seed draws the same 5000 triples on each run of a given standard library, so a
    // failure can be repeated.
    std::mt19937_64 random(20260115);
    for (int i = 0; i < 5000; ++i) {
        const int64_t cost = std::uniform_int_distribution<int64_t>(1, 1'000'000'000)(random);
        const int bought = std::uniform_int_distribution<int>(0, 30)(random);
        const int discount = std::uniform_int_distribution<int>(0, 60)(random);
        int64_t exact = cost;
        for (int n = 0; n < bought; ++n) {
            // Cannot overflow: a cost of 1e9 after 30 purchases is about 7.6e9, and 107 times that
            // is still below 1e12.
            const int64_t scaled = exact * 107;
            int64_t whole = scaled / 100;
            const int64_t rest = scaled % 100;
            // Ties to even in integers. 150 x 107 = 16050 leaves whole 160 and rest 50, and 160 is
            // even, so it stays; 50 x 107 = 5350 leaves 53 and 50, and 53 is odd, so it becomes
            // 54.
            if (rest > 50 || (rest == 50 && whole % 2 != 0)) ++whole;
            exact = whole;
        }
        // exact x (100 - discount) / 100, as the nearest double.
        const double expected = static_cast<double>(exact * (100 - discount)) / 100;
        Discount(discount);
        const double price = ShopManager::CalculateCarPrice(static_cast<double>(cost), bought);
        // The tolerance is relative and only a few units in the last place, enough for the
        // discount to be multiplied and divided in another order but far too small to hide a wrong
        // rounding step.
        ASSERT_NEAR(price, expected, expected * 1e-15)
            << cost << " bought " << bought << " at " << discount << "%";
    }
}

TEST_F(ShopTest, CellStates) {
    Build();
    // More than any price here, so a disabled button comes from the cell's state and not from a
    // short purse.
    CoinManager::quantity = 1e30;
    struct Case {
        ENUM_itemState state;
        bool video;
        bool enabled;
        engine::Color button;
        std::string price;
        bool adsButton;
        std::string lockText;
    };
    const int level = 5;
    const STRUCT_car row = CarRepository::GetCarByIndex(level);
    const std::string coins = CommonFunctions::GetShowableCoinWithUnit(row.initialCost);
    // A video cell has two looks: violet and "FREE!" while a video can be shown, otherwise the
    // same green coin button as an interactable cell. The cell locked by info at level 5 shows
    // "9", four levels further on.
    const Case cases[] = {
        {ENUM_itemState::interactable, false, true, ShopItemController::kGreen, coins, false, ""},
        {ENUM_itemState::byWatchingAd, true, true, ShopItemController::kViolet, "FREE!", true, ""},
        {ENUM_itemState::byWatchingAd, false, true, ShopItemController::kGreen, coins, false, ""},
        {ENUM_itemState::byDiamond, false, true, ShopItemController::kCyan,
         CommonFunctions::GetShowableCoinWithUnit(row.diamondCost), false, ""},
        {ENUM_itemState::lockedByInfo, false, false, engine::Color::White(), "", false, "9"},
        {ENUM_itemState::lockedUnknown, false, false, engine::Color::White(), "", false, "?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.state) << (c.video ? " with video" : ""));
        // Zero puts the last ad far in the past, so a video is due; the current time means one was
        // just shown. It has to be set before Cell, because SetThisItem chooses the look.
        VideoVariablesContainer::lastShowAds = c.video ? 0 : TimeManager::CurrentUTCTimeSeconds();
        ShopItemController* cell = Cell(level, c.state);
        EXPECT_EQ(cell->BuyButton->interactable(), c.enabled);
        const engine::Color color = cell->BuyButton->targetGraphic()->color;
        EXPECT_EQ(color.r, c.button.r);
        EXPECT_EQ(color.g, c.button.g);
        EXPECT_EQ(color.b, c.button.b);
        EXPECT_EQ(cell->isAdsButton, c.adsButton);
        EXPECT_EQ(cell->latestCost->gameObject().activeSelf(), !c.price.empty());
        if (!c.price.empty()) {
            EXPECT_EQ(cell->latestCost->text, c.price);
        }
        if (!c.lockText.empty()) {
            EXPECT_EQ(cell->lockedCarIndex->text, c.lockText);
        }
        EXPECT_EQ(cell->carName->text, "5." + row.name);
    }
    // Four levels past last - 1 would be last + 3, which does not exist, so the text stops at
    // last.
    const int last = CarRepository::GetCarsLength();
    EXPECT_EQ(Cell(last - 1, ENUM_itemState::lockedByInfo)->lockedCarIndex->text, std::to_string(last))
        << "a locked cell near the end names the last level";
}

TEST_F(ShopTest, BuyingFromACell) {
    struct Case {
        const char* name;
        ENUM_itemState state;
        double coins;
        double diamonds;
        bool parkingFull;
        // Outcome: a vehicle placed, a shop box queued, coins and diamonds paid, the count of purchases.
        bool placed;
        bool queued;
        bool coinsPaid;
        bool diamondsPaid;
        int boughtMore;
    };
    // A full parking lot does not refuse the sale: the price is paid and the car waits as a shop
    // box in the queue. Only coin purchases raise the purchase count, and with it the next coin
    // price; diamond purchases leave it at 0.
    const Case cases[] = {
        {"coins", ENUM_itemState::interactable, 1e12, 0, false, true, false, true, false, 1},
        {"coins short", ENUM_itemState::interactable, 10, 0, false, false, false, false, false, 0},
        {"coins, parking full", ENUM_itemState::interactable, 1e12, 0, true, false, true, true, false, 1},
        {"diamonds", ENUM_itemState::byDiamond, 0, 1e6, false, true, false, false, true, 0},
        {"diamonds short", ENUM_itemState::byDiamond, 0, 0, false, false, false, false, false, 0},
        {"diamonds, parking full", ENUM_itemState::byDiamond, 0, 1e6, true, false, true, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestWorld fresh;
        test::SessionScene board(fresh, {c.parkingFull ? 1 : 4, false, false, {}});
        fresh.Object("Shop")->AddComponent<ShopManager>();
        board.WaitForBoard();
        // The scene has a single slot in this case, so occupying slot 1 fills the parking.
        if (c.parkingFull) ParkingLotManager::ins->AddUsedParkingLotIndex(1, 1);
        const int level = 3;
        engine::GameObject* object = fresh.Object("Cell");
        object->AddComponent<engine::RectTransform>();
        ShopItemController::Build(*object);
        ShopItemController* cell = object->GetComponent<ShopItemController>();
        const STRUCT_car row = CarRepository::GetCarByIndex(level);
        cell->SetThisItem(level, row.name, row.isometricView, "",
                          ShopManager::CalculateCarPrice(row.initialCost, 0), row.diamondCost, c.state);
        CoinManager::quantity = c.coins;
        DiamondManager::quantity = c.diamonds;
        // Taken after the slot was filled, so the difference counts only what the purchase adds.
        const size_t usedBefore = ParkingLotManager::ins->usedParkingLot.size();

        cell->BuyCar(false);
        EXPECT_EQ(ParkingLotManager::ins->usedParkingLot.size() - usedBefore, c.placed ? 1u : 0u);
        EXPECT_EQ(BoxManager::ins->bonusBoxQueue.size(), c.queued ? 1u : 0u);
        if (c.queued) {
            EXPECT_EQ(BoxManager::ins->bonusBoxQueue[0].boxMode, ENUM_boxMode::_shopBox);
        }
        EXPECT_EQ(CoinManager::quantity, c.coinsPaid ? c.coins - row.initialCost : c.coins);
        EXPECT_EQ(DiamondManager::quantity, c.diamondsPaid ? c.diamonds - row.diamondCost : c.diamonds);
        EXPECT_EQ(CarRepository::GetCarByIndex(level).beingBoughtQuantity, c.boughtMore);
        // The cell reprices itself within BuyCar, so the next press asks for the price after one
        // purchase.
        if (c.boughtMore) {
            EXPECT_EQ(cell->latestCostDouble, ShopManager::CalculateCarPrice(row.initialCost, 1));
        }
        if (c.state == ENUM_itemState::byDiamond && !c.diamondsPaid) {
            EXPECT_TRUE(HudEvenetHandler::ins->openWindow);
        }
    }
}

TEST_F(ShopTest, BuyingForAVideo) {
    struct Case {
        const char* name;
        bool fill;
        bool online;
        bool delivered;
    };
    for (const Case& c : {Case{"rewarded", true, true, true}, Case{"no video", false, true, false},
                          Case{"offline", true, false, false}}) {
        SCOPED_TRACE(c.name);
        test::TestWorld fresh;
        // The network first: the scene's ads service starts on it.
        auto ads = std::make_shared<platform::LocalAds>();
        ads->fill = c.fill;
        platform::Ads::Install(ads);
        test::SessionScene board(fresh, {4, false, false, {}});
        ShopManager* manager = fresh.Object("Shop")->AddComponent<ShopManager>();
        board.WaitForBoard();
        engine::GameObject* object = fresh.Object("Cell");
        object->AddComponent<engine::RectTransform>();
        ShopItemController::Build(*object);
        ShopItemController* cell = object->GetComponent<ShopItemController>();
        cell->SetThisItem(2, "two", "", "", 1e9, 5, ENUM_itemState::byWatchingAd);
        ASSERT_TRUE(cell->isAdsButton);
        // Set once the scene stands and the cell already shows its video button, so the offline
        // case tests the press itself and not the cell's look.
        platform::Reachability::Script(c.online ? platform::NetworkReachability::ReachableViaLocalAreaNetwork
                                                : platform::NetworkReachability::NotReachable);
        cell->BuyCar(false);
        // Runs past the end of the ad break, with 1.5 seconds more for the reward to arrive. The
        // failing cases wait just as long, so a late delivery would show up.
        fresh.Advance(ads->breakSeconds + 1.5);
        EXPECT_EQ(ParkingLotManager::ins->usedParkingLot.size(), c.delivered ? 1u : 0u);
        // A delivered video uses up the offer: the shop's flag falls and the cell loses its video
        // button. Without a delivery both stay, so the player can try again.
        EXPECT_EQ(manager->adsAvaiable, !c.delivered);
        EXPECT_EQ(cell->isAdsButton, !c.delivered);
        EXPECT_EQ(CarRepository::GetCarByIndex(2).beingBoughtQuantity, 0)
            << "a video purchase is not counted";
    }
}

TEST_F(ShopTest, QuickBuyAndItsRefusals) {
    struct Case {
        const char* name;
        int slot;
        int tutorialState;
        int lastFree;
        double coins;
        bool parkingFull;
        bool bought;
        const char* message;
        bool hint;
        ENUM_raceType race = ENUM_raceType::central;
    };
    // Slot -1 is the ordinary press and passes the gates: main tutorial state 5 is enough and 4 is
    // not, lastFreeCar 5 is enough and 2 is not. Slot 0 buys even with tutorial state 0. The short
    // purse shows no message and starts the hint instead.
    const Case cases[] = {
        {"buys", -1, 5, 5, 1e12, false, true, "", false},
        // The event's own tutorial stops at its third step; the gate is the player's main tutorial.
        {"an event race gates on the main tutorial", -1, 5, 5, 1e12, false, true, "", false,
         ENUM_raceType::thunder},
        {"parking full", -1, 5, 5, 1e12, true, false, "No More Empty Parking", false},
        {"tutorial not far enough", -1, 4, 5, 1e12, false, false,
         currentCarButtonController::kTutorialMessage, false},
        {"too few levels unlocked", -1, 5, 2, 1e12, false, false,
         currentCarButtonController::kFirstLevelsMessage, false},
        {"an event race's first two levels", -1, 5, 2, 1e12, false, false,
         currentCarButtonController::kFirstLevelsMessage, false, ENUM_raceType::thunder},
        {"a tour's own slot skips the gate", 0, 0, 1, 1e12, false, true, "", false},
        {"coins short starts the hint", -1, 5, 5, 0, false, false, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestWorld fresh;
        Build(fresh, c.parkingFull ? 1 : 4);
        if (c.parkingFull) ParkingLotManager::ins->AddUsedParkingLotIndex(1, 1);
        UplayerPrefs::SetInt(ToString(ENUM_prefsKeys::CurrentTutorialState), c.tutorialState);
        UplayerPrefs::SetInt(ToString(ENUM_eventPrefsKeys::CurrentTutorialState_e), 3);
        GameManager::enumRaceType = c.race;
        CarRepository::lastFreeCar = c.lastFree;
        CoinManager::quantity = c.coins;
        // The price of 500 is given directly, so these cases do not depend on the price rule or a
        // discount.
        quickBuy->SetButton(3, "", 500);
        const size_t usedBefore = ParkingLotManager::ins->usedParkingLot.size();
        quickBuy->BuyCar(c.slot);
        EXPECT_EQ(ParkingLotManager::ins->usedParkingLot.size() - usedBefore, c.bought ? 1u : 0u);
        EXPECT_EQ(CoinManager::quantity, c.bought ? c.coins - 500 : c.coins);
        EXPECT_EQ(GameHudController::ins->messageText->text, c.message);
        // The purchase and its message are checked straight after the press; the hint needs time
        // to open the shop and to store its key.
        fresh.Advance(2);
        EXPECT_EQ(shopWindow->activeSelf(), c.hint) << "the hint opens the shop";
        EXPECT_EQ(engine::Preferences::GetString(currentCarButtonController::kCarBuyTourKey, "0"),
                  c.hint ? "1" : "0");
        if (c.hint) {
            EXPECT_EQ(TourElementHandler::ins->justinText->text, currentCarButtonController::kHintText);
            EXPECT_FALSE(quickBuy->buyButton->interactable())
                << "once seen, a short purse disables the button";
        }
        // The race type is static and the next case builds its scene before setting its own, so an
        // event race would otherwise leak into that build and into later tests.
        GameManager::enumRaceType = ENUM_raceType::central;
    }
}

}  // namespace
