#pragma once

#include <optional>
#include <vector>

#include "session/STRUCT_level.h"

// The row of a level past the end of the level table: the last row's slots and signs, no
// diamonds, and the last row's coins and experience times (levelIndex - rowCount + 1), so the
// first level past a table of n rows needs twice row n's experience, the next three times.
STRUCT_level DeriveLevelPastTable(const STRUCT_level& lastRow, int rowCount, int levelIndex);

// The row of level `levelIndex` (1-based): a copy of the table's row, or the derived row past its
// end. Nothing for an empty table or a level below 1.
std::optional<STRUCT_level> LevelByIndex(const std::vector<STRUCT_level>& levels, int levelIndex);
