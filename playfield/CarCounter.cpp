#include "playfield/CarCounter.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "playfield/CarRepository.h"
#include "playfield/PlayfieldLevel.h"
#include "session/ENUM_raceType.h"

namespace {
engine::StaticReset reset([] { CarCounter::ins = nullptr; });
}  // namespace

void CarCounter::Awake() {
    if (!engine::ClaimFirstInstance(ins, this)) return;
    counterCentralCar.assign(static_cast<size_t>(std::max(CarRepository::carsLength, 0)), 0);
}

void CarCounter::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

std::vector<int>* CarCounter::Counts(int raceType) {
    switch (static_cast<ENUM_raceType>(raceType)) {
        case ENUM_raceType::central:
            return &counterCentralCar;
        case ENUM_raceType::space:
            return &counterSpaceCar;
        case ENUM_raceType::thunder:
            return &counterThunderCar;
    }
    return nullptr;
}

int CarCounter::GetCountCarByIndex(int index, int raceType) const {
    const std::vector<int>* counts = const_cast<CarCounter*>(this)->Counts(raceType);
    if (!counts || index < 1 || index > static_cast<int>(counts->size())) return 0;
    return (*counts)[index - 1];
}

void CarCounter::SetCountCarByIndex(int index, int raceType) {
    std::vector<int>* counts = Counts(raceType);
    if (!counts || index < 1 || index > static_cast<int>(counts->size())) return;
    const bool central = static_cast<ENUM_raceType>(raceType) == ENUM_raceType::central;
    if (central && PlayfieldLevel::Current().index < kCentralCountLevel) return;
    ++(*counts)[index - 1];
}

nlohmann::json CarCounter::DumpState() const {
    return {{"counterCentralCar", counterCentralCar},
            {"counterSpaceCar", counterSpaceCar},
            {"counterThunderCar", counterThunderCar},
            {"brantel", brantel}};
}
