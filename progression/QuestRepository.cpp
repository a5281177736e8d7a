/*
 * Holds the achievement and daily quest tables, their statuses and the daily reset. Awake loads
 * the tables, each row's position becoming its id; LoadProgressAndStatus then lays the saved
 * statuses over them, so it must run after the tables are there. The Change methods alter statuses
 * in memory, and SaveProgressAndStatus writes them out. Statuses are saved by position alone, so
 * the order of rows in a table is part of the save format.
 */
#include "progression/QuestRepository.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>

#include "backend/AssetBundleNewLoader.h"
#include "engine/core/BoundedJson.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/Resources.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "engine/storage/Preferences.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/JsonHelper.h"
#include "foundations/LogManager.h"
#include "foundations/UplayerPrefs.h"
#include "playfield/CarCounter.h"
#include "playfield/CarRepository.h"
#include "progression/QuestGuiController.h"
#include "services/AdsCounter.h"
#include "session/GameManager.h"

namespace {

engine::StaticReset reset([] { QuestRepository::ins = nullptr; });

// The default asked for when a key has no value; a stored status list is a JSON array, so it can
// never equal this.
constexpr const char* kAbsent = "-1";

// The cast to unsigned char matters because tolower is undefined for negative values, which a
// plain char can hold.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The object-mapping read of a bare array, which throws on anything that is not a list of rows.
std::vector<STRUCT_quest> MapRows(const std::string& text) {
    std::optional<nlohmann::json> table =
        engine::BoundedJson::Parse(text, "A quest table", engine::BoundedJson::kTable);
    if (!table) throw std::runtime_error("the table is not readable JSON");
    if (!table->is_array()) throw std::runtime_error("the table is not a JSON array");
    std::vector<STRUCT_quest> rows;
    for (const nlohmann::json& item : *table) {
        std::string error;
        // One bad row gives up the whole table, so that LoadTable can try its other reader.
        if (!STRUCT_quest::FromJson(item, rows.emplace_back(), error)) throw std::runtime_error(error);
    }
    return rows;
}

// An absent key, a value that is not text and a row that is not an object all give an empty
// string, which callers treat as an unknown name.
std::string TextAt(const nlohmann::json& row, const char* key) {
    if (!row.is_object()) return {};
    const auto found = row.find(key);
    return found != row.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// The enumerated fields the file writes by member name, and the positions as ids.
void ApplyNamedFields(const std::string& text, std::vector<STRUCT_quest>& rows, bool achievementTable) {
    // The text is parsed again because the mapped rows do not keep the names. If it cannot be
    // read, each row is handled as if its names were missing.
    std::optional<nlohmann::json> tree =
        engine::BoundedJson::Parse(text, "A quest table", engine::BoundedJson::kTable);
    for (size_t i = 0; i < rows.size(); ++i) {
        STRUCT_quest& row = rows[i];
        // Replaces any id from the file, because GetQuestById and SetStatus use the id as an
        // index.
        row.Id = static_cast<int>(i);
        const nlohmann::json& item =
            tree && tree->is_array() && i < tree->size() ? (*tree)[i] : nlohmann::json();
        if (achievementTable) {
            // An unknown race name leaves the race type from the mapping, whereas an unknown
            // status below becomes done and so keeps the quest out of the window.
            const std::string race = TextAt(item, "raceType");
            if (race == "central") row.raceType = ENUM_raceType::central;
            if (race == "space") row.raceType = ENUM_raceType::space;
            if (race == "thunder") row.raceType = ENUM_raceType::thunder;
            const std::string status = TextAt(item, "Status");
            if (status == "notAvailable")
                row.Status = ENUM_questStatus::notAvailable;
            else if (status == "available")
                row.Status = ENUM_questStatus::available;
            else if (status == "completed")
                row.Status = ENUM_questStatus::completed;
            else
                row.Status = ENUM_questStatus::done;
        } else {
            // Every name other than watchedAds, a missing one included, reads as brantel.
            row.dailyMode = TextAt(item, "dailyMode") == "watchedAds" ? ENUM_dailyMode::watchedAds
                                                                      : ENUM_dailyMode::brantel;
        }
    }
}

// A stored status list: whole numbers naming statuses; anything else reads as nothing stored.
std::optional<std::vector<int>> ReadStatuses(const std::string& text) {
    std::optional<nlohmann::json> list =
        engine::BoundedJson::Parse(text, "Stored quest statuses", engine::BoundedJson::kSavedValue);
    if (!list || !list->is_array()) return std::nullopt;
    std::vector<int> statuses;
    for (const nlohmann::json& item : *list) {
        // A single bad entry refuses the whole list: [1,2,7] gives nothing, and the statuses from
        // the table stand.
        if (!item.is_number_integer()) return std::nullopt;
        // Read at full width before the range test, since a narrowed large number could wrap into
        // 0 to 3: 4294967297 would become 1.
        const long long value = item.get<long long>();
        if (value < 0 || value > 3) return std::nullopt;
        statuses.push_back(static_cast<int>(value));
    }
    return statuses;
}

void ApplyStatuses(const std::string& text, std::vector<STRUCT_quest>& rows) {
    if (text == kAbsent) return;
    const std::optional<std::vector<int>> statuses = ReadStatuses(text);
    if (!statuses) {
        engine::Debug::LogWarning("Stored quest statuses are not a list of statuses: " + text.substr(0, 60));
        return;
    }
    // Stops at the shorter of the two. With three saved statuses and five rows, the first three
    // are replaced and the last two keep the table's status.
    for (size_t i = 0; i < rows.size() && i < statuses->size(); ++i)
        rows[i].Status = static_cast<ENUM_questStatus>((*statuses)[i]);
}

// Writes the enum's numbers in row order, so renumbering ENUM_questStatus would change the meaning
// of existing saves.
std::string StatusList(const std::vector<STRUCT_quest>& rows) {
    nlohmann::json list = nlohmann::json::array();
    for (const STRUCT_quest& row : rows) list.push_back(static_cast<int>(row.Status));
    return list.dump();
}

}  // namespace

// Counts days from 1 January 2010, which is 0; 1 February 2010 is 31. It uses the device's local
// date, so the number changes at local midnight. tm_year counts from 1900 and tm_mon from 0, hence
// the two additions.
int QuestRepository::TodayNumber() {
    const std::tm local = engine::DeviceClock::LocalNow();
    const int64_t days = engine::DaysFromCivil(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                                               static_cast<unsigned>(local.tm_mday));
    return static_cast<int>(days - engine::DaysFromCivil(2010, 1, 1));
}

void QuestRepository::Awake() {
    // A second instance stops here and loads no tables.
    if (!engine::ClaimFirstInstance(ins, this)) return;
    LoadTables();
}

void QuestRepository::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

// ---------------------------------------------------------------- tables

void QuestRepository::LoadTables() {
    // Both lists are emptied first, so a failed load leaves no rows of an earlier one. If the
    // achievement table fails, the daily table is not tried and both stay empty.
    Quests.clear();
    DailyQuest.clear();
    if (!LoadTable(questAssetsUrl, true)) return;
    LoadTable(dailyQuestAssetsUrl, false);
}

std::string QuestRepository::TableText(const std::string& path, bool& found) const {
    // Set at once for the early return of a bundle table. It lets the caller tell a missing table
    // from one whose text is empty.
    found = true;
    const bool eventScene = CarRepository::ins && CarRepository::ins->gameType != ENUM_raceType::central;
    if (eventScene) {
        // The path is lowered because the lookup is by exact key and the bundle tables are kept
        // under lower-case paths.
        const auto entry = AssetBundleNewLoader::Repositories.find(Lower(path));
        if (entry != AssetBundleNewLoader::Repositories.end()) return entry->second;
        // Without the content bundle the shipped table stands in, as for the vehicle tables.
        engine::Debug::LogWarning("The content bundle has no " + path + "; using the shipped table");
    }
    std::optional<std::string> text = engine::Resources::LoadText(path);
    found = text.has_value();
    return text.value_or("");
}

// A table that is missing or that neither reader can read stops the loading with an error.
bool QuestRepository::LoadTable(const std::string& path, bool achievementTable) {
    bool found = false;
    const std::string text = TableText(path, found);
    if (!found) {
        engine::Debug::LogError("CUSTOM ERROR! Missing quest table " + path);
        return false;
    }
    std::vector<STRUCT_quest> rows;
    try {
        rows = MapRows(text);
    } catch (const std::exception& error) {
        LogManager::Warning("Quest table " + path + " read with the array helper: " + error.what());
        // The second reader gets the same text; its failure shows as an empty list, which the next
        // check catches.
        rows = JsonHelper::getJsonArray<STRUCT_quest>(text);
    }
    if (rows.empty()) {
        engine::Debug::LogError("CUSTOM ERROR! Quest table " + path + " has no readable rows");
        return false;
    }
    // The rows are finished before they are moved into the member, so a failed load never leaves a
    // half-read table there.
    ApplyNamedFields(text, rows, achievementTable);
    (achievementTable ? Quests : DailyQuest) = std::move(rows);
    return true;
}

// ---------------------------------------------------------------- statuses

STRUCT_quest QuestRepository::GetQuestById(int id) const {
    // Gives a copy, or a default row for an id outside the table; changing the result does not
    // change the table.
    if (id < 0 || id >= static_cast<int>(Quests.size())) return {};
    return Quests[static_cast<size_t>(id)];
}

void QuestRepository::SetCurrentGloryQuest(int gloryQuest) {
    // Only a number that GloryRanking knows is taken, so the cast always yields a named threshold;
    // others leave the current one.
    if (GloryRanking::Position(gloryQuest)) CurrentGloryQuest = static_cast<ENUM_gloryRanking>(gloryQuest);
}

namespace {
// An id outside the table is ignored, so the Change methods that use this need no check of their
// own.
void SetStatus(std::vector<STRUCT_quest>& rows, int id, ENUM_questStatus status) {
    if (id >= 0 && id < static_cast<int>(rows.size())) rows[static_cast<size_t>(id)].Status = status;
}
}  // namespace

void QuestRepository::ChangeQuestStatusToAvailable(int id) {
    SetStatus(Quests, id, ENUM_questStatus::available);
}

void QuestRepository::ChangeQuestStatusToComplateById(int id) {
    SetStatus(Quests, id, ENUM_questStatus::completed);
}

void QuestRepository::ChangeQuestStatusToDoneById(int id) {
    // Checked here as well because nextQuest is read before SetStatus is reached.
    if (id < 0 || id >= static_cast<int>(Quests.size())) return;
    // 0 means the chain ends here. In a table of 10 rows a next of 9 is opened and 10 is ignored.
    // With a window present, AddItemToQuest both sets the status and shows the item; without one
    // the status alone changes, and the next fill shows it.
    const int next = Quests[static_cast<size_t>(id)].nextQuest;
    // A next quest beyond the table names no quest.
    if (next > 0 && next < static_cast<int>(Quests.size()) && QuestGuiController::ins)
        QuestGuiController::ins->AddItemToQuest(next);
    else if (next > 0 && next < static_cast<int>(Quests.size()))
        ChangeQuestStatusToAvailable(next);
    SetStatus(Quests, id, ENUM_questStatus::done);
}

void QuestRepository::ChangeDailyQuestStatusToComplateById(int id) {
    SetStatus(DailyQuest, id, ENUM_questStatus::completed);
}

void QuestRepository::ChangeDailyQuestStatusToDoneById(int id) {
    SetStatus(DailyQuest, id, ENUM_questStatus::done);
}

void QuestRepository::ChangeDailyQuestStatusToAvailable() {
    for (STRUCT_quest& row : DailyQuest) row.Status = ENUM_questStatus::available;
}

// Opens only the first row, in table order, whose minimum equals the newest free car. Later rows
// with the same minimum keep their status, and the rest of a chain opens through
// ChangeQuestStatusToDoneById.
void QuestRepository::CheckUnlockedItem() {
    for (STRUCT_quest& row : Quests) {
        if (row.minimumRequiredCarIndex == CarRepository::lastFreeCar) {
            row.Status = ENUM_questStatus::available;
            return;
        }
    }
}

// The main game's keys, or in an event race plain keys of their own: the event tables are other
// rows, and their statuses must not overwrite the main game's.
std::string QuestRepository::StatusKey(const char* name) {
    return GameManager::IsMainRace() ? std::string(name) : std::string(name) + kEventSuffix;
}

void QuestRepository::SaveProgressAndStatus() const {
    // Lives to the end of the method, so it spans all four writes.
    engine::PrefsBatch together;
    UplayerPrefs::SetString(StatusKey("QuestsStatus"), StatusList(Quests));
    UplayerPrefs::SetString(StatusKey("DailyQuestStatus"), StatusList(DailyQuest));
    // The glory threshold and the day carry no event suffix, so the main game and the events share
    // them. LastDailyVisit is not written here; DailyReset does that.
    UplayerPrefs::SetString(ToString(ENUM_prefsKeys::CurrentGloryQuest),
                            std::to_string(static_cast<int>(CurrentGloryQuest)));
    UplayerPrefs::SetInt(ToString(ENUM_prefsKeys::LastDailyTime), lastDailyTime);
}

void QuestRepository::LoadProgressAndStatus() {
    // The saved statuses go in before the daily reset below; the other way round, yesterday's
    // statuses would overwrite the fresh ones.
    ApplyStatuses(UplayerPrefs::GetString(StatusKey("QuestsStatus"), kAbsent), Quests);
    ApplyStatuses(UplayerPrefs::GetString(StatusKey("DailyQuestStatus"), kAbsent), DailyQuest);
    const std::string glory = UplayerPrefs::GetString(ToString(ENUM_prefsKeys::CurrentGloryQuest), kAbsent);
    // Stands when nothing usable is stored, so a damaged value also falls back to 5000.
    CurrentGloryQuest = ENUM_gloryRanking::i_5000;
    if (glory != kAbsent) {
        const std::optional<nlohmann::json> value =
            engine::BoundedJson::Parse(glory, "The stored glory threshold", engine::BoundedJson::kSavedValue);
        if (value && value->is_number_integer() && GloryRanking::Position(value->get<int>()))
            CurrentGloryQuest = static_cast<ENUM_gloryRanking>(value->get<int>());
        else
            engine::Debug::LogWarning("The stored glory threshold names no threshold: " +
                                      glory.substr(0, 40));
    }
    lastDailyTime = UplayerPrefs::GetInt(ToString(ENUM_prefsKeys::LastDailyTime), -1);
    lastDailyVisit = UplayerPrefs::GetInt(ToString(ENUM_prefsKeys::LastDailyVisit), -1);
    const int today = TodayNumber();
    // A last visit on day 5000 and today 5001 resets; the same day does not, nor does a clock set
    // back, which makes the difference negative. -1 means no visit is stored.
    if (lastDailyVisit == -1 || today - lastDailyVisit > 0) DailyReset(lastDailyVisit == -1);
    // DailyReset stores today's number but leaves lastDailyVisit alone, so this still measures
    // from the previous visit.
    LogManager::Log("the away days is : " + std::to_string(today - lastDailyVisit));
    if (lastDailyTime == -1) lastDailyTime = today;
}

// The counters must be cleared together with the statuses, because daily items take their progress
// from them and yesterday's count could complete a fresh quest at once. The visit is stored right
// away, while the statuses and lastDailyTime stay in memory until SaveProgressAndStatus.
void QuestRepository::DailyReset(bool firstTime) {
    LogManager::Log(firstTime ? "Reset Daily Quest for first time" : "Reset Daily Quest");
    const int today = TodayNumber();
    UplayerPrefs::SetInt(ToString(ENUM_prefsKeys::LastDailyVisit), today);
    if (CarCounter::ins) CarCounter::ins->ResetBrantel();
    if (AdsCounter::ins) AdsCounter::ins->ResetWatchedAds();
    lastDailyTime = today;
    ChangeDailyQuestStatusToAvailable();
}

// Statuses are given by name in table order, so an entry's position is the quest's id.
// lastDailyVisit is the visit before this one when a reset has just run.
nlohmann::json QuestRepository::DumpState() const {
    nlohmann::json quests = nlohmann::json::array();
    for (const STRUCT_quest& row : Quests) quests.push_back(ToString(row.Status));
    nlohmann::json daily = nlohmann::json::array();
    for (const STRUCT_quest& row : DailyQuest) daily.push_back(ToString(row.Status));
    return {{"Quests", quests},
            {"DailyQuest", daily},
            {"CurrentGloryQuest", static_cast<int>(CurrentGloryQuest)},
            {"lastDailyTime", lastDailyTime},
            {"lastDailyVisit", lastDailyVisit}};
}
