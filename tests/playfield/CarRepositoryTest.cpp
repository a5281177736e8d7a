/*
 * Runs the car table through its whole life: loading, level lookups, buying states per level,
 * saved progress, earning and speed boosts, and the shop badge that depends on the states.
 * CarRepository keeps the rows, the order rows and the highest unlocked level in static members,
 * so the tests set these directly and then call the component to recompute or store them. Levels
 * count from 1 and rows from 0 throughout. Changing the level does not refresh the row states;
 * SetItemState has to run before they are read. The race type selects the save keys, and it has to
 * be set before the step that depends on it.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "backend/AssetBundleNewLoader.h"
#include "backend/ServerApi.h"
#include "engine/core/Debug.h"
#include "foundations/DevelopmentManager.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/GameConfig.h"
#include "foundations/TimeManager.h"
#include "foundations/UplayerPrefs.h"
#include "platform/Reachability.h"
#include "playfield/CarRepository.h"
#include "playfield/CarTemplates.h"
#include "session/GameManager.h"
#include "session/ShopManager.h"
#include "session/TycoonBoosterManager.h"
#include "store/MemberShipManager.h"
#include "store/NewOneTimeOfferManager.h"
#include "store/RaceEarningIncreaseRepository.h"
#include "support/LadderSeed.h"
#include "support/TestWorld.h"
#include "ui/InGameNotification.h"
#include "ui/InGameNotificationGuiController.h"
#include "ui/VideoVariablesContainer.h"

namespace {

// One letter a row: Interactable, Diamond, Locked by info, Ad, Unknown (locked and hidden).
std::string StateLetters() {
    // The result has one letter a row in table order, so position i stands for level i + 1. N, for
    // notInteractable, is in no expected string and would show up as a mismatch.
    std::string out;
    for (const STRUCT_car& car : CarRepository::cars) {
        switch (car.enumItemState) {
            case ENUM_itemState::interactable:
                out += 'I';
                break;
            case ENUM_itemState::byDiamond:
                out += 'D';
                break;
            case ENUM_itemState::lockedByInfo:
                out += 'L';
                break;
            case ENUM_itemState::byWatchingAd:
                out += 'A';
                break;
            case ENUM_itemState::lockedUnknown:
                out += 'U';
                break;
            case ENUM_itemState::notInteractable:
                out += 'N';
                break;
        }
    }
    return out;
}

// n must not be negative: the cast to size_t would turn -1 into a huge length. Zero gives an empty
// string.
std::string Repeat(char c, int n) {
    return std::string(static_cast<size_t>(n), c);
}

// Builds a catalogue on demand instead of in SetUp, because several tests must first set the race
// type or fill the bundle that the load reads from.
class CarRepositoryTest : public ::testing::Test {
  protected:
    test::TestWorld world;
    // Holds the object of the latest Catalogue call only. A test that needs an earlier one has to
    // copy the pointer before building again.
    engine::GameObject* object = nullptr;

    void SetUp() override { world.Object("Prefs")->AddComponent<UplayerPrefs>(); }

    CarRepository* Catalogue(const char* cars = "Jsons/REPO_cars",
                             const char* order = "Jsons/REPO_carOrder") {
        // The component is added first and gets its two paths afterwards, all inside one build
        // bracket, so the load must not run before EndBuild. Callers read carsLength right after
        // the return, so the tables have to be loaded by then.
        world.runtime().BeginBuild();
        object = world.Object("Repositories");
        auto* repo = object->AddComponent<CarRepository>();
        repo->carAssetsUrl = cars;
        repo->carOrderAssetsUrl = order;
        world.runtime().EndBuild();
        return repo;
    }

    // n rows whose order row L - 1 offers gift L and button L + 100 (out of range: shows the fallback).
    CarRepository* SyntheticCatalogue(int n) {
        // Loads the shipped tables first and then overwrites the static ones, so the component has
        // been through its normal start. With n = 4 the last row has index 3, the name "car 4" and
        // an order row for level 4.
        CarRepository* repo = Catalogue();
        CarRepository::cars.assign(static_cast<size_t>(n), STRUCT_car{});
        CarRepository::carOrder.clear();
        for (int r = 0; r < n; ++r) {
            CarRepository::cars[r].index = r;
            CarRepository::cars[r].name = "car " + std::to_string(r + 1);
            CarRepository::carOrder.push_back(STRUCT_order{r + 1, 0, r + 1});
        }
        // The count is kept apart from the vector and still holds the shipped 135 here. Without
        // this line the level limits would not match the n rows.
        CarRepository::carsLength = n;
        return repo;
    }

    // Writes raw text under a key whatever type it normally holds, which lets a test put "seven"
    // where a number is expected.
    static void Store(ENUM_prefsKeys key, const std::string& text) {
        UplayerPrefs::SetString(ToString(key), text);
    }
};

struct StateCase {
    int lastFree;
    int length;
    std::string expected;
};

TEST_F(CarRepositoryTest, ItemStatesFollowTheHighestUnlockedLevel) {
    // From level 8 on, below the top, the pattern is fixed relative to L: the ad row is L - 4, the
    // diamond rows are L - 3 and L - 2, the locked rows are L - 1 and L. For L = 12 that is 8,
    // then 9 and 10, then 11 and 12. At the top level there is nothing left to lock, so the ad
    // moves to L - 2 and the diamonds to L - 1 and L: 18, 19 and 20 of 20.
    const StateCase cases[] = {
        {1, 20, "I" + Repeat('U', 19)},
        {2, 20, "ID" + Repeat('U', 18)},
        {3, 20, "IDD" + Repeat('U', 17)},
        {4, 20, "IDDL" + Repeat('U', 16)},
        {4, 4, "IDDL"},  // the L = 4 line comes before the top-level line
        {5, 5, "IIADD"},
        {20, 20, Repeat('I', 17) + "ADD"},
        {5, 20, "IDDLL" + Repeat('U', 15)},
        {6, 20, "IIDDLL" + Repeat('U', 14)},
        {7, 20, "IIIDDLL" + Repeat('U', 13)},
        {8, 20, "IIIADDLL" + Repeat('U', 12)},
        {12, 20, Repeat('I', 7) + "ADDLL" + Repeat('U', 8)},
        {19, 20, Repeat('I', 14) + "ADDLL" + "U"},
        // Levels outside 1..N are taken as the nearest level of the catalogue.
        {0, 20, "I" + Repeat('U', 19)},
        {25, 20, Repeat('I', 17) + "ADD"},
    };
    for (const StateCase& c : cases) {
        SCOPED_TRACE("L=" + std::to_string(c.lastFree) + " N=" + std::to_string(c.length));
        CarRepository* repo = SyntheticCatalogue(c.length);
        // Cleared by hand so that the check after the run proves SetItemState set it.
        repo->checkedCarsState = false;
        CarRepository::lastFreeCar = c.lastFree;
        repo->SetItemState();
        EXPECT_EQ(StateLetters(), c.expected);
        EXPECT_TRUE(repo->checkedCarsState);
        // The catalogue must be gone before the next case builds one, since a second catalogue
        // beside a living one destroys its own object. The immediate form is needed because no
        // frame passes between cases.
        engine::GameObject::DestroyImmediate(object);
    }
}

// A level outside the table gives row 0 and not the nearest row: 1000 yields level 1, not level
// 20. This differs from the highest unlocked level, which is clamped to the table.
TEST_F(CarRepositoryTest, LookupsOutsideTheTableGiveTheFirstRow) {
    SyntheticCatalogue(20);
    for (int level : {0, -3, 21, 1000}) {
        SCOPED_TRACE(level);
        EXPECT_EQ(CarRepository::GetCarByIndex(level).index, 0);
    }
    EXPECT_EQ(CarRepository::GetCarByIndex(20).index, 19);
    EXPECT_EQ(CarRepository::GetCarByIndex(7).name, "car 7");
}

TEST_F(CarRepositoryTest, OrderRowsFollowTheHighestUnlockedLevel) {
    SyntheticCatalogue(20);
    // Gift and button read order row L - 1, the video button row L - 2. For L = 1 that would be
    // row -1, hence the fallback to row 0. For L = 9 the gift comes from row 8, and the video
    // button from row 7 leads to car index 7.
    CarRepository::lastFreeCar = 1;
    EXPECT_EQ(CarRepository::GetGift().gift, 1);
    EXPECT_EQ(CarRepository::GetVideoButtonCar().index, 0);  // below 2: order row 0
    CarRepository::lastFreeCar = 9;
    EXPECT_EQ(CarRepository::GetGift().gift, 9);
    EXPECT_EQ(CarRepository::GetButtonCar().index, 8);
    EXPECT_EQ(CarRepository::GetVideoButtonCar().index, 7);  // the row before the current one
    CarRepository::lastFreeCar = 40;                         // beyond the table: its top level
    EXPECT_EQ(CarRepository::GetGift().gift, 20);
}

TEST_F(CarRepositoryTest, VideoVehicleByDiamondsIsTheHighestDiamondLevel) {
    CarRepository* repo = SyntheticCatalogue(20);
    world.Object("Config")->AddComponent<GameConfig>()->isGetCarbuttonByGem = true;
    CarRepository::lastFreeCar = 1;
    repo->SetItemState();
    EXPECT_EQ(CarRepository::GetLastByDiamondCar().index, -1);
    EXPECT_EQ(CarRepository::GetVideoButtonCar().index, -1);
    // Level 10 of 20 gives IIIIIADDLL and then U. The diamond levels are 7 and 8, and the higher
    // one is row index 7.
    CarRepository::lastFreeCar = 10;
    repo->SetItemState();
    EXPECT_EQ(CarRepository::GetLastByDiamondCar().index, 7);
    EXPECT_EQ(CarRepository::GetVideoButtonCar().index, 7);
    GameManager::enumRaceType = ENUM_raceType::thunder;  // the switch holds in the main race only
    // With the switch out of play the order table decides again: row L - 2 = 8 offers level 9,
    // which is car index 8.
    EXPECT_EQ(CarRepository::GetVideoButtonCar().index, 8);
}

TEST_F(CarRepositoryTest, ShippedTablesLoadWithTemplatesAndBaseSpeeds) {
    Catalogue();
    ASSERT_EQ(CarRepository::carsLength, 135);
    ASSERT_EQ(CarRepository::GetAllCars().size(), 135u);
    // Gift and buttons read the order row of the unlocked level, so the table needs at least one
    // row for each car. Extra rows do no harm.
    EXPECT_GE(CarRepository::carOrder.size(), 135u);
    for (int r = 0; r < CarRepository::carsLength; ++r) {
        const STRUCT_car& car = CarRepository::cars[r];
        EXPECT_EQ(car.index, r);
        // The main table's starting speed is set from its movement speed. The boosts are later
        // computed from this base, so it has to be right before any of them runs.
        EXPECT_EQ(car.initialSpeed, car.movementSpeed);
    }
    EXPECT_EQ(CarRepository::cars[0].topDownView, "Prefabs/Cars/car1/topDown");
    EXPECT_EQ(CarRepository::cars[134].isometricView, "Prefabs/Cars/car135/isometric");
}

TEST_F(CarRepositoryTest, EventRaceTablesComeFromTheBundleOrTheTestSwitch) {
    GameManager::enumRaceType = ENUM_raceType::thunder;
    auto* loader = world.Object("Bundles")->AddComponent<AssetBundleNewLoader>();
    // The picture lists run parallel to the rows: row 1 takes the second entry of each list.
    loader->TopDown = {"bundle/top1", "bundle/top2"};
    loader->Isometric = {"bundle/iso1", "bundle/iso2"};
    // The bundle key is the table path in lower case. Both rows give an initialSpeed different
    // from movementSpeed, so the check below can tell a kept value from one copied from the
    // movement speed.
    AssetBundleNewLoader::Repositories["jsons/repo_eventcars"] =
        R"([{"name":"A","movementSpeed":2,"initialSpeed":1,"coinEarning":5,"xpEarning":1,"initialCost":10,"diamondCost":1,"hexColor":"FFFFFF"},
            {"name":"B","movementSpeed":3,"initialSpeed":1,"coinEarning":9,"xpEarning":2,"initialCost":20,"diamondCost":2,"hexColor":"000000"}])";
    Catalogue("Jsons/REPO_eventCars", "Jsons/REPO_eventCarOrder");
    ASSERT_EQ(CarRepository::carsLength, 2);
    EXPECT_EQ(CarRepository::cars[1].topDownView, "bundle/top2");
    EXPECT_EQ(CarRepository::cars[1].isometricView, "bundle/iso2");
    EXPECT_EQ(CarRepository::cars[1].initialSpeed, 1.0f);  // kept from the bundle's table
    EXPECT_EQ(CarRepository::carOrder.size(), 20u);        // not in the bundle: the shipped table

    engine::GameObject::DestroyImmediate(object);
    // The bundle is still filled at this point, so the 20 rows that follow show that the test
    // switch takes precedence over it.
    world.Object("Dev")->AddComponent<DevelopmentManager>()->EventGameTest = true;
    Catalogue("Jsons/REPO_eventCars", "Jsons/REPO_eventCarOrder");
    ASSERT_EQ(CarRepository::carsLength, 20);
    EXPECT_EQ(CarRepository::cars[0].topDownView, "Prefabs/Motors/motor1/topDown");
    EXPECT_EQ(CarRepository::cars[19].isometricView, "Prefabs/Motors/motor20/isometric");

    // Neither a bundle nor the switch: the shipped event tables, still with the event's pictures,
    // on the interface and on the board alike.
    engine::GameObject::DestroyImmediate(world.Object("Dev"));
    // These lists are static and are the ones filled through the loader pointer above, so they
    // have to be emptied by hand.
    AssetBundleNewLoader::TopDown.clear();
    AssetBundleNewLoader::Isometric.clear();
    AssetBundleNewLoader::Repositories.clear();
    Catalogue("Jsons/REPO_eventCars", "Jsons/REPO_eventCarOrder");
    ASSERT_EQ(CarRepository::carsLength, 20);
    EXPECT_EQ(CarRepository::cars[4].isometricView, "Prefabs/Motors/motor5/isometric");
    EXPECT_EQ(CarTemplates::ParkedArt(5).name, "motor5");
    // The art is picked by the race type at the time of the call: the same number 5 changes from
    // motor5 to car5 without a new load.
    GameManager::enumRaceType = ENUM_raceType::central;
    EXPECT_EQ(CarTemplates::ParkedArt(5).name, "car5");
}

TEST_F(CarRepositoryTest, FreshStartIsLevelOneWithTheTableCounts) {
    CarRepository* repo = Catalogue();
    // A level other than 1 is set first, so that the 1 after loading can only come from the
    // missing save.
    CarRepository::lastFreeCar = 9;
    EXPECT_FALSE(repo->checkedCarsState);
    repo->LoadCarLatestCosts();
    EXPECT_EQ(CarRepository::lastFreeCar, 1);
    EXPECT_EQ(CarRepository::cars[0].beingBoughtQuantity, 0);
    EXPECT_TRUE(repo->checkedCarsState);
    EXPECT_EQ(CarRepository::cars[0].enumItemState, ENUM_itemState::interactable);
    EXPECT_EQ(CarRepository::cars[1].enumItemState, ENUM_itemState::lockedUnknown);
}

TEST_F(CarRepositoryTest, SavedLevelAndCountsRoundTripUnderTheRaceKeys) {
    CarRepository* repo = Catalogue();
    CarRepository::lastFreeCar = 7;
    CarRepository::AddToBeingBought(3);
    CarRepository::AddToBeingBought(3);
    CarRepository::AddToBeingBought(136);  // beyond the table: counted for its top level
    repo->SaveCarLatestCosts();
    EXPECT_EQ(UplayerPrefs::GetInt("LastFreeCar", -1), 7);
    EXPECT_FALSE(UplayerPrefs::HasKey("LastFreeCar_e"));

    // The static rows survive the save, so counts and level are wiped here. Otherwise the checks
    // would pass without anything being read back.
    for (STRUCT_car& car : CarRepository::cars) car.beingBoughtQuantity = 0;
    CarRepository::lastFreeCar = 1;
    repo->LoadCarLatestCosts();
    EXPECT_EQ(CarRepository::lastFreeCar, 7);
    EXPECT_EQ(CarRepository::cars[2].beingBoughtQuantity, 2);
    EXPECT_EQ(CarRepository::cars[3].beingBoughtQuantity, 0);
    EXPECT_EQ(CarRepository::cars[134].beingBoughtQuantity, 1);

    // The event race stores under the same names with "_e" added. Its level 4 must leave the main
    // race's 7 as it was.
    GameManager::enumRaceType = ENUM_raceType::thunder;
    CarRepository::lastFreeCar = 4;
    repo->SaveCarLatestCosts();
    EXPECT_EQ(UplayerPrefs::GetInt("LastFreeCar_e", -1), 4);
    EXPECT_EQ(UplayerPrefs::GetInt("LastFreeCar", -1), 7);
}

TEST_F(CarRepositoryTest, SavedCountsShorterOrLongerThanTheTable) {
    CarRepository* repo = SyntheticCatalogue(4);
    // The 9 marks rows the load does not touch. A saved list of two entries fills rows 0 and 1 and
    // leaves row 2 at 9; of seven entries only the first four are used.
    for (STRUCT_car& car : CarRepository::cars) car.beingBoughtQuantity = 9;
    Store(ENUM_prefsKeys::carBeingBaughtQuantity, "[1,2]");
    repo->LoadCarLatestCosts();
    EXPECT_EQ(CarRepository::cars[1].beingBoughtQuantity, 2);
    EXPECT_EQ(CarRepository::cars[2].beingBoughtQuantity, 9);
    Store(ENUM_prefsKeys::carBeingBaughtQuantity, "[5,5,5,5,5,5,5]");
    repo->LoadCarLatestCosts();
    EXPECT_EQ(CarRepository::cars[3].beingBoughtQuantity, 5);
}

// Each case replaces one of two good values, level 6 and counts [0,4]. The last two fields are the
// level and the count of level 2 expected after loading, so the untouched value must still come
// through.
struct BadSave {
    const char* what;
    ENUM_prefsKeys key;
    std::string text;
    int lastFreeCar;
    int countOfLevel2;
};

TEST_F(CarRepositoryTest, BadSavedValuesFallBackForThatValueOnly) {
    const BadSave cases[] = {
        {"level not a number", ENUM_prefsKeys::LastFreeCar, "seven", 1, 4},
        {"level above the table", ENUM_prefsKeys::LastFreeCar, "500", 20, 4},
        {"level below 1", ENUM_prefsKeys::LastFreeCar, "-7", 1, 4},
        {"counts not JSON", ENUM_prefsKeys::carBeingBaughtQuantity, "{oops", 6, 0},
        {"counts not numbers", ENUM_prefsKeys::carBeingBaughtQuantity, R"(["a","b"])", 6, 0},
        {"negative count", ENUM_prefsKeys::carBeingBaughtQuantity, "[1,-2]", 6, 0},
    };
    for (const BadSave& c : cases) {
        SCOPED_TRACE(c.what);
        CarRepository* repo = SyntheticCatalogue(20);
        UplayerPrefs::SetInt("LastFreeCar", 6);
        UplayerPrefs::SetString("carBeingBaughtQuantity", "[0,4]");
        Store(c.key, c.text);
        // Capturing starts right before the load, so the one expected warning is the load's own
        // and nothing from building the table is counted.
        engine::LogCapture log;
        repo->LoadCarLatestCosts();
        EXPECT_EQ(CarRepository::lastFreeCar, c.lastFreeCar);
        EXPECT_EQ(CarRepository::cars[1].beingBoughtQuantity, c.countOfLevel2);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
        engine::GameObject::DestroyImmediate(object);
    }
}

TEST_F(CarRepositoryTest, LoadAppliesEarningIncreaseTycoonSpeedAndMembership) {
    CarRepository* repo = Catalogue();
    // A copy taken before the load, while car below is a reference and follows each later change
    // to the row.
    const STRUCT_car base = CarRepository::cars[4];
    test::OwnRung(*world.Object("Earning")->AddComponent<RaceEarningIncreaseRepository>(),
                  {.index = 2, .percentage = 20, .hexColor = "FFAA00"});
    world.Object("Tycoon")->AddComponent<TycoonBoosterManager>()->allPlanesSpeedCurrentLevel = 2;
    world.Object("Member")->AddComponent<MemberShipManager>()->isMember = true;
    repo->LoadCarLatestCosts();
    const STRUCT_car& car = CarRepository::cars[4];
    EXPECT_DOUBLE_EQ(car.coinEarning, base.coinEarning * 1.2);
    EXPECT_FLOAT_EQ(car.initialSpeed, base.movementSpeed);
    // Booster level 2 adds 2 * 3 = 6 percent, and membership then multiplies by 1.5, so the load
    // gives 1.06 * 1.5 = 1.59 times the base speed.
    const float tycoon = base.movementSpeed + base.movementSpeed * 2.0f * 3.0f / 100.0f;
    EXPECT_FLOAT_EQ(car.movementSpeed, tycoon * 1.5f);

    // The purchase path starts from the table's base earning, the speed page from the base speed.
    repo->IncreaseCurrentCarsEarning();
    EXPECT_DOUBLE_EQ(car.coinEarning, base.initialCoinEarning * 1.2);
    repo->UpdateCarsSpeed();
    // The speed page uses another step: 2 * 2.1 + 2.1 = 6.3 percent, so 1.063 * 1.5 = 1.5945 times
    // the base. It starts from initialSpeed, so repeating it does not add up.
    EXPECT_FLOAT_EQ(car.movementSpeed, car.initialSpeed * (1 + (2 * 2.1f + 2.1f) / 100) * 1.5f);
    const float before = car.movementSpeed;
    // This call multiplies the current speed and not the base. Running it after a step that
    // already includes membership applies the 1.5 twice.
    repo->MemberShipCarsSpeed();
    EXPECT_FLOAT_EQ(car.movementSpeed, before * 1.5f);
}

TEST_F(CarRepositoryTest, WithoutUpgradesSpeedPageStillAddsTheFirstStep) {
    CarRepository* repo = Catalogue();
    repo->LoadCarLatestCosts();
    const STRUCT_car base = CarRepository::cars[0];
    EXPECT_DOUBLE_EQ(base.coinEarning, base.initialCoinEarning);
    repo->UpdateCarsSpeed();
    // With no booster the level counts as 0, and (0 * 2.1 + 2.1) still gives 2.1 percent: a base
    // of 100 becomes 102.1.
    EXPECT_FLOAT_EQ(CarRepository::cars[0].movementSpeed, base.initialSpeed * (1 + 2.1f / 100));
}

TEST_F(CarRepositoryTest, RaisingTheLevelRecordsItInTheMainRaceOnly) {
    CarRepository* repo = SyntheticCatalogue(30);
    auto* offers = world.Object("Offers")->AddComponent<NewOneTimeOfferManager>();
    // Level 7 is recorded but calls no offer popup; level 8 is the first here that does.
    repo->SetLastFreeCar(7);
    EXPECT_EQ(CarRepository::lastFreeCar, 7);
    EXPECT_EQ(UplayerPrefs::GetInt("HighestLevelPlane", -1), 7);
    EXPECT_FALSE(offers->popupCalled);
    repo->SetLastFreeCar(8);
    EXPECT_TRUE(offers->popupCalled);
    EXPECT_EQ(CarRepository::cars[7].enumItemState, ENUM_itemState::lockedUnknown);  // states not recomputed

    // Reset so that a popup called during the event race would be seen.
    offers->popupCalled = false;
    GameManager::enumRaceType = ENUM_raceType::thunder;
    repo->SetLastFreeCar(12);
    EXPECT_EQ(CarRepository::lastFreeCar, 12);
    EXPECT_EQ(UplayerPrefs::GetInt("HighestLevelPlane", -1), 8);
    EXPECT_FALSE(offers->popupCalled);
    EXPECT_FALSE(UplayerPrefs::HasKey("LastFreeCar_e"));  // the next save writes it

    engine::LogCapture log;
    // One above the 30 rows: the level is clamped to the top and the log says so.
    repo->SetLastFreeCar(31);
    EXPECT_EQ(CarRepository::lastFreeCar, 30);
    EXPECT_TRUE(log.Contains("outside the catalogue"));
}

TEST_F(CarRepositoryTest, FreeBadgeShowsWhenAVideoIsAvailableOnline) {
    CarRepository* repo = SyntheticCatalogue(20);
    auto* badge = world.Object("ShopFreeTag");
    badge->SetActive(false);
    auto* badges = world.Object("Badges")->AddComponent<InGameNotificationGuiController>();
    badges->shopFreeTag = badge;
    world.Object("Notifications")->AddComponent<InGameNotification>();
    auto* shop = world.Object("Shop")->AddComponent<ShopManager>();
    // The badge needs three things at once: a row offered for an ad, a network, and a video clock
    // that has run out. Level 7 gives IIIDDLL, so the first is missing. Level 9 below puts an ad
    // on level 5, and the other two are then withheld one at a time.
    CarRepository::lastFreeCar = 7;  // no row for an ad
    repo->SetItemState();
    EXPECT_FALSE(badge->activeSelf());

    CarRepository::lastFreeCar = 9;
    platform::Reachability::Script(platform::NetworkReachability::NotReachable);
    repo->SetItemState();
    EXPECT_FALSE(badge->activeSelf());
    platform::Reachability::Script(std::nullopt);
    // A free video watched just now: the shop's video clock has not run out.
    VideoVariablesContainer::lastShowAds = TimeManager::CurrentUTCTimeSeconds();
    repo->SetItemState();
    EXPECT_FALSE(badge->activeSelf());
    EXPECT_FALSE(shop->adsAvaiable);
    // Once the last video lies a full adsAvaiableTime back, the next one is available; nothing
    // more than that has to pass.
    VideoVariablesContainer::lastShowAds = TimeManager::CurrentUTCTimeSeconds() - shop->adsAvaiableTime;
    repo->SetItemState();
    EXPECT_TRUE(badge->activeSelf());
}

TEST_F(CarRepositoryTest, ShopTagCheckWaitsForTheFirstStateRun) {
    CarRepository* repo = SyntheticCatalogue(10);
    // The routine has to keep waiting while no state run has taken place. SetItemState sets
    // checkedCarsState, and within two frames of that the routine must have ended.
    const engine::RoutineHandle wait = repo->StartCoroutine(repo->CheckForCarShopTag());
    world.Frames(3);
    EXPECT_TRUE(repo->IsRunning(wait));
    repo->SetItemState();
    world.Frames(2);
    EXPECT_FALSE(repo->IsRunning(wait));
}

TEST_F(CarRepositoryTest, SecondCatalogueDestroysItsObject) {
    CarRepository* first = Catalogue();
    // Saved because the next Catalogue call overwrites object. The frame that follows gives a
    // delayed destruction time to happen before the first object is checked.
    engine::GameObject* firstObject = object;
    Catalogue();
    world.Frames(1);
    EXPECT_EQ(CarRepository::ins, first);
    EXPECT_FALSE(firstObject->destroyed());
}

TEST_F(CarRepositoryTest, StateDumpNamesTheCatalogue) {
    CarRepository* repo = SyntheticCatalogue(5);
    CarRepository::lastFreeCar = 3;
    repo->SetItemState();
    const nlohmann::json state = engine::StateDump::Collect()["CarRepository"];
    EXPECT_EQ(state["lastFreeCar"], 3);
    EXPECT_EQ(state["carsLength"], 5);
    // The dump lists the states as integers, one a row. Level 3 of 5 gives IDDUU, so entry 1 is
    // the first diamond row.
    EXPECT_EQ(state["enumItemState"][1], static_cast<int>(ENUM_itemState::byDiamond));
}

}  // namespace
