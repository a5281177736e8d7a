/*
 * Holds the vehicle catalogue: the rows read from the tables, the highest unlocked level, the
 * purchase counts and the shop state of each row. Awake loads the tables; LoadCarLatestCosts then
 * lays the saved progress and the bonuses over them, so it must come after. The data is static and
 * shared by every caller, with levels counted from 1 and rows from 0. Lookups tolerate empty
 * tables and levels out of range, and changes stay in memory until SaveCarLatestCosts writes them
 * under keys of the current race.
 */
#include "playfield/CarRepository.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "backend/AssetBundleNewLoader.h"
#include "backend/ServerApi.h"
#include "engine/core/BoundedJson.h"
#include "engine/core/Debug.h"
#include "engine/core/Resources.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "foundations/DevelopmentManager.h"
#include "foundations/ENUM_eventPrefsKeys.h"
#include "foundations/GameConfig.h"
#include "foundations/JsonHelper.h"
#include "foundations/LogManager.h"
#include "foundations/RangedPrefs.h"
#include "foundations/SavedAmount.h"
#include "foundations/UplayerPrefs.h"
#include "progression/AchievementManager.h"
#include "session/GameManager.h"
#include "session/ShopManager.h"
#include "session/TycoonBoosterManager.h"
#include "store/MemberShipManager.h"
#include "store/NewOneTimeOfferManager.h"
#include "store/RaceEarningIncreaseRepository.h"
#include "ui/HudEvenetHandler.h"
#include "ui/InGameNotification.h"

namespace {

engine::StaticReset reset([] {
    CarRepository::ins = nullptr;
    CarRepository::cars.clear();
    CarRepository::carOrder.clear();
    CarRepository::lastFreeCar = 1;
    CarRepository::carsLength = 0;
});

// SetLastFreeCar opens the login warning at exactly this level, but checks the one-time offer from
// its level upwards.
constexpr int kLoginWarningLevel = 20;
constexpr int kOneTimeOfferFromLevel = 8;

// While this is set, an event race reads the shipped tables and pictures instead of the downloaded
// bundle.
bool EventGameTest() {
    return DevelopmentManager::ins && DevelopmentManager::ins->EventGameTest;
}

std::string Lower(std::string text) {
    // std::tolower is undefined for negative values, hence the unsigned char parameter.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The object-mapping read of a bare array, which throws on anything that is not a list of rows.
template <class T>
std::vector<T> MapRows(const std::string& text) {
    std::optional<nlohmann::json> table =
        engine::BoundedJson::Parse(text, "The vehicle table", engine::BoundedJson::kTable);
    if (!table) throw std::runtime_error("the table is not readable JSON");
    if (!table->is_array()) throw std::runtime_error("the table is not a JSON array");
    std::vector<T> rows;
    for (const nlohmann::json& item : *table) {
        std::string error;
        // The row is appended first and filled in place. One bad row throws and discards the whole
        // list, so ReadTable starts over with the array helper and never returns half a table from
        // here.
        if (!T::FromJson(item, rows.emplace_back(), error)) throw std::runtime_error(error);
    }
    return rows;
}

template <class T>
std::vector<T> ReadTable(const std::string& text, const std::string& path) {
    try {
        return MapRows<T>(text);
    } catch (const std::exception& error) {
        LogManager::Warning("Table " + path + " read with the array helper: " + error.what());
    }
    std::vector<T> rows = JsonHelper::getJsonArray<T>(text);
    // The empty list is still returned; the lookups below handle a catalogue without rows.
    if (rows.empty()) engine::Debug::LogError("Table " + path + " has no readable rows");
    return rows;
}

}  // namespace

void CarRepository::Awake() {
    // A second instance stops here, so it cannot reload the tables and wipe the counts and bonuses
    // already applied to the shared rows.
    if (!engine::ClaimFirstInstance(ins, this)) return;
    LoadTables();
}

void CarRepository::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

nlohmann::json CarRepository::DumpState() const {
    nlohmann::json counts = nlohmann::json::array();
    nlohmann::json states = nlohmann::json::array();
    for (const STRUCT_car& car : cars) {
        counts.push_back(car.beingBoughtQuantity);
        states.push_back(static_cast<int>(car.enumItemState));
    }
    return {{"lastFreeCar", lastFreeCar},
            {"carsLength", carsLength},
            {"checkedCarsState", checkedCarsState},
            {"beingBoughtQuantity", counts},
            {"enumItemState", states}};
}

// ---- Tables

void CarRepository::LoadTables() {
    cars = ReadTable<STRUCT_car>(TableText(carAssetsUrl), carAssetsUrl);
    carOrder = ReadTable<STRUCT_order>(TableText(carOrderAssetsUrl), carOrderAssetsUrl);
    // Must follow the reading of cars and precede FillTemplates, which loops up to carsLength.
    carsLength = static_cast<int>(cars.size());
    FillTemplates();
    if (static_cast<int>(carOrder.size()) < carsLength)
        engine::Debug::LogWarning("The vehicle order table has fewer rows than the vehicle table");
}

// An event race takes its tables from the downloaded bundle; a table the bundle lacks comes from
// the shipped resources under the same path.
std::string CarRepository::TableText(const std::string& resourcePath) const {
    if (!GameManager::IsMainRace() && !EventGameTest()) {
        const auto found = AssetBundleNewLoader::Repositories.find(Lower(resourcePath));
        if (found != AssetBundleNewLoader::Repositories.end()) return found->second;
        engine::Debug::LogWarning("The content bundle has no " + resourcePath + "; using the shipped table");
    }
    std::optional<std::string> text = engine::Resources::LoadText(resourcePath);
    if (!text) {
        engine::Debug::LogError("Missing table " + resourcePath);
        // An empty array parses as a table without rows, so a missing table leads to an empty
        // catalogue and not to an exception.
        return "[]";
    }
    return *text;
}

void CarRepository::FillTemplates() {
    // The pictures the main scene's loader took from the "motors" bundle outlive that scene.
    const bool fromBundle =
        !GameManager::IsMainRace() && !EventGameTest() && !AssetBundleNewLoader::TopDown.empty();
    // Without the bundle an event race still shows its own vehicles, from the shipped pictures.
    const bool motors = EventVehicles();
    const std::string folder = motors ? "Motors" : "Cars";
    const std::string file = motors ? "motor" : "car";
    for (int r = 0; r < carsLength; ++r) {
        STRUCT_car& car = cars[r];
        // The index is the row, while the picture paths count from 1: row 0 of the main race gets
        // "Prefabs/Cars/car1/topDown".
        car.index = r;
        const size_t at = static_cast<size_t>(r);
        // Both bundle lists must reach this row; otherwise it takes both paths from the shipped
        // pictures, so the two views never come from different sources.
        if (fromBundle && at < AssetBundleNewLoader::TopDown.size() &&
            at < AssetBundleNewLoader::Isometric.size()) {
            car.topDownView = AssetBundleNewLoader::TopDown[at];
            car.isometricView = AssetBundleNewLoader::Isometric[at];
            continue;
        }
        const std::string base = "Prefabs/" + folder + "/" + file + std::to_string(r + 1);
        car.topDownView = base + "/topDown";
        car.isometricView = base + "/isometric";
        // With bundle pictures in use the base speed is left as read from the table;
        // ApplySavedEarningsAndSpeeds sets it for all rows later.
        if (!fromBundle) car.initialSpeed = car.movementSpeed;
    }
}

bool CarRepository::EventVehicles() {
    return !GameManager::IsMainRace();
}

// ---- Lookups

int CarRepository::ClampedLevel(int level) {
    // The inner max keeps the upper bound at 1 or more, since std::clamp is undefined when the
    // bounds cross. An empty catalogue therefore gives level 1, which callers must not take as
    // proof that row 0 exists.
    return std::clamp(level, 1, std::max(carsLength, 1));
}

// A table shorter than the vehicle table serves the higher levels with its last row.
const STRUCT_order& CarRepository::OrderRow(int row) {
    // Static because the function returns a reference, which has to stay valid when there is no
    // row to refer to.
    static const STRUCT_order kNone{};
    if (carOrder.empty()) return kNone;
    return carOrder[std::clamp(row, 0, static_cast<int>(carOrder.size()) - 1)];
}

// Takes a level, not a row: 7 returns cars[6]. Zero, negative levels and levels past the end give
// the first vehicle, and an empty catalogue gives a default row. The result is a copy, so changing
// it leaves the catalogue as it is.
STRUCT_car CarRepository::GetCarByIndex(int carIndex) {
    if (cars.empty()) return STRUCT_car{};
    if (carIndex <= 0 || carIndex > carsLength) return cars[0];
    return cars[carIndex - 1];
}

STRUCT_order CarRepository::GetGift() {
    return OrderRow(ClampedLevel(lastFreeCar) - 1);
}

STRUCT_car CarRepository::GetButtonCar() {
    // The order row belongs to the highest unlocked level, and its button value is itself a level,
    // so it goes through GetCarByIndex.
    return GetCarByIndex(OrderRow(ClampedLevel(lastFreeCar) - 1).button);
}

STRUCT_car CarRepository::GetVideoButtonCar() {
    const bool byGem = GameConfig::Ins && GameConfig::Ins->isGetCarbuttonByGem;
    if (GameManager::IsMainRace() && byGem) return GetLastByDiamondCar();
    // Uses the order row one below the one GetButtonCar uses: with level 5 unlocked that is row 3.
    // Levels 1 and 2 both use row 0.
    const int row = lastFreeCar < 2 ? 0 : ClampedLevel(lastFreeCar) - 2;
    return GetCarByIndex(OrderRow(row).button);
}

// Searches from the top, so it returns the highest vehicle sold for diamonds. It relies on states
// set by SetItemState; callers recognise "none" by index -1.
STRUCT_car CarRepository::GetLastByDiamondCar() {
    for (auto car = cars.rbegin(); car != cars.rend(); ++car)
        if (car->enumItemState == ENUM_itemState::byDiamond) return *car;
    STRUCT_car none{};
    none.index = -1;
    return none;
}

void CarRepository::AddToBeingBought(int carIndex) {
    if (cars.empty()) return;
    if (carIndex != ClampedLevel(carIndex))
        engine::Debug::LogWarning("Purchase of vehicle level " + std::to_string(carIndex) +
                                  " counted for the nearest level of the catalogue");
    // Raises the count in memory only. A level past the end counts for the last row, and one below
    // 1 for the first.
    ++cars[ClampedLevel(carIndex) - 1].beingBoughtQuantity;
}

// ---- Item states

ENUM_itemState CarRepository::ItemStateFor(int row, int lastFree, int length) {
    using S = ENUM_itemState;
    const int L = lastFree;
    const int i = row;
    if (i >= L) return S::lockedUnknown;
    // Below level 5 the general offsets would reach past the first row, so the small levels have
    // their own rules. In all of them row 0 stays interactable.
    if (L == 2) return i == 1 ? S::byDiamond : S::interactable;
    if (L == 3) return i == 1 || i == 2 ? S::byDiamond : S::interactable;
    if (L == 4) {
        if (i == 1 || i == 2) return S::byDiamond;
        return i == 3 ? S::lockedByInfo : S::interactable;
    }
    // With everything unlocked there is no next level to work towards, so the offers move up to
    // the top rows: of 30, rows 29 and 28 are byDiamond and 27 is byWatchingAd.
    if (L >= 5 && L == length) {
        if (i == L - 1 || i == L - 2) return S::byDiamond;
        return i == L - 3 ? S::byWatchingAd : S::interactable;
    }
    if (L >= 5 && L < length) {
        if (i == L - 3 || i == L - 4) return S::byDiamond;
        if (i == L - 1 || i == L - 2) return S::lockedByInfo;
        // The ad offer starts at level 8, where it falls on row 3. At levels 5 to 7 the same
        // offset would hit rows 0 to 2, which keep the states given above or stay interactable.
        if (L >= 8 && i == L - 5) return S::byWatchingAd;
    }
    return S::interactable;
}

void CarRepository::SetItemState() {
    const int level = ClampedLevel(lastFreeCar);
    for (int i = 0; i < carsLength; ++i) {
        cars[i].enumItemState = ItemStateFor(i, level, carsLength);
        // ItemStateFor gives this state to one row at most, so the tag and its connection check
        // run no more than once per pass.
        if (cars[i].enumItemState == ENUM_itemState::byWatchingAd) ShowShopFreeTagIfVideoAvailable();
    }
    // Releases CheckForCarShopTag, which waits frame by frame for the first pass.
    checkedCarsState = true;
}

void CarRepository::ShowShopFreeTagIfVideoAvailable() {
    if (!InGameNotification::ins || !ShopManager::ins) return;
    if (ShopManager::ins->ShowAdsTimer() && ServerApi::CheckInternetConnection())
        InGameNotification::ins->ShowShopFreeTag();
}

engine::Routine CarRepository::CheckForCarShopTag() {
    while (!checkedCarsState) co_await engine::NextFrame();
}

// ---- The highest unlocked level

void CarRepository::SetLastFreeCar(int i) {
    if (i < 1 || i > carsLength)
        engine::Debug::LogWarning("Vehicle level " + std::to_string(i) + " is outside the catalogue");
    // The clamped level is what gets stored and used from here on. Item states and the race's own
    // save are not touched; SetItemState and SaveCarLatestCosts handle those.
    lastFreeCar = ClampedLevel(i);
    LogManager::Log("Hi we define the Plane Here ho heyyyy " + std::to_string(i));
    if (lastFreeCar == kLoginWarningLevel && HudEvenetHandler::ins)
        StartCoroutine(HudEvenetHandler::ins->OpenLoginWarning());
    // Everything below, the highest-level record, the achievement and the one-time offer, belongs
    // to the main race alone.
    if (!GameManager::IsMainRace()) return;
    UplayerPrefs::SetInt(ToString(ENUM_prefsKeys::HighestLevelPlane), lastFreeCar);
    LogManager::Log("get lastFreeCar: " + std::to_string(lastFreeCar));
    // A local copy for the callback, so it logs the level of this call even if lastFreeCar has
    // moved on when it runs.
    const int level = lastFreeCar;
    AchievementManager::ShouldUnlockPlaneLevelAchievement(level, [level](bool unlocked) {
        if (unlocked) LogManager::Log("Achievement unlocked for plane level: " + std::to_string(level));
    });
    if (lastFreeCar >= kOneTimeOfferFromLevel && NewOneTimeOfferManager::Instance)
        StartCoroutine(NewOneTimeOfferManager::Instance->CheckAndShowPopupCoroutine());
}

// ---- Saved state

void CarRepository::LoadCarLatestCosts() {
    // A missing or unreadable value and a stored -1 both mean a fresh start at level 1. The tables
    // must be loaded by now, because the clamp below uses carsLength: a saved 40 in a catalogue of
    // 30 becomes 30.
    const int saved = SavedAmount::ReadInt(RaceKey(ENUM_prefsKeys::LastFreeCar)).value_or(-1);
    lastFreeCar = saved == -1 ? 1 : saved;
    if (lastFreeCar != ClampedLevel(lastFreeCar)) {
        engine::Debug::LogWarning("Saved vehicle level " + std::to_string(saved) +
                                  " is outside the catalogue");
        lastFreeCar = ClampedLevel(lastFreeCar);
    }
    LoadBeingBoughtQuantities();
    ApplySavedEarningsAndSpeeds();
    // Comes last because the states depend on the level settled above.
    SetItemState();
}

void CarRepository::LoadBeingBoughtQuantities() {
    const std::string key = RaceKey(ENUM_prefsKeys::carBeingBaughtQuantity);
    const std::string text = UplayerPrefs::GetString(key, "-1");
    // "-1" means nothing was saved, and the counts from the table stay.
    if (text == "-1") return;
    const std::optional<nlohmann::json> list = engine::BoundedJson::Parse(
        text, "Saved purchase counts under " + key, engine::BoundedJson::kSavedValue);
    if (!list) return;
    std::vector<long long> counts;
    for (const nlohmann::json& item : list->is_array() ? *list : nlohmann::json::array()) {
        const std::optional<long long> count = RangedPrefs::WholeNumber(item);
        // Stopping early leaves counts shorter than the saved list, which is how the check below
        // notices an entry that is not a whole number. The list is then ignored entirely, since
        // skipping one entry would shift all later counts to the wrong vehicle.
        if (!count) break;
        counts.push_back(*count);
    }
    if (!list->is_array() || counts.size() != list->size()) {
        engine::Debug::LogWarning("Saved purchase counts under " + key +
                                  " are not a list of numbers; ignored");
        return;
    }
    const auto outside = [](long long n) { return n < 0 || n > ShopManager::kMostPricedPurchases; };
    if (std::any_of(counts.begin(), counts.end(), outside))
        engine::Debug::LogWarning("Saved purchase counts under " + key + " hold counts outside 0.." +
                                  std::to_string(ShopManager::kMostPricedPurchases) + "; clamped");
    // The catalogue may have grown or shrunk since the save. Rows without a saved count keep
    // theirs, and surplus counts are dropped.
    const size_t shared = std::min(counts.size(), cars.size());
    for (size_t r = 0; r < shared; ++r)
        cars[r].beingBoughtQuantity =
            static_cast<int>(std::clamp<long long>(counts[r], 0, ShopManager::kMostPricedPurchases));
}

// Runs on the rows' current values: the session start applies it once to freshly loaded tables.
void CarRepository::ApplySavedEarningsAndSpeeds() {
    const int p = RaceEarningPercentage();
    const float s = static_cast<float>(TycoonSpeedLevel());
    const bool member = IsMember();
    for (STRUCT_car& car : cars) {
        // Keeps the speed before any bonus; UpdateCarsSpeed starts from it later, so this must
        // precede the changes below.
        car.initialSpeed = car.movementSpeed;
        // Builds on the current value, so a second run would compound: at 10 percent, 200 becomes
        // 220 and then 242.
        car.coinEarning = car.coinEarning + car.coinEarning * p / 100;
        // Each speed level adds 3 percent: speed 2 at level 5 gives 2.3, and membership then adds
        // half of that, giving 3.45.
        car.movementSpeed = car.movementSpeed + car.movementSpeed * s * 3.0f / 100.0f;
        if (member) car.movementSpeed += car.movementSpeed * 0.5f;
    }
}

void CarRepository::SaveCarLatestCosts() {
    nlohmann::json counts = nlohmann::json::array();
    // Counts are stored by position, so LoadBeingBoughtQuantities depends on the row order staying
    // the same.
    for (const STRUCT_car& car : cars) counts.push_back(car.beingBoughtQuantity);
    UplayerPrefs::SetString(RaceKey(ENUM_prefsKeys::carBeingBaughtQuantity), counts.dump());
    UplayerPrefs::SetInt(RaceKey(ENUM_prefsKeys::LastFreeCar), lastFreeCar);
}

// ---- Earnings and speeds

int CarRepository::RaceEarningPercentage() {
    if (!RaceEarningIncreaseRepository::ins) return 0;
    return RaceEarningIncreaseRepository::ins->GetCurrenItem().percentage;
}

int CarRepository::TycoonSpeedLevel() {
    return TycoonBoosterManager::ins ? TycoonBoosterManager::ins->allPlanesSpeedCurrentLevel : 0;
}

bool CarRepository::IsMember() {
    return MemberShipManager::ins && MemberShipManager::ins->isMember;
}

void CarRepository::IncreaseCurrentCarsEarning() {
    const int p = RaceEarningPercentage();
    // Starts from initialCoinEarning, so unlike the session start it can run after every change of
    // the percentage without compounding.
    for (STRUCT_car& car : cars) car.coinEarning = car.initialCoinEarning + car.initialCoinEarning * p / 100;
}

void CarRepository::UpdateCarsSpeed() {
    constexpr float kStep = 2.1f;
    // The second entry of the result is used as a percentage. At 10, speed 2 becomes 2.2, or 3.3
    // for a member. Starting from initialSpeed makes repeated calls give the same result.
    const float q = TycoonBoosterManager::CalculatePercentage(TycoonSpeedLevel(), kStep)[1];
    const bool member = IsMember();
    for (STRUCT_car& car : cars) {
        car.movementSpeed = car.initialSpeed + car.initialSpeed * q / 100.0f;
        if (member) car.movementSpeed += car.movementSpeed * 0.5f;
    }
}

void CarRepository::MemberShipCarsSpeed() {
    // Raises the current speed, so each call adds another half: 2 becomes 3, then 4.5.
    // UpdateCarsSpeed already includes the membership bonus and replaces whatever was set here.
    for (STRUCT_car& car : cars) car.movementSpeed += car.movementSpeed * 0.5f;
}
