#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/scenes/GoldLaddersBuilder.h"
#include "engine/core/Debug.h"
#include "engine/ui/RectTransform.h"
#include "foundations/ENUM_eventPrefsKeys.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/UplayerPrefs.h"
#include "session/GameManager.h"
#include "session/GoldManager.h"
#include "store/CarDiscountRepository.h"
#include "store/DiscountShopItemController.h"
#include "store/EarningIncreaseShopItemController.h"
#include "store/OthersShopManager.h"
#include "store/RaceEarningIncreaseRepository.h"
#include "support/TestWorld.h"

namespace {

using test::TestWorld;

// The two shipped ladders on one object, as the scene places them; progress is read from the store.
struct Ladders {
    CarDiscountRepository* discounts = nullptr;
    RaceEarningIncreaseRepository* earnings = nullptr;

    explicit Ladders(TestWorld& world) {
        world.Object("Prefs")->AddComponent<UplayerPrefs>();
        engine::GameObject* object = world.Object("CarRepository");
        object->SetActive(false);
        discounts = object->AddComponent<CarDiscountRepository>();
        discounts->assetsUrl = "Jsons/REPO_carDiscount";
        earnings = object->AddComponent<RaceEarningIncreaseRepository>();
        earnings->assetUrl = "Jsons/REPO_raceEarningIncrease";
        for (int k = 0; k < 10; ++k) {
            discounts->discountSprite.push_back("d" + std::to_string(k));
            earnings->earningSprite.push_back("e" + std::to_string(k));
        }
        object->SetActive(true);
    }

    void Load() {
        discounts->LoadLastIsOwnedCarDiscount();
        earnings->LoadLastIsOwnedearningIncreasement();
    }
};

std::vector<int> Percentages(const std::vector<STRUCT_shopItemProps>& rungs) {
    std::vector<int> all;
    for (const STRUCT_shopItemProps& rung : rungs) all.push_back(rung.percentage);
    return all;
}

// The shipped tables, read by the repositories' own loader: ten rungs with the percentages the
// progress enumerations name, rising prices, a colour each, and a first earning rung the tour's
// one exchanged gold pays for.
TEST(GoldLaddersTest, TheShippedTablesReadThroughTheRepositories) {
    TestWorld world;
    engine::LogCapture log;
    Ladders ladders(world);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u) << "both tables map without the array helper";
    EXPECT_EQ(Percentages(ladders.discounts->GetAllItems()),
              (std::vector<int>{5, 15, 25, 35, 50, 55, 60, 65, 75, 85}));
    EXPECT_EQ(Percentages(ladders.earnings->GetAllItems()),
              (std::vector<int>{5, 10, 20, 40, 70, 110, 160, 225, 500, 1000}));
    for (const auto* rungs : {&ladders.discounts->GetAllItems(), &ladders.earnings->GetAllItems()}) {
        std::set<std::string> colours;
        for (size_t k = 0; k < rungs->size(); ++k) {
            const STRUCT_shopItemProps& rung = (*rungs)[k];
            SCOPED_TRACE(rung.name);
            EXPECT_FALSE(rung.name.empty());
            EXPECT_FALSE(rung.isOwned);
            EXPECT_GT(rung.price, 0);
            if (k > 0) {
                EXPECT_GT(rung.price, (*rungs)[k - 1].price);
            }
            ASSERT_EQ(rung.hexColor.size(), 6u);
            EXPECT_EQ(rung.hexColor.find_first_not_of("0123456789ABCDEFabcdef"), std::string::npos);
            colours.insert(rung.hexColor);
        }
        EXPECT_EQ(colours.size(), rungs->size());
    }
    EXPECT_LE(ladders.earnings->GetItemByIndex(0).price, 1);
}

// Stored progress marks the owned prefix; nothing stored owns nothing; progress past the table
// owns the whole table and nothing more; each race keeps its own key.
TEST(GoldLaddersTest, StoredProgressOwnsAPrefixOfTheLadder) {
    struct Case {
        const char* stored;
        bool eventRace;
        int last;
        int discountPercent;
        int earningIndex;
    };
    const Case cases[] = {
        {nullptr, false, -1, 0, -1}, {"3", false, 3, 35, 3},   {"9", false, 9, 85, 9},
        {"12", false, 9, 85, 9},     {"-7", false, -1, 0, -1}, {"4", true, 4, 50, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored ? c.stored : "nothing") + (c.eventRace ? " (event)" : ""));
        TestWorld world;
        Ladders ladders(world);
        GameManager::enumRaceType = c.eventRace ? ENUM_raceType::thunder : ENUM_raceType::central;
        if (c.stored) {
            UplayerPrefs::SetInt(RaceKey(ENUM_prefsKeys::carDiscountLastIndex), std::stoi(c.stored));
            UplayerPrefs::SetInt(RaceKey(ENUM_prefsKeys::EarningIncrease), std::stoi(c.stored));
        }
        // The other race's progress is not this one's.
        GameManager::enumRaceType = c.eventRace ? ENUM_raceType::central : ENUM_raceType::thunder;
        UplayerPrefs::SetInt(RaceKey(ENUM_prefsKeys::EarningIncrease), 6);
        GameManager::enumRaceType = c.eventRace ? ENUM_raceType::thunder : ENUM_raceType::central;
        ladders.Load();
        EXPECT_EQ(static_cast<int>(ladders.discounts->GetLastIsOwnedIndex()), c.last);
        EXPECT_EQ(static_cast<int>(ladders.earnings->GetLastIsOwnedIndex()), c.last);
        for (int k = 0; k < 10; ++k) {
            EXPECT_EQ(ladders.discounts->GetItemByIndex(k).isOwned, k <= c.last) << k;
            EXPECT_EQ(ladders.earnings->GetItemByIndex(k).index, k);
        }
        const STRUCT_shopItemProps discount = ladders.discounts->GetCurrenItem();
        const STRUCT_shopItemProps earning = ladders.earnings->GetCurrenItem();
        EXPECT_EQ(discount.percentage, c.discountPercent);
        EXPECT_EQ(discount.index, c.last < 0 ? 0 : c.last);
        EXPECT_EQ(earning.index, c.earningIndex);
        if (c.last < 0) {
            EXPECT_EQ(earning.percentage, 0);
            EXPECT_TRUE(earning.hexColor.empty());
            EXPECT_EQ(earning.price, 0);
        }
        // The save writes back what is owned, under the race's own key.
        ladders.discounts->SaveLastIsOwnedCarDiscount();
        EXPECT_EQ(UplayerPrefs::GetInt(RaceKey(ENUM_prefsKeys::carDiscountLastIndex), -100), c.last);
    }
}

TEST(GoldLaddersTest, OwningAnOwnedRungIsIgnoredOnTheDiscountAndAnErrorOnTheEarnings) {
    TestWorld world;
    Ladders ladders(world);
    ladders.Load();
    ladders.discounts->OwnItem(0);
    ladders.discounts->OwnItem(0);
    EXPECT_EQ(ladders.discounts->GetCurrenItem().percentage, 5);
    ladders.earnings->OwnItem(0);
    EXPECT_EQ(ladders.earnings->GetCurrenItem().percentage, 5);
    try {
        ladders.earnings->OwnItem(0);
        ADD_FAILURE() << "no error";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "CUSTOM ERROR! cant buy increasement that was bought before!");
    }
}

// The others-shop page as the scene builds it.
class OthersShopTest : public ::testing::Test {
  protected:
    TestWorld world;
    Ladders ladders{world};
    OthersShopManager* shop = nullptr;

    void Open() {
        ladders.Load();
        engine::GameObject* page = world.Object("UpgradeShop");
        page->AddComponent<engine::RectTransform>()->SetSizeDelta({960, 1200});
        page->SetActive(false);
        GoldLaddersBuilder::BuildOthersShop(*page);
        page->SetActive(true);
        world.Frames(2);
        shop = OthersShopManager::ins;
        ASSERT_NE(shop, nullptr);
    }

    std::vector<std::string> Order() const {
        return shop->DumpState()["order"].get<std::vector<std::string>>();
    }
    OtherShopItemController& Earning(int k) const {
        return *shop->earningIncreaseItemsControllers.at(static_cast<size_t>(k));
    }
    OtherShopItemController& Discount(int k) const {
        return *shop->discountItemControllers.at(static_cast<size_t>(k));
    }
    static std::string Price(const OtherShopItemController& item) { return item.price->text; }
    static bool Buyable(const OtherShopItemController& item) { return item.buyButton->interactable(); }
};

std::vector<std::string> Names(const std::string& prefix, int from, int to) {
    std::vector<std::string> names;
    for (int k = from; k < to; ++k) names.push_back(prefix + std::to_string(k));
    return names;
}

std::vector<std::string> Joined(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Nothing owned: the two first rungs on top, the rest locked below them; a first rung the gold
// does not cover shows its price, faded, and takes no tap.
TEST_F(OthersShopTest, NothingOwnedLeavesTheTwoFirstRungsOnTop) {
    GoldManager::quantity = 1;
    Open();
    EXPECT_EQ(Order(), Joined({{"EarningItem0", "DiscountItem0"},
                               Names("EarningItem", 1, 10),
                               Names("DiscountItem", 1, 10)}));
    EXPECT_EQ(Price(Earning(0)), "1");
    EXPECT_TRUE(Buyable(Earning(0)));
    EXPECT_FLOAT_EQ(Earning(0).buyItem->alpha, 1);
    EXPECT_EQ(Price(Discount(0)), "2");
    EXPECT_FALSE(Buyable(Discount(0)));
    EXPECT_FLOAT_EQ(Discount(0).buyItem->alpha, 0.5f);
    for (int k = 1; k < 10; ++k) {
        EXPECT_EQ(Price(Earning(k)), "LOCKED!") << k;
        EXPECT_EQ(Price(Discount(k)), "LOCKED!") << k;
        EXPECT_FALSE(Buyable(Earning(k)));
    }
    EXPECT_EQ(Earning(0).descripiton->text, "Planes race earning increase 5%");
    EXPECT_EQ(Discount(0).descripiton->text, "All Planes 5% off");
    EXPECT_EQ(static_cast<DiscountShopItemController&>(Discount(0)).offDiscount->text, "5%  off");
    EXPECT_EQ(Earning(3).title->text, "Race Bonus IV");
    EXPECT_EQ(Earning(3).img->sprite->name, "e3");
}

// Stored progress of 3 on the earnings: rungs 0 to 3 read "OWNED!" below the two next rungs, and
// rung 4 is the only earning rung to buy.
TEST_F(OthersShopTest, StoredProgressOfThreeLeavesRungFourToBuy) {
    UplayerPrefs::SetInt(ToString(ENUM_prefsKeys::EarningIncrease), 3);
    GoldManager::quantity = 10000;
    Open();
    EXPECT_EQ(Order(), Joined({{"EarningItem4", "DiscountItem0"},
                               Names("EarningItem", 0, 4),
                               Names("EarningItem", 5, 10),
                               Names("DiscountItem", 1, 10)}));
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(Price(Earning(k)), "OWNED!") << k;
        EXPECT_FALSE(Buyable(Earning(k)));
        EXPECT_FALSE(Earning(k).goldImageOnButton->activeSelf());
    }
    EXPECT_TRUE(Buyable(Earning(4)));
    EXPECT_EQ(Price(Earning(4)), "39");
    for (int k = 5; k < 10; ++k) EXPECT_EQ(Price(Earning(k)), "LOCKED!") << k;
}

// Buying takes the gold, owns the rung, unlocks the next one beside its gold icon and moves it to
// the top; the race earns the rung's percentage more.
TEST_F(OthersShopTest, BuyingARungPaysItAndUnlocksTheNext) {
    GoldManager::quantity = 20;
    Open();
    Earning(0).buyButton->onClick.Invoke();
    EXPECT_DOUBLE_EQ(GoldManager::quantity, 19);
    EXPECT_EQ(ladders.earnings->GetCurrenItem().percentage, 5);
    EXPECT_EQ(Price(Earning(0)), "OWNED!");
    EXPECT_EQ(Price(Earning(1)), "2");
    EXPECT_EQ(Earning(1).price->rectTransform().anchoredPosition(), (engine::Vector2{66, 0}));
    EXPECT_TRUE(Earning(1).goldImageOnButton->activeSelf());
    EXPECT_TRUE(Buyable(Earning(1)));
    EXPECT_EQ(Order().front(), "EarningItem1");
    Discount(0).BuyThisItem();
    EXPECT_DOUBLE_EQ(GoldManager::quantity, 17);
    EXPECT_EQ(ladders.discounts->GetCurrenItem().percentage, 5);
    EXPECT_EQ(Order(), Joined({{"EarningItem1", "DiscountItem1", "EarningItem0", "DiscountItem0"},
                               Names("EarningItem", 2, 10),
                               Names("DiscountItem", 2, 10)}));
}

// A rung is owned only when its price left the balance: a buy without the gold (the tour buys
// without looking at the button) changes nothing.
TEST_F(OthersShopTest, ARungTheGoldDoesNotCoverIsNotOwned) {
    GoldManager::quantity = 1;
    Open();
    Discount(0).BuyThisItem();
    EXPECT_DOUBLE_EQ(GoldManager::quantity, 1);
    EXPECT_EQ(static_cast<int>(ladders.discounts->GetLastIsOwnedIndex()), -1);
    EXPECT_FALSE(ladders.discounts->GetItemByIndex(0).isOwned);
    EXPECT_EQ(Price(Discount(0)), "2");
    EXPECT_EQ(Price(Discount(1)), "LOCKED!");
}

// The whole ladder owned: every item reads "OWNED!", none is locked or buyable, and another buy
// of the last rung takes nothing.
TEST_F(OthersShopTest, TheWholeLadderOwnedReadsOwnedEverywhere) {
    UplayerPrefs::SetInt(ToString(ENUM_prefsKeys::EarningIncrease), 9);
    UplayerPrefs::SetInt(ToString(ENUM_prefsKeys::carDiscountLastIndex), 9);
    GoldManager::quantity = 100000;
    Open();
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(Price(Earning(k)), "OWNED!") << k;
        EXPECT_EQ(Price(Discount(k)), "OWNED!") << k;
        EXPECT_FALSE(Buyable(Earning(k)));
        EXPECT_FALSE(Buyable(Discount(k)));
    }
    Earning(9).BuyThisItem();
    Discount(9).BuyThisItem();
    EXPECT_DOUBLE_EQ(GoldManager::quantity, 100000);
    EXPECT_EQ(Order(), Joined({Names("EarningItem", 0, 10), Names("DiscountItem", 0, 10)}));
}

// In an event race the vehicles are cars.
TEST_F(OthersShopTest, AnEventRaceDescribesCars) {
    GameManager::enumRaceType = ENUM_raceType::thunder;
    Open();
    EXPECT_EQ(shop->disType, "Cars");
    EXPECT_EQ(Discount(0).descripiton->text, "All Cars 5% off");
    EXPECT_EQ(Earning(0).descripiton->text, "Cars race earning increase 5%");
}

}  // namespace
