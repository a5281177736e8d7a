#pragma once

#include <string>

// The glory medals by rank position.
class GloryCollectedRepositories {
  public:
    static std::string GetGloryImageByIndex(int index) { return "GloryMedal_" + std::to_string(index); }
};
