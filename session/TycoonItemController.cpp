/*
 * Draws one upgrade's window from its stored level and carries out the purchase. Each time the
 * window is enabled, Refresh reads the level from TycoonBoosterManager and picks either the
 * buyable view or the last-level view. A purchase takes the vehicles, raises the level, saves
 * both, applies the upgrade and then refreshes, so the window keeps no copy of the level that
 * could go stale.
 */
#include "session/TycoonItemController.h"

#include <cmath>
#include <cstdio>

#include "engine/core/GameObjectShown.h"
#include "engine/storage/Preferences.h"
#include "playfield/CarRepository.h"
#include "playfield/ParkingLotManager.h"
#include "session/TycoonBoosterManager.h"

namespace {

void Write(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (text) text->text = value;
}

// Without a parking manager the count is 0, which leaves the buy button disabled.
int HaveOfLevel(int carIndex) {
    return ParkingLotManager::ins ? ParkingLotManager::ins->GetCarQuantityInParkingByIndex(carIndex) : 0;
}

}  // namespace

void TycoonItemController::Awake() {
    SetIncreaseValue(step_);
    // The template has to be taken before the first refresh, because UpdateStats overwrites the
    // text and its question marks with it. One already given through SetDescriptionTemplate is
    // kept.
    if (description && descriptionTemplate_.empty()) descriptionTemplate_ = description->text;
}

void TycoonItemController::OnEnable() {
    Refresh();
}

void TycoonItemController::Refresh() {
    // Level 28 can still be bought, so the last-level view begins at 29.
    if (CurrentLevel() > kLastBuyableLevel) {
        SetInfoForLastLevel();
    } else {
        UpdateStats();
    }
}

int TycoonItemController::CurrentLevel() const {
    return TycoonBoosterManager::ins ? TycoonBoosterManager::ins->LevelOf(type_) : 0;
}

int TycoonItemController::NeededCarIndex() const {
    return TycoonBoosterManager::CalculateCurrentNeededCarIndex(CurrentLevel(), firstCarIndex_);
}

std::string TycoonItemController::PercentText(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(value));
    return buffer;
}

// The first question mark becomes the vehicle level and the second the percentage. Whatever
// follows the second is dropped and a percent sign ends the text: "Give ? for ? more" with 40 and
// 4.5 reads "Give 40 for 4.5%". With a single mark the percentage goes at the end; with none the
// template is returned unchanged.
std::string TycoonItemController::FillDescription(const std::string& templ, int carIndex, float percentage) {
    const size_t first = templ.find('?');
    if (first == std::string::npos) return templ;
    const size_t second = templ.find('?', first + 1);
    const std::string middle =
        templ.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    return templ.substr(0, first) + std::to_string(carIndex) + middle + PercentText(percentage) + "%";
}

void TycoonItemController::UpdateStats() {
    const int current = CurrentLevel();
    const int needed = NeededCarIndex();
    const int have = HaveOfLevel(needed);
    std::array<float, 2> p = TycoonBoosterManager::CalculatePercentage(current, GetIncreaseValue());
    // Only the next value is corrected, so at level 28 with a step of 1.75 and a correction of
    // 0.25 the window reads 49 and 51, not 49 and 50.75.
    if (current >= kCorrectedFromLevel) p[1] += correction_;
    Write(previousPercentage, PercentText(p[0]) + " %");
    Write(nextPercentage, PercentText(p[1]) + " %");
    Write(level, std::to_string(current + 1));
    Write(carLevel, "Lvl." + std::to_string(needed));
    if (carImage) carImage->SetSprite(CarRepository::GetCarByIndex(needed).isometricView);
    Write(QuantityNeeded, std::to_string(have) + " /3");
    Write(description, FillDescription(descriptionTemplate_, needed, p[1]));
    // These parts are switched back on because SetInfoForLastLevel may have hidden them on an
    // earlier refresh.
    engine::SetShown(TopLevelImage, false);
    engine::SetShown(rightPart, true);
    engine::SetShown(Arrow, true);
    if (description) description->gameObject().SetActive(true);
    if (nextPercentage) nextPercentage->gameObject().SetActive(true);
    CheckBuyingPossibility(have);
}

void TycoonItemController::CheckBuyingPossibility(int howManyCarWeHave) {
    if (BuyButton) BuyButton->SetInteractable(howManyCarWeHave >= kVehiclesPaid);
}

void TycoonItemController::SetInfoForLastLevel() {
    const int current = CurrentLevel();
    const float p0 = TycoonBoosterManager::CalculatePercentage(current, GetIncreaseValue())[0];
    if (description) description->gameObject().SetActive(false);
    if (nextPercentage) nextPercentage->gameObject().SetActive(false);
    if (BuyButton) BuyButton->SetInteractable(false);
    // At level 29 the same correction goes to the current value, so 50.75 + 0.25 shows 51,
    // matching what level 28 promised. The fraction is cut, not rounded.
    Write(previousPercentage, std::to_string(static_cast<int>(std::trunc(p0 + correction_))) + " %");
    Write(level, std::to_string(current));
    engine::SetShown(Arrow, false);
    engine::SetShown(rightPart, false);
    engine::SetShown(TopLevelImage, true);
}

// The button is the only way here, but a call past the last level or without three vehicles
// would give up vehicles for nothing, so it is refused.
void TycoonItemController::OnBuyClick() {
    TycoonBoosterManager* manager = TycoonBoosterManager::ins;
    ParkingLotManager* lots = ParkingLotManager::ins;
    const int current = CurrentLevel();
    // The required vehicle is read before the level rises; afterwards NeededCarIndex would name
    // the vehicle for the following level.
    const int needed = NeededCarIndex();
    if (!manager || !lots || current > kLastBuyableLevel || HaveOfLevel(needed) < kVehiclesPaid) return;
    lots->RemoveThreeOrLessForBooster(needed);
    manager->AddToCurrentLevel(type_);
    {
        // The vehicles given up and the level they bought are stored together.
        engine::PrefsBatch together;
        manager->SaveCurrentLevelNum();
        lots->SaveDraggableAndUndraggableCarsInTheParking();
    }
    // Runs once the batch has closed, with the level just bought. Refresh comes last so that it
    // counts the vehicles left and shows the next requirement.
    ApplyUpgrade(current + 1);
    Refresh();
}
