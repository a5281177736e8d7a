/*
 * Keeps the state and the last payout time of three coin gifts. A paid gift goes to rest, and
 * ShouldShowItem wakes it when it is asked for after speedRewardInterval has passed. Times and
 * states are stored as two JSON arrays, under one pair of keys for the main race and another for
 * the event race. Loading therefore depends on which race is current at the time of the call.
 */
#include "session/SpeedRewardManager.h"

#include <nlohmann/json.hpp>

#include "engine/core/BoundedJson.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "foundations/ENUM_eventPrefsKeys.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/TimeManager.h"
#include "foundations/UplayerPrefs.h"
#include "playfield/CarRepository.h"
#include "session/GameManager.h"
#include "session/SpeedRewardRepository.h"
#include "ui/CongratulatonManeger.h"

namespace {
engine::StaticReset reset([] { SpeedRewardManager::ins = nullptr; });

// Seconds from 0001-01-01 to 1970-01-01.
constexpr int64_t kYearOneToUnix = 62135596800;

std::string TimesKey() {
    return GameManager::IsMainRace() ? ToString(ENUM_prefsKeys::LastShowRewardTime)
                                     : ToString(ENUM_eventPrefsKeys::LastShowRewardTime_e);
}

std::string StatesKey() {
    return GameManager::IsMainRace() ? ToString(ENUM_prefsKeys::RewardItemState)
                                     : ToString(ENUM_eventPrefsKeys::RewardItemState_e);
}

// Shifts a year-1 count to Unix seconds for the dump: 62135683200 minus the offset is 86400, which
// is 1970-01-02. A time of 0 gives an empty text.
std::string Iso(int64_t sinceYearOne) {
    if (sinceYearOne <= 0) return "";
    return engine::ToIso8601(engine::FromUnixSeconds(static_cast<double>(sinceYearOne - kYearOneToUnix)));
}

// A stored array of exactly three whole numbers, or nothing.
std::optional<std::array<int64_t, SpeedRewardManager::kItems>> ReadThree(const std::string& key) {
    if (!UplayerPrefs::HasKey(key)) return std::nullopt;
    const std::string text = UplayerPrefs::GetString(key, "");
    std::optional<nlohmann::json> parsed = engine::BoundedJson::Parse(text, key, engine::BoundedJson::kTable);
    if (!parsed || !parsed->is_array() || parsed->size() != SpeedRewardManager::kItems) {
        engine::Debug::LogWarning("Saved " + key + " is not a list of three numbers; using its default");
        return std::nullopt;
    }
    std::array<int64_t, SpeedRewardManager::kItems> out{};
    for (size_t i = 0; i < out.size(); ++i) {
        // One bad entry rejects the whole list, so stored values are not mixed with defaults. A
        // number written as 1.0 is a float to the parser and is refused as well.
        if (!(*parsed)[i].is_number_integer()) {
            engine::Debug::LogWarning("Saved " + key + " holds a value that is not a whole number");
            return std::nullopt;
        }
        out[i] = (*parsed)[i].get<int64_t>();
    }
    return out;
}
}  // namespace

void SpeedRewardManager::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void SpeedRewardManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

// Asking can change the state: the reference writes the wake-up back into itemState. An item paid
// at time T still rests at T + 43199 and is available from T + 43200. A last time of 0 lies so far
// back that the item wakes at the first call.
int SpeedRewardManager::ShouldShowItem(int index) {
    if (!ValidIndex(index)) return static_cast<int>(ENUM_boosterRewardState::notAvailable);
    ENUM_boosterRewardState& state = itemState[index];
    if (state == ENUM_boosterRewardState::notAvailable &&
        TimeManager::CurrentUTCTimeSeconds() - lastShowRewardTime[index] >= speedRewardInterval)
        state = ENUM_boosterRewardState::available;
    return static_cast<int>(state);
}

void SpeedRewardManager::UpdateLastShowTime(int index) {
    if (ValidIndex(index)) lastShowRewardTime[index] = TimeManager::CurrentUTCTimeSeconds();
}

void SpeedRewardManager::ChangeItemState(int state, int index) {
    // The range is tested before the cast, so itemState cannot take a number outside 0 to 2 from
    // here.
    if (!ValidIndex(index) || state < 0 || state > 2) return;
    itemState[index] = static_cast<ENUM_boosterRewardState>(state);
}

float SpeedRewardManager::GetRewardMargin(int index) const {
    return ValidIndex(index) ? rewardMargin[index] : 1.0f;
}

void SpeedRewardManager::RewardButton(int index) {
    // Without a gift table the amount stays 0, and the item is still put to rest below.
    double coins = 0;
    if (SpeedRewardRepository::ins)
        coins = SpeedRewardRepository::ins->GetGiftByCarIndex(CarRepository::lastFreeCar).GiftOfItem(index);
    if (CongratulatonManeger::ins)
        CongratulatonManeger::ins->SetSpeedBoosterRewardCongratuatonEvent(ENUM_boosterReward::speedBooster,
                                                                          coins);
    ChangeItemState(static_cast<int>(ENUM_boosterRewardState::notAvailable), index);
    // The rest is measured from this time. With the old time kept, the next ShouldShowItem could
    // wake the item at once.
    UpdateLastShowTime(index);
}

void SpeedRewardManager::SaveLastShowTime() {
    nlohmann::json times = nlohmann::json::array();
    nlohmann::json states = nlohmann::json::array();
    for (int i = 0; i < kItems; ++i) {
        times.push_back(lastShowRewardTime[i]);
        states.push_back(static_cast<int>(itemState[i]));
    }
    UplayerPrefs::SetString(TimesKey(), times.dump());
    UplayerPrefs::SetString(StatesKey(), states.dump());
}

void SpeedRewardManager::LoadLastShowTime() {
    // Times and states fall back separately: unreadable times become 0, which counts as fully
    // rested, while readable states are still used.
    lastShowRewardTime = ReadThree(TimesKey()).value_or(std::array<int64_t, kItems>{0, 0, 0});
    const auto states = ReadThree(StatesKey());
    for (int i = 0; i < kItems; ++i) {
        // Missing states and single values outside 0 to 2 are replaced item by item, so one odd
        // number does not reset the other two.
        const int64_t value = states ? (*states)[i] : 1;
        itemState[i] = value >= 0 && value <= 2 ? static_cast<ENUM_boosterRewardState>(value)
                                                : ENUM_boosterRewardState::available;
    }
}

nlohmann::json SpeedRewardManager::DumpState() const {
    nlohmann::json items = nlohmann::json::array();
    for (int i = 0; i < kItems; ++i)
        items.push_back({{"itemState", static_cast<int>(itemState[i])},
                         {"lastShowRewardTime", Iso(lastShowRewardTime[i])},
                         {"rewardMargin", rewardMargin[i]}});
    return {{"speedRewardInterval", speedRewardInterval}, {"items", items}};
}
