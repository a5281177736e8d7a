/*
 * Holds a level for each upgrade and turns it into a percentage and into the vehicle level that
 * pays for the next step. LoadCurrentLevelNum fills the levels from the preferences,
 * AddToCurrentLevel raises one in memory, and SaveCurrentLevelNum writes all three back. The
 * formulas are static and take the level as an argument, so they need no instance.
 */
#include "session/TycoonBoosterManager.h"

#include <algorithm>

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/UplayerPrefs.h"

namespace {

engine::StaticReset reset([] { TycoonBoosterManager::ins = nullptr; });

constexpr int kMissing = -1;

// A key that was never written comes back as kMissing and counts as level 0.
int LoadLevel(ENUM_prefsKeys key) {
    const int level = UplayerPrefs::GetInt(ToString(key), kMissing);
    return level == kMissing ? 0 : level;
}

}  // namespace

void TycoonBoosterManager::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void TycoonBoosterManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

std::array<float, 2> TycoonBoosterManager::CalculatePercentage(int currentLevelNum, float increaseValue) {
    return {static_cast<float>(currentLevelNum) * increaseValue,
            static_cast<float>(currentLevelNum + 1) * increaseValue};
}

// Each level adds 4 and each full five levels add 2 more: from a first index of 10, level 7 gives
// 10 + 28 + 2 = 40. Level 29 gives 10 + 116 + 10 = 136, which is held at 135. The first index must
// not exceed kHighestRequiredCar, because std::clamp needs ordered bounds.
int TycoonBoosterManager::CalculateCurrentNeededCarIndex(int currentLevelNum, int firstNeededCarIndex) {
    const int needed = firstNeededCarIndex + 4 * currentLevelNum + 2 * (currentLevelNum / 5);
    return std::clamp(needed, firstNeededCarIndex, kHighestRequiredCar);
}

void TycoonBoosterManager::LoadCurrentLevelNum() {
    allPlanesSpeedCurrentLevel = LoadLevel(ENUM_prefsKeys::AllPlanesSpeedBoosterCurrentLevel);
    exchangeRateCurrentLevel = LoadLevel(ENUM_prefsKeys::ExchangeRateBoosterCurrentLevel);
    offlineEarningCurrentLevel = LoadLevel(ENUM_prefsKeys::offlineEarningBoosterCurrentLevel);
}

void TycoonBoosterManager::SaveCurrentLevelNum() const {
    UplayerPrefs::SetInt(ToString(ENUM_prefsKeys::AllPlanesSpeedBoosterCurrentLevel),
                         allPlanesSpeedCurrentLevel);
    UplayerPrefs::SetInt(ToString(ENUM_prefsKeys::ExchangeRateBoosterCurrentLevel), exchangeRateCurrentLevel);
    UplayerPrefs::SetInt(ToString(ENUM_prefsKeys::offlineEarningBoosterCurrentLevel),
                         offlineEarningCurrentLevel);
}

int& TycoonBoosterManager::LevelOf(ENUM_tycoonBoosterType type) {
    switch (type) {
        case ENUM_tycoonBoosterType::exchangeRate:
            return exchangeRateCurrentLevel;
        case ENUM_tycoonBoosterType::offlineEarning:
            return offlineEarningCurrentLevel;
        default:
            return allPlanesSpeedCurrentLevel;
    }
}

// The cases are spelled out because LevelOf answers an unlisted type with the speed level, which
// would then rise. The top level is not tested here and nothing is saved; OnBuyClick in
// TycoonItemController does both.
void TycoonBoosterManager::AddToCurrentLevel(ENUM_tycoonBoosterType type) {
    switch (type) {
        case ENUM_tycoonBoosterType::allplanesSpeed:
        case ENUM_tycoonBoosterType::exchangeRate:
        case ENUM_tycoonBoosterType::offlineEarning:
            ++LevelOf(type);
            break;
    }
}

nlohmann::json TycoonBoosterManager::DumpState() const {
    return {{"allPlanesSpeedCurrentLevel", allPlanesSpeedCurrentLevel},
            {"exchangeRateCurrentLevel", exchangeRateCurrentLevel},
            {"offlineEarningCurrentLevel", offlineEarningCurrentLevel}};
}
