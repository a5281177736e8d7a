/*
 * Checks how CarCounter counts vehicles per race type and level, and how the counts go to the
 * preferences and back. CounterWorld sets the race type, catalogue length and player level that
 * the counter works with. Counts are then changed through the counter's calls or written straight
 * into its lists before a save or load. The merge counter travels with the same save and load but
 * has one key for central and event races.
 */
#include "playfield/CarCounter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "foundations/ENUM_eventPrefsKeys.h"
#include "foundations/LogManager.h"
#include "foundations/UplayerPrefs.h"
#include "playfield/CarRepository.h"
#include "session/GameManager.h"
#include "session/LevelManager.h"
#include "support/TestWorld.h"

namespace {

// Vehicle levels run from 1 to this number; in the central race 0 and 11 are outside and count
// nothing.
constexpr int kCatalogueLevels = 10;

// A counter over a ten-level catalogue, with the player at the given level index.
struct CounterWorld {
    // The race type, the catalogue length and the helper objects are in place before the counter
    // is added, so it finds them from its first moment.
    explicit CounterWorld(int level = 8, ENUM_raceType race = ENUM_raceType::central) {
        GameManager::enumRaceType = race;
        CarRepository::carsLength = kCatalogueLevels;
        world.Object("Prefs")->AddComponent<UplayerPrefs>();
        world.Object("Log")->AddComponent<LogManager>()->IsDevelopmentLoggingEnabled = true;
        world.Object("LevelManager")->AddComponent<LevelManager>()->currentLevel.index = level;
        counter = world.Object("CarCounter")->AddComponent<CarCounter>();
    }
    test::TestWorld world;
    CarCounter* counter = nullptr;
};

TEST(CarCounter, CountsCentralVehiclesFromLevelEightAndEventOnesAlways) {
    struct Case {
        int level, raceType, index, count;
    };
    // Central vehicles (race 0) count from player level 8, so level 7 leaves 0, while races 1 and
    // 2 count at level 1 already. Race 2 accepts index 20, so its list is not bound to the
    // ten-level catalogue. Race 3 does not exist and is ignored.
    const std::vector<Case> cases = {
        {7, 0, 3, 0}, {8, 0, 3, 1}, {1, 1, 3, 1}, {1, 2, 20, 1}, {9, 3, 3, 0}, {9, 0, 0, 0}, {9, 0, 11, 0},
    };
    for (const Case& c : cases) {
        CounterWorld scene(c.level);
        scene.counter->SetCountCarByIndex(c.index, c.raceType);
        EXPECT_EQ(scene.counter->GetCountCarByIndex(c.index, c.raceType), c.count)
            << "level " << c.level << " race " << c.raceType << " index " << c.index;
    }
    CounterWorld scene(8);
    scene.counter->SetCountCarByIndex(2, 0);
    scene.counter->SetCountCarByIndex(2, 0);
    // Two added and one taken away leave 1.
    scene.counter->SetNegativeCarbyIndex(2, 0);
    EXPECT_EQ(scene.counter->GetCountCarByIndex(2, 0), 1);
    EXPECT_EQ(scene.counter->GetCountCarByIndex(2, 1), 0) << "each race type keeps its own counts";
}

TEST(CarCounter, SavesAndLoadsTheModesCountsAndTheMergeCounter) {
    {
        CounterWorld scene(8);
        scene.counter->SetCountCarByIndex(1, 0);
        scene.counter->SetCountCarByIndex(4, 0);
        scene.counter->SetCountBrantel();
        scene.counter->SetCountBrantel();
        scene.counter->SaveCarCounter();
        // The list starts at 0 and vehicle levels at 1, so levels 1 and 4 land in the first and
        // fourth places.
        EXPECT_EQ(UplayerPrefs::GetString(ToString(ENUM_prefsKeys::carCount), ""), "[1,0,0,1,0,0,0,0,0,0]");
        // The counts and the merge counter are overwritten in memory, so the values found
        // afterwards can only come from the load.
        scene.counter->counterCentralCar.assign(kCatalogueLevels, 9);
        scene.counter->ResetBrantel();
        scene.counter->LoadCarCounter();
        EXPECT_EQ(scene.counter->counterCentralCar, std::vector<int>({1, 0, 0, 1, 0, 0, 0, 0, 0, 0}));
        EXPECT_EQ(scene.counter->GetCountBrantel(), 2);
    }
    // In the space race the list saved under the event key is counterThunderCar. The central key
    // stays absent, which also shows that the new world starts with empty preferences.
    CounterWorld scene(1, ENUM_raceType::space);
    scene.counter->counterThunderCar[2] = 5;
    scene.counter->SaveCarCounter();
    EXPECT_EQ(UplayerPrefs::GetString(ToString(ENUM_eventPrefsKeys::carCount_e), "").substr(0, 8),
              "[0,0,5,0");
    EXPECT_FALSE(UplayerPrefs::HasKey(ToString(ENUM_prefsKeys::carCount)));
    EXPECT_TRUE(UplayerPrefs::HasKey(ToString(ENUM_prefsKeys::Brantel))) << "the merge counter has one key";
}

TEST(CarCounter, LoadTakesWhatFitsAndTreatsBadTextAsNoCounts) {
    struct Case {
        const char* name;
        const char* saved;  // nullptr: nothing saved
        std::vector<int> counts;
        bool error;
    };
    const std::vector<int> zeros(kCatalogueLevels, 0);
    // One bad element costs the whole list: "[1,\"2\"]" gives ten zeros and does not keep the 1. A
    // list of the wrong length is no error; it is padded with zeros or cut to ten.
    const std::vector<Case> cases = {
        {"nothing saved", nullptr, zeros, false},
        {"a shorter list fills the first levels", "[3,2,1]", {3, 2, 1, 0, 0, 0, 0, 0, 0, 0}, false},
        {"a longer list keeps the levels that exist",
         "[1,2,3,4,5,6,7,8,9,10,11,12]",
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
         false},
        {"not JSON", "[1,2", zeros, true},
        {"not whole numbers", "[1,\"2\"]", zeros, true},
        {"not a list", "{\"1\":2}", zeros, true},
    };
    for (const Case& c : cases) {
        CounterWorld scene;
        if (c.saved) UplayerPrefs::SetString(ToString(ENUM_prefsKeys::carCount), c.saved);
        // Sevens beforehand make sure that a zero was put there by the load and was not simply
        // left over. The 4 in the merge counter does the same.
        scene.counter->counterCentralCar.assign(kCatalogueLevels, 7);
        scene.counter->brantel = 4;
        engine::LogCapture log;
        scene.counter->LoadCarCounter();
        EXPECT_EQ(scene.counter->counterCentralCar, c.counts) << c.name;
        EXPECT_EQ(log.Count(engine::LogLevel::Error) > 0, c.error) << c.name;
        EXPECT_EQ(scene.counter->GetCountBrantel(), 0) << "a missing merge counter reads 0";
        if (c.saved) {
            // Text that cannot be read is not replaced by the load, so it stays in the preferences
            // until the next save.
            EXPECT_EQ(UplayerPrefs::GetString(ToString(ENUM_prefsKeys::carCount), ""), c.saved)
                << "the saved text is left as it was";
        }
    }
}

}  // namespace
