#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "playfield/STRUCT_car.h"
#include "playfield/STRUCT_order.h"
#include "playfield/STRUCT_parkingLot.h"
#include "session/LevelPastTable.h"
#include "session/STRUCT_level.h"
#include "support/CheckoutPaths.h"

namespace {

constexpr const char* kCars = "Jsons/REPO_cars";
constexpr const char* kCarOrder = "Jsons/REPO_carOrder";
constexpr const char* kEventCars = "Jsons/REPO_eventCars";
constexpr const char* kEventCarOrder = "Jsons/REPO_eventCarOrder";
constexpr const char* kLevels = "Jsons/REPO_levels";
constexpr const char* kParkingLots = "Jsons/REPO_parkingLots";

// Every row must read; a table with a bad row fails here rather than in a player's game.
template <typename Row>
std::vector<Row> LoadTable(const std::string& resourcePath) {
    const std::string file = test::ResourceDir() + "/" + resourcePath + ".json";
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    const auto table = nlohmann::json::parse(text.str(), nullptr, false);
    std::vector<Row> rows;
    if (!in || !table.is_array()) {
        ADD_FAILURE() << file << " is missing or not a JSON array";
        return rows;
    }
    for (const auto& item : table) {
        Row row;
        std::string error;
        if (!Row::FromJson(item, row, error))
            ADD_FAILURE() << file << " row " << rows.size() << ": " << error;
        rows.push_back(row);
    }
    return rows;
}

double CoinsPerSecond(const STRUCT_car& car) {
    return std::floor(car.coinEarning / (60.0f / car.movementSpeed));
}

double PriceAfter(double initialCost, int purchases) {
    double price = initialCost;
    for (int i = 0; i < purchases; ++i) price = std::nearbyint(price * 1.07);
    return price;
}

struct Catalogue {
    const char* cars;
    const char* order;
    size_t levels;
    double startingCoins;
};

const Catalogue kCatalogues[] = {
    {kCars, kCarOrder, 135, 20000},          // tycoon levels, achievements and leaderboard bands reach 135
    {kEventCars, kEventCarOrder, 20, 2000},  // the event shop is sized for 20 rows
};

TEST(ShippedVehicleTables, HaveTheirLevelCountsAndCleanRows) {
    for (const auto& cat : kCatalogues) {
        SCOPED_TRACE(cat.cars);
        const auto cars = LoadTable<STRUCT_car>(cat.cars);
        ASSERT_EQ(cars.size(), cat.levels);
        std::set<std::string> names;
        for (size_t r = 0; r < cars.size(); ++r) {
            SCOPED_TRACE(r);
            const auto& car = cars[r];
            EXPECT_EQ(car.index, static_cast<int>(r));
            EXPECT_TRUE(names.insert(car.name).second) << car.name << " is used twice";
            EXPECT_EQ(car.hexColor.size(), 6u);
            EXPECT_EQ(car.initialSpeed, car.movementSpeed);
            EXPECT_EQ(car.initialCoinEarning, car.coinEarning);
            EXPECT_EQ(car.beingBoughtQuantity, 0);
            EXPECT_GE(car.movementSpeed, 1.0f);
            EXPECT_LE(car.movementSpeed, 3.0f);
            EXPECT_GE(car.diamondCost, 1);
            EXPECT_TRUE(std::isfinite(car.initialCost) && car.initialCost < 1e300);
        }
    }
}

TEST(ShippedVehicleTables, EconomyGrowsLevelByLevel) {
    for (const auto& cat : kCatalogues) {
        SCOPED_TRACE(cat.cars);
        const auto cars = LoadTable<STRUCT_car>(cat.cars);
        ASSERT_EQ(cars.size(), cat.levels);
        // The shop and the new-vehicle page floor the income a second; level 1 must not read "0/sec".
        EXPECT_GE(CoinsPerSecond(cars.front()), 1);
        for (size_t r = 1; r < cars.size(); ++r) {
            SCOPED_TRACE(r);
            const auto &low = cars[r - 1], &high = cars[r];
            const double earningGrowth = high.coinEarning / low.coinEarning;
            EXPECT_GT(earningGrowth, 1.9);
            EXPECT_LT(earningGrowth, 2.1);
            EXPECT_GE(high.movementSpeed, low.movementSpeed);
            EXPECT_GT(high.xpEarning, low.xpEarning);
            EXPECT_GE(high.diamondCost, low.diamondCost);
            // Prices outgrow earnings, so a purchase takes longer to pay back level by level
            // (1 % slack for the rounding of shown amounts).
            EXPECT_GE(high.initialCost / high.coinEarning, 0.99 * low.initialCost / low.coinEarning);
        }
        EXPECT_GT(cars.back().initialCost / cars.back().coinEarning,
                  10 * cars.front().initialCost / cars.front().coinEarning);
    }
}

TEST(ShippedVehicleTables, StartingCoinsPayForTheTutorialPurchases) {
    for (const auto& cat : kCatalogues) {
        SCOPED_TRACE(cat.cars);
        const auto cars = LoadTable<STRUCT_car>(cat.cars);
        ASSERT_FALSE(cars.empty());
        int affordable = 0;
        for (double spent = 0; spent + PriceAfter(cars[0].initialCost, affordable) <= cat.startingCoins;) {
            spent += PriceAfter(cars[0].initialCost, affordable++);
        }
        // The tutorial's quick-buy steps buy level 1 twice before any lap has paid...
        EXPECT_GE(affordable, 2);
        // ...and fewer than eight (a level 4 at once) keeps the first levels played, not skipped.
        EXPECT_LT(affordable, 8);
    }
}

TEST(ShippedVehicleTables, HonestPlayKeepsUnderTheLeaderboardCaps) {
    // Expected coin totals by band of ten top levels; a non-paying player above the band's total
    // is not written to the leaderboard.
    const double caps[] = {3.1104e11,  1.24416e15, 2.48832e18, 3.6288e21,  4.97664e24,
                           7.2576e27,  9.95328e30, 5.64036e33, 6.41748e36, 7.22865e39,
                           8.07506e42, 8.95793e45, 9.87853e48, 3.27403e50};
    const auto cars = LoadTable<STRUCT_car>(kCars);
    const auto levels = LoadTable<STRUCT_level>(kLevels);
    ASSERT_EQ(cars.size(), 135u);
    ASSERT_FALSE(levels.empty());
    const int memberSigns = levels.back().signs + 2;
    const double boosters = 5 * 2;  // earning x5 and speed x2 at once
    const double week = 7 * 24 * 3600;
    for (int band = 0; band < 14; ++band) {
        SCOPED_TRACE(band);
        const int bestLevel = std::min(10 * (band + 1), 135);
        const auto& best = cars[bestLevel - 1];
        const double perSecond = best.coinEarning * best.movementSpeed / 60 * memberSigns * boosters;
        EXPECT_LT(perSecond * week, caps[band]);
    }
}

TEST(ShippedOrderTables, GiftAndButtonLevelsExistForEveryTopLevel) {
    for (const auto& cat : kCatalogues) {
        SCOPED_TRACE(cat.order);
        const auto cars = LoadTable<STRUCT_car>(cat.cars);
        const auto orders = LoadTable<STRUCT_order>(cat.order);
        const int carsLength = static_cast<int>(cars.size());
        // Indexed with the highest unlocked level - 1, which reaches the last vehicle level.
        ASSERT_GE(orders.size(), cars.size());
        for (int top = 1; top <= carsLength; ++top) {
            SCOPED_TRACE(top);
            const auto& order = orders[top - 1];
            EXPECT_GE(order.gift, 1);
            EXPECT_LE(order.gift, top);
            EXPECT_LE(order.gift + 4, carsLength);  // ultimate boxes hold gift + 4, the UFO gift + 3
            EXPECT_GE(order.button, 1);
            EXPECT_LE(order.button, top);
            if (top > 1) {  // unlocking a level never makes boxes or the quick-buy worse
                EXPECT_GE(order.gift, orders[top - 2].gift);
                EXPECT_GE(order.button, orders[top - 2].button);
            }
        }
        EXPECT_EQ(orders[0].button, 1);  // the tutorial's first purchases are level 1
    }
}

// The lot a level gets, as the lot repository chooses it in the main race.
const STRUCT_parkingLot& LotFor(const std::vector<STRUCT_parkingLot>& lots, int level, bool member) {
    int adjusted = member ? (level >= 6 ? std::min(level + 2, 10) : level) : std::min(level, 8);
    if (adjusted > lots.back().level) return member ? lots.back() : lots[lots.size() - 3];
    const auto found =
        std::find_if(lots.begin(), lots.end(), [&](const auto& lot) { return lot.level == adjusted; });
    return found != lots.end() ? *found : lots.front();
}

TEST(ShippedLevelTable, SlotsAndSignsGrowWithTheLevel) {
    const auto levels = LoadTable<STRUCT_level>(kLevels);
    ASSERT_GE(levels.size(), 30u);
    EXPECT_GE(levels[0].parking_slots, 4);  // the tutorial uses slots 1 and 4
    EXPECT_GE(levels[0].signs, 1);          // and races the vehicle of slot 1
    for (size_t r = 0; r < levels.size(); ++r) {
        SCOPED_TRACE(r + 1);
        EXPECT_LE(levels[r].signs, levels[r].parking_slots);  // a racing vehicle keeps its slot
        if (r == 0) continue;
        EXPECT_GE(levels[r].parking_slots, levels[r - 1].parking_slots);
        EXPECT_GE(levels[r].signs, levels[r - 1].signs);
        EXPECT_GT(levels[r].xpNeededToNewLevel, levels[r - 1].xpNeededToNewLevel);
    }
    // Past the table the derived rule must keep each level harder than the one before.
    const auto last = LevelByIndex(levels, static_cast<int>(levels.size()));
    const auto next = LevelByIndex(levels, static_cast<int>(levels.size()) + 1);
    ASSERT_TRUE(last && next);
    EXPECT_GT(next->xpNeededToNewLevel, last->xpNeededToNewLevel);
}

TEST(ShippedLevelTable, TheTutorialCompletesLevelOneAndRewardsKeepUpWithTheVehicles) {
    const auto levels = LoadTable<STRUCT_level>(kLevels);
    const auto cars = LoadTable<STRUCT_car>(kCars);
    ASSERT_FALSE(levels.empty());
    ASSERT_EQ(cars.size(), 135u);
    // The tutorial's merges earn 40 points and its level-2 step waits for the level they complete.
    EXPECT_LE(levels[0].xpNeededToNewLevel, 40);
    // Rows run past the top vehicle level, so no player reaches the derived rows, whose coins grow
    // by a step a level while incomes double.
    EXPECT_GT(levels.size(), cars.size());
    for (size_t r = 0; r < levels.size(); ++r) {
        SCOPED_TRACE(r + 1);
        const auto& car = cars[std::min(r, cars.size() - 1)];
        // At least a few laps of a vehicle of the level: a reward stays worth minutes of income.
        EXPECT_GE(levels[r].reward_coin, 6.4 * car.coinEarning);
        if (r > 0) {
            EXPECT_GT(levels[r].reward_coin, levels[r - 1].reward_coin);
        }
    }
}

TEST(ShippedLevelTable, EveryLotSlotIsUsableAtItsLevel) {
    // Saved vehicles in slots above the usable count are moved or dropped at start-up, so no slot
    // of the lot a player gets may lie above it.
    const auto levels = LoadTable<STRUCT_level>(kLevels);
    const auto lots = LoadTable<STRUCT_parkingLot>(kParkingLots);
    ASSERT_GE(lots.size(), 3u);
    const int lastLevel = static_cast<int>(levels.size()) + 5;
    for (int level = 1; level <= lastLevel; ++level) {
        const auto row = LevelByIndex(levels, level);
        ASSERT_TRUE(row.has_value());
        for (bool member : {false, true}) {
            SCOPED_TRACE(testing::Message() << "level " << level << (member ? " member" : ""));
            const auto& lot = LotFor(lots, level, member);
            const int usable = row->parking_slots + (member ? 2 : 0);
            for (const auto& slot : lot.slots) EXPECT_LE(slot.index, usable);
            EXPECT_GE(static_cast<int>(lot.slots.size()), row->signs + (member ? 2 : 0));
        }
    }
}

// Board bounds the lots must keep inside: clear of the race path loop, the top bar and the buttons.
constexpr float kBoardHalfWidth = 2.0f;
constexpr float kBoardTop = 3.0f;
constexpr float kBoardBottom = -2.6f;
constexpr float kParkedYOffset = 0.275f;  // a parked vehicle stands this far above its slot

struct Place {
    float x, y;
};

void ExpectSpaced(const std::vector<Place>& places) {
    for (size_t a = 0; a < places.size(); ++a) {
        for (size_t b = a + 1; b < places.size(); ++b) {
            const float dx = places[a].x - places[b].x, dy = places[a].y - places[b].y;
            // A drop within 0.7 of a vehicle is a merge; slots closer than that steal each other's drops.
            EXPECT_GT(std::hypot(dx, dy), 0.7f) << "places " << a << " and " << b;
            if (std::abs(dy) > 1e-4f) {
                EXPECT_GT(std::abs(dy), 0.55f) << "rows of places " << a << " and " << b;
            }
        }
    }
}

TEST(ShippedParkingLots, SlotsAreNumberedForTheirLevel) {
    const auto lots = LoadTable<STRUCT_parkingLot>(kParkingLots);
    ASSERT_EQ(lots.size(), 10u);
    for (size_t r = 0; r < lots.size(); ++r) {
        const auto& lot = lots[r];
        SCOPED_TRACE(lot.level);
        EXPECT_EQ(lot.level, static_cast<int>(r) + 1);
        std::vector<int> numbers;
        for (const auto& slot : lot.slots) numbers.push_back(slot.index);
        std::vector<int> sorted = numbers;
        std::sort(sorted.begin(), sorted.end());
        std::vector<int> expected(lot.level + 3);
        for (size_t i = 0; i < expected.size(); ++i) expected[i] = static_cast<int>(i) + 1;
        EXPECT_EQ(sorted, expected);
        if (lot.level == 1) {
            EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 4}));  // the tutorial's free-slot order
        }
        // The VIP box lands on the VIP slot, and the idle hint points at VIP slot 0.
        ASSERT_EQ(lot.vipSlots.size(), 1u);
        EXPECT_EQ(lot.vipSlots[0].indext, 0);
    }
}

TEST(ShippedParkingLots, PlacesAreSpacedAndInsideTheBoard) {
    for (const auto& lot : LoadTable<STRUCT_parkingLot>(kParkingLots)) {
        SCOPED_TRACE(lot.level);
        std::vector<Place> places;
        for (const auto& slot : lot.slots) places.push_back({slot.x, slot.y});
        for (const auto& vip : lot.vipSlots) places.push_back({vip.x, vip.y});
        ExpectSpaced(places);
        for (const auto& place : places) {
            EXPECT_LE(std::abs(place.x), kBoardHalfWidth);
            EXPECT_GE(place.y, kBoardBottom);
            EXPECT_LE(place.y + kParkedYOffset, kBoardTop);
        }
    }
}

TEST(ShippedParkingLots, MemberLayoutKeepsItsSpacing) {
    // For members from level index 5, the VIP slots go and, on an even lot of level 8 or less, the
    // lot's second-to-last child (children: slots, then VIP slots) is moved to x = 0.
    for (const auto& lot : LoadTable<STRUCT_parkingLot>(kParkingLots)) {
        if (lot.level > 8 || lot.level % 2 != 0) continue;
        SCOPED_TRACE(lot.level);
        std::vector<Place> children;
        for (const auto& slot : lot.slots) children.push_back({slot.x, slot.y});
        const size_t slotCount = children.size();
        for (const auto& vip : lot.vipSlots) children.push_back({vip.x, vip.y});
        ASSERT_GE(children.size(), 2u);
        children[children.size() - 2].x = 0;
        children.resize(slotCount);
        ExpectSpaced(children);
    }
}

}  // namespace
