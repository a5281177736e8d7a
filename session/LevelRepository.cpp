#include "session/LevelRepository.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Resources.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "foundations/JsonHelper.h"
#include "session/LevelPastTable.h"

namespace {
engine::StaticReset reset([] { LevelRepository::ins = nullptr; });
}  // namespace

void LevelRepository::Awake() {
    if (!engine::ClaimFirstInstance(ins, this)) return;
    if (levels.empty()) LoadLevels();
}

void LevelRepository::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void LevelRepository::LoadLevels() {
    std::optional<std::string> text = engine::Resources::LoadText(assetsUrl);
    if (!text) {
        engine::Debug::LogError("Level table " + assetsUrl + " is missing");
        return;
    }
    levels = JsonHelper::getJsonArray<STRUCT_level>(*text);
    for (size_t i = 0; i < levels.size(); ++i) levels[i].index = static_cast<int>(i) + 1;
}

STRUCT_level LevelRepository::GetLevelByIndex(int levelIndex) const {
    if (levels.empty()) return {};
    return *LevelByIndex(levels, std::max(levelIndex, 1));
}

int LevelRepository::GetDiamondLevelByIndex(int levelIndex) const {
    if (levelIndex < 1 || levelIndex > static_cast<int>(levels.size())) return 0;
    return levels[levelIndex - 1].reward_diamond;
}
