/*
 * Finds a level's row by number and, past the table's end, builds one by scaling the last row.
 */
#include "session/LevelPastTable.h"

STRUCT_level DeriveLevelPastTable(const STRUCT_level& lastRow, int rowCount, int levelIndex) {
    // In double: a level index near the int limit must not overflow the factor.
    const double factor = static_cast<double>(levelIndex) - rowCount + 1;
    STRUCT_level row = lastRow;
    row.index = levelIndex;
    row.reward_diamond = 0;
    row.reward_coin = lastRow.reward_coin * factor;
    row.xpNeededToNewLevel = lastRow.xpNeededToNewLevel * factor;
    return row;
}

std::optional<STRUCT_level> LevelByIndex(const std::vector<STRUCT_level>& levels, int levelIndex) {
    if (levels.empty() || levelIndex < 1) return std::nullopt;
    const auto rowCount = static_cast<int>(levels.size());
    // With 10 rows, level 10 is levels[9], while level 12 is derived with factor 12 - 10 + 1 = 3.
    if (levelIndex <= rowCount) return levels[levelIndex - 1];
    return DeriveLevelPastTable(levels.back(), rowCount, levelIndex);
}
