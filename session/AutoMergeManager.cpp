/*
 * Merges equal parked vehicles unaided for a limited time. ActiveAutoMerge starts two routines: a
 * timer that drains the slider second by second, and a scan that seeks two slots with the same car
 * index and sends one vehicle flying to the other. The timer ends the scan when the time is up.
 */
#include "session/AutoMergeManager.h"

#include <exception>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "foundations/LogManager.h"
#include "playfield/CarDrag.h"
#include "playfield/CarRepository.h"
#include "playfield/ParkedCarController.h"
#include "playfield/ParkingLotManager.h"
#include "playfield/ReturningCarController.h"
#include "ui/ParentsRepository.h"

namespace {

// The first parked vehicle (not a racing vehicle's copy) bound to that slot.
engine::GameObject* ParkedVehicleOn(int slotIndex) {
    engine::GameObject* parent =
        ParentsRepository::ins ? ParentsRepository::ins->instantiatedCarsInParking.get() : nullptr;
    if (!parent) return nullptr;
    for (size_t i = 0; i < parent->childCount(); ++i) {
        engine::GameObject* car = parent->GetChild(i);
        if (car->destroyed()) continue;
        const auto* drag = car->GetComponent<CarDrag>();
        const auto* parked = car->GetComponent<ParkedCarController>();
        if (drag && parked && !parked->isItIllusion && drag->OriginSlotIndex() == slotIndex) return car;
    }
    return nullptr;
}

}  // namespace

void AutoMergeManager::ActiveAutoMerge() {
    // A second activation starts over: the old timer and scan must go, or two of each would run.
    StopAllCoroutines();
    running_ = true;
    StartCoroutine(PossibleToMerge());
    StartCoroutine(AutoMergeTimer(timer));
    SetSliderUi();
}

void AutoMergeManager::SetSliderUi() {
    SetFill(1);
}

void AutoMergeManager::SetFill(float amount) const {
    if (slider) slider->SetFillAmount(amount);
}

engine::Routine AutoMergeManager::AutoMergeTimer(int time) {
    // With a time of 3 the slider shows 3, 2 and 1 parts of kFillSeconds, then empties after three
    // seconds; a time of 0 or less ends at once.
    for (int i = time;; --i) {
        if (i <= 0) {
            SetFill(0);
            running_ = false;
            // Ends the pair search too, and this routine with it.
            StopAllCoroutines();
            co_return;
        }
        SetFill(static_cast<float>(i) / kFillSeconds);
        co_await engine::WaitForSeconds(1);
    }
}

bool AutoMergeManager::MoveOnto(int from, int to) {
    engine::GameObject* car = ParkedVehicleOn(from);
    auto* flight = car ? car->GetComponent<ReturningCarController>() : nullptr;
    if (!flight) return false;
    try {
        const engine::Vector3 target = ParkingLotManager::ins->GetSingleParkLotPosition(to);
        flight->MoveToOtherSlot(car->transform(), car->transform().position(), target);
    } catch (const std::exception& error) {
        // A failure is logged and counts as no move, so the exception does not reach the scan
        // routine.
        LogManager::Error(error.what());
        return false;
    }
    // Counts flights started, not merges completed.
    ++merges_;
    return true;
}

engine::Routine AutoMergeManager::PossibleToMerge() {
    while (true) {
        const ParkingLotManager* lot = ParkingLotManager::ins;
        // Without a parking lot, -1 keeps both loops from running.
        const int n = lot ? lot->GetParkingSlotCount() : -1;
        for (int s1 = 0; s1 <= n; ++s1) {
            for (int s2 = 0; s2 <= n; ++s2) {
                // The lot is looked up again for each pair, because it can vanish during a pause;
                // the indices below are read afresh for the same reason.
                if (s2 == s1 || !ParkingLotManager::ins) continue;
                const int a = ParkingLotManager::ins->GetDraggableCarIndex(s1);
                const int b = ParkingLotManager::ins->GetDraggableCarIndex(s2);
                // The top level cannot merge.
                if (a <= 0 || a != b || a >= CarRepository::carsLength) continue;
                if (MoveOnto(s1, s2)) co_await engine::WaitForSeconds(kScanPauseSeconds);
            }
        }
        // Needed even when no pair was found: without it the endless loop would never give control
        // back.
        co_await engine::WaitForSeconds(kScanPauseSeconds);
    }
}

nlohmann::json AutoMergeManager::DumpState() const {
    return {{"timer", timer},
            {"running", running_},
            {"merges", merges_},
            {"fill", slider ? slider->fillAmount() : 0.f}};
}
