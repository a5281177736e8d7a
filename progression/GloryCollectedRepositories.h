#pragma once

#include <optional>
#include <string>

#include "progression/STRUCT_quest.h"

// The glory medals by rank position.
class GloryCollectedRepositories {
  public:
    static std::string GetGloryImageByIndex(int index) { return "GloryMedal_" + std::to_string(index); }
    // The medal of a glory threshold: its position on the ladder (top 1 is the first medal).
    static std::string GetGloryImage(int threshold) {
        const std::optional<int> position = GloryRanking::Position(threshold);
        return GetGloryImageByIndex(position && *position > 0 ? *position : 1);
    }
};
