/*
 * Loads a gold ladder's rungs and tracks which are owned. ReadTable must run before LoadOwned,
 * which limits the saved position to the number of rungs and marks the rungs up to it. Progress is
 * saved as one number, the last owned position, with -1 for none, under a key that RaceKey derives
 * from key_.
 */
#include "store/OtherShopLadder.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>

#include "backend/AssetBundleNewLoader.h"
#include "engine/core/BoundedJson.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "foundations/DevelopmentManager.h"
#include "foundations/ENUM_eventPrefsKeys.h"
#include "foundations/JsonHelper.h"
#include "foundations/LogManager.h"
#include "foundations/UplayerPrefs.h"
#include "playfield/CarRepository.h"

namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// An event race (the vehicle repository beside the ladder says which) reads the downloaded bundle;
// a table the bundle lacks comes from the shipped resources.
std::string TableText(const engine::GameObject& object, const std::string& path) {
    const CarRepository* cars = object.GetComponent<CarRepository>();
    const bool eventTest = DevelopmentManager::ins && DevelopmentManager::ins->EventGameTest;
    // The shipped table is used directly when there is no repository beside the ladder, in the
    // central race, or while EventGameTest is on.
    if (cars && cars->gameType != ENUM_raceType::central && !eventTest) {
        // The path is lowered for the lookup, so only lower-case keys in Repositories can match.
        const auto found = AssetBundleNewLoader::Repositories.find(Lower(path));
        if (found != AssetBundleNewLoader::Repositories.end()) return found->second;
        engine::Debug::LogWarning("The content bundle has no " + path + "; using the shipped table");
    }
    std::optional<std::string> text = engine::Resources::LoadText(path);
    if (!text) {
        engine::Debug::LogError("Missing table " + path);
        // An empty array parses as a table of no rows, so ReadTable ends normally with an empty
        // ladder instead of going to the array helper.
        return "[]";
    }
    return *text;
}

std::vector<STRUCT_shopItemProps> MapRows(const std::string& text) {
    std::optional<nlohmann::json> table =
        engine::BoundedJson::Parse(text, "The gold ladder table", engine::BoundedJson::kTable);
    if (!table || !table->is_array()) throw std::runtime_error("the table is not a JSON array");
    std::vector<STRUCT_shopItemProps> rows;
    for (const nlohmann::json& item : *table) {
        std::string error;
        // The row is added first and filled in place. One bad row throws and discards them all, so
        // the caller gets the whole table or none of it.
        if (!STRUCT_shopItemProps::FromJson(item, rows.emplace_back(), error))
            throw std::runtime_error(error);
    }
    return rows;
}

}  // namespace

bool OtherShopLadderBase::IsOwned(int position) const {
    return position >= 0 && position < RungCount() && items[static_cast<size_t>(position)].isOwned;
}

void OtherShopLadderBase::ReadTable(const std::string& resourcePath) {
    const std::string text = TableText(gameObject(), resourcePath);
    try {
        // Assigned only after every row was mapped. A throw leads to the array helper below, which
        // reads the same text again.
        items = MapRows(text);
        return;
    } catch (const std::exception& error) {
        LogManager::Warning("Table " + resourcePath + " read with the array helper: " + error.what());
    }
    items = JsonHelper::getJsonArray<STRUCT_shopItemProps>(text);
    if (items.empty()) engine::Debug::LogError("Table " + resourcePath + " has no readable rows");
}

void OtherShopLadderBase::LoadOwned() {
    const std::string key = RaceKey(key_);
    int stored = UplayerPrefs::GetInt(key, -1);
    const int last = RungCount() - 1;
    // The valid range is -1 to the last rung. With 10 rungs, a stored 12 becomes 9 and -5 becomes
    // -1; with no rungs the only value left is -1. The stored number itself is not rewritten until
    // SaveOwned.
    if (stored > last || stored < -1) {
        engine::Debug::LogWarning(key + " holds " + std::to_string(stored) + ", outside the " +
                                  std::to_string(RungCount()) + " rungs; kept within them");
        stored = std::clamp(stored, -1, last);
    }
    lastOwned_ = stored;
    for (int i = 0; i < RungCount(); ++i) {
        STRUCT_shopItemProps& rung = items[static_cast<size_t>(i)];
        rung.index = i;
        // Ownership is only ever added here: a rung the table itself marks as owned stays so, even
        // beyond lastOwned_.
        if (i <= lastOwned_) rung.isOwned = true;
    }
}

void OtherShopLadderBase::SaveOwned() const {
    const std::string key = RaceKey(key_);
    UplayerPrefs::SetInt(key, lastOwned_);
}

STRUCT_shopItemProps OtherShopLadderBase::RungOrEmpty(int position) const {
    // A position outside the ladder gives a default rung, so callers may ask for the one after the
    // last without a range check.
    if (position < 0 || position >= RungCount()) return {};
    return items[static_cast<size_t>(position)];
}

nlohmann::json OtherShopLadderBase::DumpState() const {
    nlohmann::json owned = nlohmann::json::array();
    for (const STRUCT_shopItemProps& rung : items) owned.push_back(rung.isOwned);
    return {{"lastIsOwnedIndex", lastOwned_}, {"rungs", RungCount()}, {"isOwned", owned}};
}
