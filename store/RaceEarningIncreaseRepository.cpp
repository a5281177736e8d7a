/*
 * Holds the race-earning ladder and applies a newly owned rung to the running game. Awake reads
 * the table; OwnItem marks the rung and then has the cars, the path and the race recompute.
 * OwnItem does not save: progress is stored through SaveLastIsOwnedEarningIncreasement.
 */
#include "store/RaceEarningIncreaseRepository.h"

#include <stdexcept>

#include "engine/core/Debug.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "playfield/CarRepository.h"
#include "playfield/RacePathLimitationManager.h"
#include "playfield/RacePathManager.h"

namespace {
engine::StaticReset reset([] { RaceEarningIncreaseRepository::ins = nullptr; });
}  // namespace

void RaceEarningIncreaseRepository::Awake() {
    // A second instance stops here and reads no table.
    if (!engine::ClaimFirstInstance(ins, this)) return;
    LoadFromJson();
}

void RaceEarningIncreaseRepository::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void RaceEarningIncreaseRepository::LoadFromJson() {
    if (!assetUrl.empty()) ReadTable(assetUrl);
}

void RaceEarningIncreaseRepository::OwnItem(int itemIndex) {
    if (itemIndex < 0 || itemIndex >= RungCount()) {
        engine::Debug::LogError("No earning rung " + std::to_string(itemIndex));
        return;
    }
    STRUCT_shopItemProps& rung = items[static_cast<size_t>(itemIndex)];
    // Thrown before anything changes, so a refused purchase leaves the ladder and the earnings as
    // they were.
    if (rung.isOwned) throw std::runtime_error("CUSTOM ERROR! cant buy increasement that was bought before!");
    rung.isOwned = true;
    // Must come before the updates below: GetCurrenItem reads this position to find the rung whose
    // index is passed to the path.
    SetLastOwned(itemIndex);
    if (CarRepository::ins) CarRepository::ins->IncreaseCurrentCarsEarning();
    if (RacePathLimitationManager* path = RacePathLimitationManager::ins) {
        path->ChangeFlagAndSignsColor(GetCurrenItem().index);
        path->GenerateACompleteStatistic(true);
    }
    if (RacePathManager* race = RacePathManager::ins) {
        race->UpdateRaceCarsEarning();
        race->CalculateCoinPerSec();
    }
}

STRUCT_shopItemProps RaceEarningIncreaseRepository::GetCurrenItem() const {
    // A default rung has index 0, which is a real position, so "none owned" needs an explicit -1.
    if (LastOwnedPosition() < 0) return STRUCT_shopItemProps{.index = -1};
    return RungOrEmpty(LastOwnedPosition());
}

void RaceEarningIncreaseRepository::LoadLastIsOwnedearningIncreasement() {
    LoadOwned();
}

void RaceEarningIncreaseRepository::SaveLastIsOwnedEarningIncreasement() const {
    SaveOwned();
}
