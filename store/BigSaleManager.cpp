/*
 * Decides when a sale may interrupt a purchase and how many vehicles it gives. ShouldShowBigSale
 * answers the buying code and leaves the size in carCount for the window; the caller then records
 * the showing with UpdateLastShowTime, and a taken sale is counted by IncreaseEarnedTime. The
 * count and the last showing are loaded and saved under separate keys for the main race and an
 * event.
 */
#include "store/BigSaleManager.h"

#include <charconv>
#include <chrono>

#include "engine/core/Clock.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "foundations/ENUM_eventPrefsKeys.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/GameConfig.h"
#include "foundations/TimeManager.h"
#include "foundations/UplayerPrefs.h"
#include "playfield/CarRepository.h"
#include "session/GameManager.h"
#include "store/BigSaleGuiController.h"

namespace {
engine::StaticReset reset([] { BigSaleManager::ins = nullptr; });

// The configuration's default interval.
constexpr int kDefaultInterval = 300;
// Seconds from 0001-01-01 to 1970-01-01.
constexpr int64_t kYearOneToUnix = 62135596800;

// The key follows the race in play at the moment of the call, so saving after a switch of race
// would write the numbers under the other race's key.
std::string EarnedKey() {
    return GameManager::IsMainRace() ? ToString(ENUM_prefsKeys::FreeUpgradeEarnedTime)
                                     : ToString(ENUM_eventPrefsKeys::FreeUpgradeEarnedTime_e);
}

std::string LastShowKey() {
    return GameManager::IsMainRace() ? ToString(ENUM_prefsKeys::LastShowFreeUpgrade)
                                     : ToString(ENUM_eventPrefsKeys::LastShowFreeUpgrade_e);
}
}  // namespace

void BigSaleManager::Awake() {
    if (!engine::ClaimFirstInstance(ins, this)) return;
    // Only stored here; it becomes the working interval in IncreaseEarnedTime, so until a sale is
    // taken freeUpgradeInterval keeps its earlier value.
    timeInterval = GameConfig::Ins ? GameConfig::Ins->bigSaleTime : kDefaultInterval;
}

void BigSaleManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

bool BigSaleManager::ShouldShowBigSale(int carLevel) {
    const int64_t now = TimeManager::CurrentUTCTimeSeconds();
    if (earnedTime < maxEarnedUpgradeTime) {
        if (CarRepository::lastFreeCar < startLevel) return false;
        // Only levels well below the best one qualify. With lastFreeCar 12, level 7 has gap 5 and
        // gives 4 vehicles, level 4 has gap 8 and gives 8, level 3 has gap 9 and gives 16, and
        // level 9 with gap 3 gives no sale.
        const int gap = CarRepository::lastFreeCar - carLevel;
        if (gap >= 4 && gap <= 7)
            carCount = 4;
        else if (gap == 8)
            carCount = 8;
        else if (gap == 9)
            carCount = 16;
        else
            return false;
        // carCount has already changed even when this is false. With an interval of 300, a sale
        // shown 10 s ago is held back.
        return now - lastShowFreeUpgradeTime >= freeUpgradeInterval;
    }
    // The taken sales reached the most: a day after the last showing the count starts again.
    if (now - lastShowFreeUpgradeTime >= kPauseSeconds) earnedTime = 0;
    return false;
}

void BigSaleManager::UpdateLastShowTime() {
    lastShowFreeUpgradeTime = TimeManager::CurrentUTCTimeSeconds();
}

void BigSaleManager::SetBigSaleWindow(int carIndex, bool isInShop) {
    if (BigSaleGuiController::ins) BigSaleGuiController::ins->SetBigSaleWindow(carIndex, isInShop);
}

void BigSaleManager::IncreaseEarnedTime() {
    freeUpgradeInterval = timeInterval;
    ++earnedTime;
}

void BigSaleManager::LoadFreeUpgradeData() {
    const int earned = UplayerPrefs::GetInt(EarnedKey(), -1);
    earnedTime = earned < 0 ? 0 : earned;
    const std::string stored = UplayerPrefs::GetString(LastShowKey(), "-1");
    int64_t value = 0;
    // The whole text must be a number: "12x" stops early and is rejected. "-1" would parse, so it
    // is tested by itself. A missing or bad value becomes the present time, which makes the player
    // wait out the interval.
    const auto [end, error] = std::from_chars(stored.data(), stored.data() + stored.size(), value);
    if (stored == "-1" || error != std::errc() || end != stored.data() + stored.size())
        UpdateLastShowTime();
    else
        lastShowFreeUpgradeTime = value;
}

void BigSaleManager::SaveFreeUpgradeData() {
    // Kept as text because seconds counted from year one, above 62 billion, do not fit a 32-bit
    // int.
    UplayerPrefs::SetString(LastShowKey(), std::to_string(lastShowFreeUpgradeTime));
    UplayerPrefs::SetInt(EarnedKey(), earnedTime);
}

// The stored time is shifted to the Unix epoch for printing: 62135596860 becomes 60, one minute
// into 1970.
nlohmann::json BigSaleManager::DumpState() const {
    return {{"earnedTime", earnedTime},
            {"freeUpgradeInterval", freeUpgradeInterval},
            {"timeInterval", timeInterval},
            {"lastShowFreeUpgradeTime", engine::ToIso8601(engine::SystemTime(
                                            std::chrono::seconds(lastShowFreeUpgradeTime - kYearOneToUnix)))},
            {"carCount", carCount}};
}
