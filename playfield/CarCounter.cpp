/*
 * Counts vehicles obtained per level in one array for each race type, and keeps the merge count
 * beside them. Levels are numbered from 1 and stored from element 0, and each access by level goes
 * through the same range test. Awake sizes the central array from the catalogue, so it has to run
 * before LoadCarCounter, which fills arrays but does not resize them. Saving and loading handle
 * the array of the current race plus the merge count.
 */
#include "playfield/CarCounter.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/BoundedJson.h"
#include "engine/core/Debug.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "foundations/ENUM_eventPrefsKeys.h"
#include "foundations/RangedPrefs.h"
#include "foundations/UplayerPrefs.h"
#include "playfield/CarRepository.h"
#include "playfield/PlayfieldLevel.h"
#include "session/ENUM_raceType.h"
#include "session/GameManager.h"
#include "ui/InGameNotification.h"

namespace {
engine::StaticReset reset([] { CarCounter::ins = nullptr; });

constexpr const char* kMissing = "-1";
}  // namespace

void CarCounter::Awake() {
    if (!engine::ClaimFirstInstance(ins, this)) return;
    // The lower bound of 0 keeps a negative length from turning into a huge size when cast to
    // size_t.
    counterCentralCar.assign(static_cast<size_t>(std::max(CarRepository::carsLength, 0)), 0);
}

void CarCounter::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

// Gives null for a race type outside the three cases, so callers test the pointer before using it.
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
    // Level 20 of a 20-entry array is accepted and lands on element 19; 0 and 21 are refused.
    if (!counts || index < 1 || index > static_cast<int>(counts->size())) return false;
    const bool central = static_cast<ENUM_raceType>(raceType) == ENUM_raceType::central;
    return !central || PlayfieldLevel::Current().index >= kCentralCountLevel;
}

int CarCounter::GetCountCarByIndex(int index, int raceType) const {
    const std::vector<int>* counts = const_cast<CarCounter*>(this)->Counts(raceType);
    // Reading skips the player level test in Counted, so stored central counts stay readable
    // whatever the player's level.
    if (!counts || index < 1 || index > static_cast<int>(counts->size())) return 0;
    return (*counts)[static_cast<size_t>(index - 1)];
}

void CarCounter::SetCountCarByIndex(int index, int raceType) {
    if (!Counted(index, raceType)) return;
    // Counted has already ruled out a null array and a bad index. The new count is stored before
    // the notification check, so code that reads it from there sees the raised value.
    int& count = (*Counts(raceType))[static_cast<size_t>(index - 1)];
    count = RangedPrefs::Increment(count);
    if (InGameNotification::ins) InGameNotification::ins->CheckComplateAchievmentQuest(index);
}

void CarCounter::SetNegativeCarbyIndex(int index, int raceType) {
    // Uses the same gate as raising a count, so a central vehicle ignored below the required
    // player level is not subtracted there either.
    if (!Counted(index, raceType)) return;
    --(*Counts(raceType))[static_cast<size_t>(index - 1)];
}

std::vector<int>& CarCounter::SavedCounts() {
    // Save and load both take their array from here, which keeps what is written and what is read
    // back matched to the same race.
    return GameManager::IsMainRace() ? counterCentralCar : counterThunderCar;
}

const std::vector<int>& CarCounter::SavedCounts() const {
    return const_cast<CarCounter*>(this)->SavedCounts();
}

void CarCounter::SaveCarCounter() const {
    // The counts are stored under a key made by RaceKey. The merge count uses its plain key, so
    // one value serves all races.
    UplayerPrefs::SetString(RaceKey(ENUM_prefsKeys::carCount), nlohmann::json(SavedCounts()).dump());
    UplayerPrefs::SetInt(ToString(ENUM_prefsKeys::Brantel), brantel);
}

// Only the catalogue's levels are read; counts are held to 0..int max. One line when the text is
// not such a list, and one when counts were clamped.
bool CarCounter::ReadCounts(const std::string& text, std::vector<int>& out, size_t most) {
    const std::optional<nlohmann::json> parsed = engine::BoundedJson::Parse(
        text, "Saved vehicle counts", engine::BoundedJson::kSavedValue, engine::LogLevel::Error);
    if (!parsed) return false;
    const auto notCounts = [&text] {
        engine::Debug::LogError("Saved vehicle counts are not a list of whole numbers: " +
                                text.substr(0, 60));
        return false;
    };
    if (!parsed->is_array()) return notCounts();
    std::vector<int> counts;
    bool clamped = false;
    for (const nlohmann::json& item : *parsed) {
        if (!item.is_number_integer()) return notCounts();
        // Items past the limit are still type-checked. With a limit of 2, [3,5,7] yields 3 and 5,
        // but [3,5,"x"] is refused as a whole.
        if (counts.size() == most) continue;
        const long long count = *RangedPrefs::WholeNumber(item);
        // Once set, the flag stays set, so many bad counts give one warning. For example, -4 is
        // stored as 0 and 3000000000 as 2147483647.
        clamped = clamped || count < 0 || count > std::numeric_limits<int>::max();
        counts.push_back(static_cast<int>(std::clamp<long long>(count, 0, std::numeric_limits<int>::max())));
    }
    if (clamped)
        engine::Debug::LogWarning("Saved vehicle counts hold counts out of range; clamped to 0..int max");
    // The result is handed over only at the end, so a refused text leaves out as it was.
    out = std::move(counts);
    return true;
}

void CarCounter::LoadCarCounter() {
    std::vector<int>& counts = SavedCounts();
    // Zeroing first means that missing or refused text leaves a full-length array of zeros, and a
    // shorter saved list leaves zeros for the levels it lacks.
    std::fill(counts.begin(), counts.end(), 0);
    const std::string text = UplayerPrefs::GetString(RaceKey(ENUM_prefsKeys::carCount), kMissing);
    std::vector<int> saved;
    if (text != kMissing) ReadCounts(text, saved, counts.size());
    // A longer list (the catalogue shrank) keeps only the levels that still exist.
    std::copy_n(saved.begin(), std::min(saved.size(), counts.size()), counts.begin());
    const int merges =
        RangedPrefs::Int(ToString(ENUM_prefsKeys::Brantel), -1, -1, std::numeric_limits<int>::max());
    // -1 marks an absent merge count and becomes 0; a stored 7 stays 7.
    brantel = merges == -1 ? 0 : merges;
}

nlohmann::json CarCounter::DumpState() const {
    return {{"counterCentralCar", counterCentralCar},
            {"counterSpaceCar", counterSpaceCar},
            {"counterThunderCar", counterThunderCar},
            {"brantel", brantel}};
}
