/*
 * Loads the level rows once, on the first instance's Awake, and answers lookups from them.
 * LoadTableText picks the source, LoadLevels parses it and Awake then renumbers the rows. Lookups
 * go through LevelByIndex, which also covers levels past the last row.
 */
#include "session/LevelRepository.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "backend/AssetBundleNewLoader.h"
#include "engine/core/Debug.h"
#include "engine/core/Resources.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "foundations/DevelopmentManager.h"
#include "foundations/JsonHelper.h"
#include "foundations/LogManager.h"
#include "session/GameManager.h"
#include "session/LevelPastTable.h"

namespace {
engine::StaticReset reset([] { LevelRepository::ins = nullptr; });
}  // namespace

void LevelRepository::Awake() {
    // A later instance stops here, without loading a table of its own.
    if (!engine::ClaimFirstInstance(ins, this)) return;
    // A scene builder (or a test) may hand the rows over itself.
    if (levels.empty()) LoadLevels();
    // Row i gets number i + 1, matching the position LevelByIndex reads, so a row's index agrees
    // with the level asked for.
    for (size_t i = 0; i < levels.size(); ++i) levels[i].index = static_cast<int>(i) + 1;
}

void LevelRepository::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

std::string LevelRepository::LoadTableText() const {
    const bool eventTest = DevelopmentManager::ins && DevelopmentManager::ins->EventGameTest;
    // The event test flag skips the bundle, so the shipped table is read even outside the main
    // race.
    if (!GameManager::IsMainRace() && !eventTest) {
        // The event race's table comes with its downloaded bundle, keyed by the path in lower case;
        // without it the shipped table stands in, as for the vehicle tables.
        std::string key = assetsUrl;
        // The character is taken as unsigned because tolower is undefined for negative values
        // other than EOF.
        std::ranges::transform(key, key.begin(), [](unsigned char c) { return std::tolower(c); });
        const auto found = AssetBundleNewLoader::Repositories.find(key);
        if (found != AssetBundleNewLoader::Repositories.end()) return found->second;
        engine::Debug::LogWarning("The content bundle has no " + assetsUrl + "; using the shipped table");
    }
    return engine::Resources::LoadText(assetsUrl).value_or("");
}

void LevelRepository::LoadLevels() {
    levels = JsonHelper::getJsonArray<STRUCT_level>(LoadTableText());
    if (levels.empty()) engine::Debug::LogError("The level table at " + assetsUrl + " is unreadable");
}

STRUCT_level LevelRepository::GetLevelByIndex(int levelIndex) const {
    auto row = LevelByIndex(levels, levelIndex);
    if (!row)
        throw std::out_of_range("CUSTOM ERROR! no level " + std::to_string(levelIndex) + " in a table of " +
                                std::to_string(levels.size()) + " rows");
    return *row;
}

int LevelRepository::GetDiamondLevelByIndex(int levelIndex) const {
    // Tested before the lookup, so a level past the end gives 0 without deriving a row. With an
    // empty table this covers level 1 and up; level 0 or below still throws.
    if (levelIndex > static_cast<int>(levels.size())) return 0;
    return GetLevelByIndex(levelIndex).reward_diamond;
}
