#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "foundations/ENUM_prefsKeys.h"
#include "foundations/TypeAttribute.h"

// The values the event race keeps apart from the main game; a twin is named as its main key plus "_e".
enum class ENUM_eventPrefsKeys : int {
    currentLevelIndex_e,
    lastXpBar_e,
    coinQuantity_e,
    totalCoinQuantity_e,
    totalCoinQuantitynew_e,
    DiamondQuantity_e,
    GoldQuantity_e,
    UndraggableCarsInParkingLotIndex_e,
    CarsInTheParkingLot_e,
    carBeingBaughtQuantity_e,
    TimeInSecondWhenQuitting_e,
    LatestCoinEstimation_e,
    SpeedBoosterRemainingTime_e,
    EarningBoosterRemainingTime_e,
    AllCarsOffRate_e,
    AllCarsSpeedRate_e,
    EarningIncrease_e,
    OfflineEarningIncrease_e,
    carDiscountLastIndex_e,
    BonusBoxInQueue_e,
    RandomBoxInQueue_e,
    LastFreeCar_e,
    carCount_e,
    LastShowFreeUpgrade_e,
    FreeUpgradeEarnedTime_e,
    RewardItemState_e,
    LastShowRewardTime_e,
    EventLeaderboardRank,
    LastChargeChance_e,
    CurrentTutorialState_e,
    CurrentEventId,
    LastEventId,
    SpeedBoosterSaveTime_e,
};

inline constexpr int kEventPrefsKeysCount = 33;
static_assert(static_cast<int>(ENUM_eventPrefsKeys::SpeedBoosterSaveTime_e) + 1 == kEventPrefsKeysCount);

struct EventPrefsKeyEntry {
    std::string_view name;
    TypeAttribute typeAttribute;
    // The main member this one stands for during an event race; none for the event-only members.
    std::optional<ENUM_prefsKeys> mainTwin;
};

const EventPrefsKeyEntry* FindEventPrefsKeyEntry(ENUM_eventPrefsKeys key);
std::string ToString(ENUM_eventPrefsKeys key);
std::optional<TypeAttribute> GetTypeAttribute(ENUM_eventPrefsKeys key);
std::optional<ENUM_eventPrefsKeys> TryParseEventPrefsKey(std::string_view name);

std::optional<ENUM_prefsKeys> MainTwin(ENUM_eventPrefsKeys key);
std::optional<ENUM_eventPrefsKeys> EventTwin(ENUM_prefsKeys key);
// The key text of a value kept apart for the event race: the event twin's name while
// GameManager::enumRaceType is not central, the main member's name otherwise (and for
// members that have no twin).
std::string RaceKey(ENUM_prefsKeys key);
