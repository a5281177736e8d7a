/*
 * Ties each event-race key to its stored name, its declared value type and its main-game
 * counterpart through one constant table. A key's numeric value is its row index, so lookups by
 * key are direct, while lookups by name or by main key scan the rows. RaceKey builds on this to
 * choose the text under which a value is stored for the race being played.
 */
#include "foundations/ENUM_eventPrefsKeys.h"

#include <array>

#include "engine/core/Debug.h"
#include "session/GameManager.h"

namespace {

// Rows must stand in the enum's declaration order, because the index alone links the two:
// GoldQuantity_e is 6 and must be the seventh row. The header's static_assert checks only the
// number of the last member, so a swapped pair would compile and silently give both keys the wrong
// name and twin.
constexpr std::array<EventPrefsKeyEntry, kEventPrefsKeysCount> kEntries{{
    {"currentLevelIndex_e", TypeAttribute("int"), ENUM_prefsKeys::currentLevelIndex},
    {"lastXpBar_e", TypeAttribute("string"), ENUM_prefsKeys::lastXpBar},
    {"coinQuantity_e", TypeAttribute("string"), ENUM_prefsKeys::coinQuantity},
    {"totalCoinQuantity_e", TypeAttribute("string"), ENUM_prefsKeys::totalCoinQuantity},
    {"totalCoinQuantitynew_e", TypeAttribute("string"), ENUM_prefsKeys::totalCoinQuantitynew},
    {"DiamondQuantity_e", TypeAttribute("string"), ENUM_prefsKeys::DiamondQuantity},
    {"GoldQuantity_e", TypeAttribute("string"), ENUM_prefsKeys::GoldQuantity},
    {"UndraggableCarsInParkingLotIndex_e", TypeAttribute("string"),
     ENUM_prefsKeys::UndraggableCarsInParkingLotIndex},
    {"CarsInTheParkingLot_e", TypeAttribute("string"), ENUM_prefsKeys::CarsInTheParkingLot},
    {"carBeingBaughtQuantity_e", TypeAttribute("string"), ENUM_prefsKeys::carBeingBaughtQuantity},
    {"TimeInSecondWhenQuitting_e", TypeAttribute("int"), ENUM_prefsKeys::TimeInSecondWhenQuitting},
    {"LatestCoinEstimation_e", TypeAttribute("string"), ENUM_prefsKeys::LatestCoinEstimation},
    {"SpeedBoosterRemainingTime_e", TypeAttribute("int"), ENUM_prefsKeys::SpeedBoosterRemainingTime},
    {"EarningBoosterRemainingTime_e", TypeAttribute("int"), ENUM_prefsKeys::EarningBoosterRemainingTime},
    {"AllCarsOffRate_e", TypeAttribute("int"), ENUM_prefsKeys::AllCarsOffRate},
    {"AllCarsSpeedRate_e", TypeAttribute("int"), ENUM_prefsKeys::AllCarsSpeedRate},
    {"EarningIncrease_e", TypeAttribute("int"), ENUM_prefsKeys::EarningIncrease},
    {"OfflineEarningIncrease_e", TypeAttribute("int"), ENUM_prefsKeys::OfflineEarningIncrease},
    {"carDiscountLastIndex_e", TypeAttribute("int"), ENUM_prefsKeys::carDiscountLastIndex},
    {"BonusBoxInQueue_e", TypeAttribute("int"), ENUM_prefsKeys::BonusBoxInQueue},
    {"RandomBoxInQueue_e", TypeAttribute("int"), ENUM_prefsKeys::RandomBoxInQueue},
    {"LastFreeCar_e", TypeAttribute("int"), ENUM_prefsKeys::LastFreeCar},
    {"carCount_e", TypeAttribute("string"), ENUM_prefsKeys::carCount},
    {"LastShowFreeUpgrade_e", TypeAttribute("string"), ENUM_prefsKeys::LastShowFreeUpgrade},
    {"FreeUpgradeEarnedTime_e", TypeAttribute("int"), ENUM_prefsKeys::FreeUpgradeEarnedTime},
    {"RewardItemState_e", TypeAttribute("string"), ENUM_prefsKeys::RewardItemState},
    {"LastShowRewardTime_e", TypeAttribute("string"), ENUM_prefsKeys::LastShowRewardTime},
    {"EventLeaderboardRank", TypeAttribute("string"), std::nullopt},
    {"LastChargeChance_e", TypeAttribute("string"), ENUM_prefsKeys::LastChargeChance},
    {"CurrentTutorialState_e", TypeAttribute("int"), ENUM_prefsKeys::CurrentTutorialState},
    {"CurrentEventId", TypeAttribute("int"), std::nullopt},
    {"LastEventId", TypeAttribute("int"), std::nullopt},
    {"SpeedBoosterSaveTime_e", TypeAttribute("int"), ENUM_prefsKeys::SpeedBoosterSaveTime},
}};

}  // namespace

const EventPrefsKeyEntry* FindEventPrefsKeyEntry(ENUM_eventPrefsKeys key) {
    const auto index = static_cast<int>(key);
    // An enum with a fixed int type can hold any int through a cast, so both ends are checked. 32
    // is the last valid index; 33 or -1 gives null.
    if (index < 0 || index >= kEventPrefsKeysCount) return nullptr;
    return &kEntries[static_cast<size_t>(index)];
}

std::string ToString(ENUM_eventPrefsKeys key) {
    // A key outside the table still yields text, its plain number, with a warning, so callers
    // always receive something printable.
    if (const EventPrefsKeyEntry* entry = FindEventPrefsKeyEntry(key)) return std::string(entry->name);
    const std::string number = std::to_string(static_cast<int>(key));
    engine::Debug::LogWarning("Preference key " + number + " is outside the event catalogue");
    return number;
}

std::optional<TypeAttribute> GetTypeAttribute(ENUM_eventPrefsKeys key) {
    const EventPrefsKeyEntry* entry = FindEventPrefsKeyEntry(key);
    if (!entry) return std::nullopt;
    return entry->typeAttribute;
}

std::optional<ENUM_eventPrefsKeys> TryParseEventPrefsKey(std::string_view name) {
    for (size_t i = 0; i < kEntries.size(); ++i) {
        // The match is exact, suffix and case included: "coinQuantity_e" gives member 2,
        // "coinQuantity" gives nothing.
        if (kEntries[i].name == name) return static_cast<ENUM_eventPrefsKeys>(i);
    }
    return std::nullopt;
}

std::optional<ENUM_prefsKeys> MainTwin(ENUM_eventPrefsKeys key) {
    const EventPrefsKeyEntry* entry = FindEventPrefsKeyEntry(key);
    if (!entry) return std::nullopt;
    return entry->mainTwin;
}

std::optional<ENUM_eventPrefsKeys> EventTwin(ENUM_prefsKeys key) {
    for (size_t i = 0; i < kEntries.size(); ++i) {
        // An empty optional never equals a key, so the event-only rows can't match here. If two
        // rows shared a main key, the first would win.
        if (kEntries[i].mainTwin == key) return static_cast<ENUM_eventPrefsKeys>(i);
    }
    return std::nullopt;
}

std::string RaceKey(ENUM_prefsKeys key) {
    // In an event race coinQuantity becomes "coinQuantity_e", and in the main race it stays
    // "coinQuantity". A key without a twin falls through to its main name, so both races share
    // that value. The race is looked up on each call, so a key text kept across a change of race
    // would point at the wrong value.
    if (!GameManager::IsMainRace()) {
        if (const auto twin = EventTwin(key)) return ToString(*twin);
    }
    return ToString(key);
}
