#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "session/STRUCT_level.h"

// The level table, read on creation from the text resource at `assetsUrl`.
class LevelRepository : public engine::Component {
  public:
    static inline LevelRepository* ins = nullptr;

    std::string assetsUrl = "Jsons/REPO_levels";
    std::vector<STRUCT_level> levels;

    // Rows 1..n as in the table, levels past it derived from the last row; below 1 the first row.
    STRUCT_level GetLevelByIndex(int levelIndex) const;
    int GetDiamondLevelByIndex(int levelIndex) const;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void LoadLevels();
};
