/*
 * Loads a table of coin gifts once at creation and hands out one row per car level. The text comes
 * from the downloaded content bundle in an event race, or from the shipped resources otherwise and
 * as a fallback. It is then parsed strictly, and a failure there passes the same text to a more
 * basic reader.
 */
#include "session/SpeedRewardRepository.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>

#include "backend/AssetBundleNewLoader.h"
#include "engine/core/BoundedJson.h"
#include "engine/core/Debug.h"
#include "engine/core/Resources.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "foundations/DevelopmentManager.h"
#include "foundations/JsonHelper.h"
#include "foundations/LogManager.h"
#include "session/GameManager.h"

namespace {
engine::StaticReset reset([] { SpeedRewardRepository::ins = nullptr; });

// The EventGameTest switch makes an event race read the shipped table instead of the bundle.
bool FromBundle() {
    const bool eventTest = DevelopmentManager::ins && DevelopmentManager::ins->EventGameTest;
    return !GameManager::IsMainRace() && !eventTest;
}

std::string Lower(std::string text) {
    // The character goes through unsigned char because std::tolower is undefined for negative
    // values other than EOF.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string TableText(const std::string& path) {
    if (FromBundle()) {
        const auto found = AssetBundleNewLoader::Repositories.find(Lower(path));
        if (found != AssetBundleNewLoader::Repositories.end()) return found->second;
        engine::Debug::LogWarning("The content bundle has no " + path + "; using the shipped table");
    }
    std::optional<std::string> text = engine::Resources::LoadText(path);
    if (!text) {
        engine::Debug::LogError("Missing table " + path);
        // An empty array lets the caller go on with no rows, so lookups give zeros.
        return "[]";
    }
    return *text;
}

std::vector<STRUCT_speedReward> MapRows(const std::string& text) {
    std::optional<nlohmann::json> table =
        engine::BoundedJson::Parse(text, "The speed reward table", engine::BoundedJson::kTable);
    if (!table || !table->is_array()) throw std::runtime_error("the table is not a JSON array");
    std::vector<STRUCT_speedReward> rows;
    for (const nlohmann::json& item : *table) {
        std::string error;
        // One bad row fails the whole table, which keeps a row from shifting to another level's
        // position.
        if (!STRUCT_speedReward::FromJson(item, rows.emplace_back(), error)) throw std::runtime_error(error);
    }
    return rows;
}
}  // namespace

void SpeedRewardRepository::Awake() {
    if (!engine::ClaimFirstInstance(ins, this)) return;
    LoadGifts();
}

void SpeedRewardRepository::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void SpeedRewardRepository::LoadGifts() {
    if (giftAssetsUrl.empty()) return;
    const std::string text = TableText(giftAssetsUrl);
    try {
        // The assignment happens after MapRows has returned, so an exception leaves no half-read
        // table in gift.
        gift = MapRows(text);
        return;
    } catch (const std::exception& error) {
        LogManager::Warning("Table " + giftAssetsUrl + " read with the array helper: " + error.what());
    }
    gift = JsonHelper::getJsonArray<STRUCT_speedReward>(text);
    if (gift.empty()) engine::Debug::LogError("Table " + giftAssetsUrl + " has no readable rows");
}

STRUCT_speedReward SpeedRewardRepository::GetGiftByCarIndex(int carIndex) const {
    // Levels count from 1, so level 1 reads gift[0] and level 0 is refused before the subtraction
    // could wrap.
    if (carIndex < 1 || carIndex > static_cast<int>(gift.size())) return {};
    return gift[static_cast<size_t>(carIndex - 1)];
}
