#include "playfield/CarCounter.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "foundations/ENUM_eventPrefsKeys.h"
#include "foundations/LogManager.h"
#include "foundations/UplayerPrefs.h"
#include "playfield/CarRepository.h"
#include "playfield/PlayfieldLevel.h"
#include "session/ENUM_raceType.h"
#include "session/GameManager.h"

namespace {
engine::StaticReset reset([] { CarCounter::ins = nullptr; });

constexpr const char* kMissing = "-1";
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

// Central counts wait for the player's level; the event arrays always count.
bool CarCounter::Counted(int index, int raceType) const {
    const std::vector<int>* counts = const_cast<CarCounter*>(this)->Counts(raceType);
    if (!counts || index < 1 || index > static_cast<int>(counts->size())) return false;
    const bool central = static_cast<ENUM_raceType>(raceType) == ENUM_raceType::central;
    return !central || PlayfieldLevel::Current().index >= kCentralCountLevel;
}

int CarCounter::GetCountCarByIndex(int index, int raceType) const {
    const std::vector<int>* counts = const_cast<CarCounter*>(this)->Counts(raceType);
    if (!counts || index < 1 || index > static_cast<int>(counts->size())) return 0;
    return (*counts)[static_cast<size_t>(index - 1)];
}

void CarCounter::SetCountCarByIndex(int index, int raceType) {
    if (!Counted(index, raceType)) return;
    ++(*Counts(raceType))[static_cast<size_t>(index - 1)];
}

void CarCounter::SetNegativeCarbyIndex(int index, int raceType) {
    if (!Counted(index, raceType)) return;
    --(*Counts(raceType))[static_cast<size_t>(index - 1)];
}

std::vector<int>& CarCounter::SavedCounts() {
    return GameManager::enumRaceType == ENUM_raceType::central ? counterCentralCar : counterThunderCar;
}

const std::vector<int>& CarCounter::SavedCounts() const {
    return const_cast<CarCounter*>(this)->SavedCounts();
}

void CarCounter::SaveCarCounter() const {
    UplayerPrefs::SetString(RaceKey(ENUM_prefsKeys::carCount), nlohmann::json(SavedCounts()).dump());
    UplayerPrefs::SetInt(ToString(ENUM_prefsKeys::Brantel), brantel);
}

bool CarCounter::ReadCounts(const std::string& text, std::vector<int>& out) {
    const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (!parsed.is_array()) return false;
    std::vector<int> counts;
    for (const nlohmann::json& item : parsed) {
        if (!item.is_number_integer()) return false;
        counts.push_back(item.get<int>());
    }
    out = std::move(counts);
    return true;
}

void CarCounter::LoadCarCounter() {
    std::vector<int>& counts = SavedCounts();
    std::fill(counts.begin(), counts.end(), 0);
    const std::string text = UplayerPrefs::GetString(RaceKey(ENUM_prefsKeys::carCount), kMissing);
    std::vector<int> saved;
    if (text != kMissing && !ReadCounts(text, saved))
        LogManager::Error("Saved vehicle counts are not a list of whole numbers: " + text);
    // A longer list (the catalogue shrank) keeps only the levels that still exist.
    std::copy_n(saved.begin(), std::min(saved.size(), counts.size()), counts.begin());
    const int merges = UplayerPrefs::GetInt(ToString(ENUM_prefsKeys::Brantel), -1);
    brantel = merges == -1 ? 0 : merges;
}

nlohmann::json CarCounter::DumpState() const {
    return {{"counterCentralCar", counterCentralCar},
            {"counterSpaceCar", counterSpaceCar},
            {"counterThunderCar", counterThunderCar},
            {"brantel", brantel}};
}
