/*
 * Decides whether a buyer of one vehicle level is offered a higher one, and keeps the count and
 * time that limit such offers. Start loads the rule rows, and a delayed coroutine then derives
 * maxCanBuyPlaneLevel, which ShouldShowUpgrade matches rows against. A positive answer leaves the
 * bonus in addedLevel for GetAddedCarLevel but records nothing, so the caller has to report
 * through UpdateLastShowTime and IncreaseEarnedTime. Count and time are stored under separate keys
 * for the main race and the other races.
 */
#include "session/FreeUpgradeManager.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>

#include "engine/core/BoundedJson.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/Resources.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "foundations/CommonFunctions.h"
#include "foundations/ENUM_eventPrefsKeys.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/JsonHelper.h"
#include "foundations/LogManager.h"
#include "foundations/PrefsNumberText.h"
#include "foundations/TimeManager.h"
#include "foundations/UplayerPrefs.h"
#include "playfield/CarRepository.h"
#include "session/GameManager.h"

namespace {
engine::StaticReset reset([] { FreeUpgradeManager::ins = nullptr; });

// Seconds from the start of year 1 to the Unix epoch; DumpState subtracts it, so a stored
// 62135596860 prints as one minute past the start of 1970.
constexpr int64_t kYearOneToUnix = 62135596800;

std::string EarnedKey() {
    return GameManager::IsMainRace() ? ToString(ENUM_prefsKeys::FreeUpgradeEarnedTime)
                                     : ToString(ENUM_eventPrefsKeys::FreeUpgradeEarnedTime_e);
}

std::string LastShowKey() {
    return GameManager::IsMainRace() ? ToString(ENUM_prefsKeys::LastShowFreeUpgrade)
                                     : ToString(ENUM_eventPrefsKeys::LastShowFreeUpgrade_e);
}

std::vector<STRUCT_freeUpgradeModel> MapRows(const std::string& text) {
    std::optional<nlohmann::json> table =
        engine::BoundedJson::Parse(text, "The free upgrade table", engine::BoundedJson::kTable);
    if (!table || !table->is_array()) throw std::runtime_error("the table is not a JSON array");
    std::vector<STRUCT_freeUpgradeModel> rows;
    for (const nlohmann::json& item : *table) {
        std::string error;
        // The row is added before it is filled, but a failure throws away the whole local vector,
        // so no half-read row reaches the caller.
        if (!STRUCT_freeUpgradeModel::FromJson(item, rows.emplace_back(), error))
            throw std::runtime_error(error);
    }
    return rows;
}
}  // namespace

void FreeUpgradeManager::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void FreeUpgradeManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void FreeUpgradeManager::Start() {
    LoadTable();
    StartCoroutine(SetLastFreeCarLater());
}

engine::Routine FreeUpgradeManager::SetLastFreeCarLater() {
    co_await engine::WaitForSeconds(kLastFreeCarDelaySeconds);
    SetLastFreeCar();
}

void FreeUpgradeManager::LoadTable() {
    const std::optional<std::string> text = engine::Resources::LoadText(kTablePath);
    if (!text) {
        engine::Debug::LogError(std::string("Missing table ") + kTablePath +
                                "; no free upgrades are offered");
        freeUpgradeModels.clear();
        return;
    }
    try {
        // Assigned only after MapRows has read the complete table; when it throws, control falls
        // through to the array helper below.
        freeUpgradeModels = MapRows(*text);
        return;
    } catch (const std::exception& error) {
        LogManager::Warning(std::string("Table ") + kTablePath +
                            " read with the array helper: " + error.what());
    }
    freeUpgradeModels = JsonHelper::getJsonArray<STRUCT_freeUpgradeModel>(*text);
}

void FreeUpgradeManager::SetLastFreeCar() {
    maxCanBuyPlaneLevel = CarRepository::lastFreeCar - 4;
    // A lastFreeCar of 10 gives 6, while 3 gives -1 and is replaced by 1.
    if (maxCanBuyPlaneLevel < 0) maxCanBuyPlaneLevel = 1;
}

bool FreeUpgradeManager::ShouldShowUpgrade(int carLevel) {
    const int64_t now = TimeManager::CurrentUTCTimeSeconds();
    if (earnedTime >= maxEarnedUpgradeTime) {
        // The call that ends the rest only clears the count and still answers no; the next call is
        // the first that can offer again.
        if (now - lastShowFreeUpgradeTime >= kRestSeconds) earnedTime = 0;
        return false;
    }
    if (CarRepository::lastFreeCar < startLevel) return false;
    for (const STRUCT_freeUpgradeModel& row : freeUpgradeModels) {
        // With maxCanBuyPlaneLevel 6, a row with minus_level 2 applies to level 4. The first
        // matching row decides alone: when its chance fails, later rows are not tried.
        if (maxCanBuyPlaneLevel - row.minus_level != carLevel) continue;
        // Set before the chance and the pause are tested, so the value belongs to an offer only
        // when this call returns true.
        addedLevel = row.added_level;
        if (!CommonFunctions::IsInRate(row.rate)) return false;
        return now - lastShowFreeUpgradeTime >= freeUpgradeInterval;
    }
    return false;
}

void FreeUpgradeManager::UpdateLastShowTime() {
    lastShowFreeUpgradeTime = TimeManager::CurrentUTCTimeSeconds();
}

void FreeUpgradeManager::IncreaseEarnedTime() {
    freeUpgradeInterval = kLaterIntervalSeconds;
    ++earnedTime;
}

void FreeUpgradeManager::LoadFreeUpgradeData() {
    earnedTime = UplayerPrefs::GetInt(EarnedKey(), 0);
    const std::string text = UplayerPrefs::GetString(LastShowKey(), "-1");
    // With nothing stored, or with unreadable text, the pause starts counting at load, so the
    // first offer has to wait out a full interval.
    const std::optional<int64_t> stored = text == "-1" ? std::nullopt : PrefsNumberText::ParseInt64(text);
    if (text != "-1" && !stored)
        engine::Debug::LogWarning("Saved " + LastShowKey() + " is not a whole number; taking now");
    lastShowFreeUpgradeTime = stored.value_or(TimeManager::CurrentUTCTimeSeconds());
}

void FreeUpgradeManager::SaveFreeUpgradeData() const {
    UplayerPrefs::SetInt(EarnedKey(), earnedTime);
    UplayerPrefs::SetString(LastShowKey(), std::to_string(lastShowFreeUpgradeTime));
}

nlohmann::json FreeUpgradeManager::DumpState() const {
    const std::string last = lastShowFreeUpgradeTime > 0
                                 ? engine::ToIso8601(engine::FromUnixSeconds(
                                       static_cast<double>(lastShowFreeUpgradeTime - kYearOneToUnix)))
                                 : "";
    return {{"rows", freeUpgradeModels.size()},
            {"maxCanBuyPlaneLevel", maxCanBuyPlaneLevel},
            {"startLevel", startLevel},
            {"maxEarnedUpgradeTime", maxEarnedUpgradeTime},
            {"freeUpgradeInterval", freeUpgradeInterval},
            {"lastShowFreeUpgradeTime", last},
            {"earnedTime", earnedTime},
            {"addedLevel", addedLevel}};
}
