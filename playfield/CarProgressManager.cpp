#include "playfield/CarProgressManager.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "playfield/CarRepository.h"
#include "playfield/ParkingLotManager.h"

namespace {
engine::StaticReset reset([] { CarProgressManager::ins = nullptr; });

// One pass: equal neighbours pair into the next level. Returns whether any pair merged.
bool PairPass(std::vector<int>& levels) {
    std::vector<int> out;
    bool merged = false;
    for (size_t i = 0; i < levels.size(); ++i) {
        if (i + 1 < levels.size() && levels[i] == levels[i + 1]) {
            out.push_back(levels[i] + 1);
            merged = true;
            ++i;
        } else {
            out.push_back(levels[i]);
        }
    }
    levels = std::move(out);
    return merged;
}
}  // namespace

void CarProgressManager::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void CarProgressManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

float CarProgressManager::ProgressOf(std::vector<int> levels, int lastFree) {
    std::sort(levels.begin(), levels.end(), std::greater<>());
    while (levels.size() > 1 && PairPass(levels)) {
    }
    float sum = 0;
    for (int level : levels) sum += static_cast<float>(1.0 / std::pow(2.0, lastFree - level + 1));
    return sum;
}

engine::Routine CarProgressManager::SetProgressBar(bool) {
    if (inProcess) co_return;
    inProcess = true;
    const int lastFree = CarRepository::lastFreeCar;
    if (lastFree >= CarRepository::carsLength) co_return;
    const std::vector<int> levels =
        ParkingLotManager::ins ? ParkingLotManager::ins->GetCarIndexInParkings() : std::vector<int>{};
    progressPercent = ProgressOf(levels, lastFree);
    isProgressComplate = progressPercent >= 1;
    if (isProgressComplate) progressPercent = 1;
    inProcess = false;
}

nlohmann::json CarProgressManager::DumpState() const {
    return {{"progressPercent", progressPercent}, {"isProgressComplate", isProgressComplate}};
}
