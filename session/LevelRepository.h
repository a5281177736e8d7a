#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "session/STRUCT_level.h"

// The level table. Loaded on creation from the text resource at `assetsUrl`; rows are renumbered
// 1, 2, ... in table order whatever the data says.
class LevelRepository : public engine::Component {
  public:
    static inline LevelRepository* ins = nullptr;

    std::string assetsUrl = "Jsons/REPO_levels";
    // Empty while the table is unset (missing or unreadable); every lookup then throws.
    std::vector<STRUCT_level> levels;

    // A copy of row levelIndex, or the row derived from the last one past the table's end.
    // Throws for a level below 1 or an unset table.
    STRUCT_level GetLevelByIndex(int levelIndex) const;
    // 0 past the table's end.
    int GetDiamondLevelByIndex(int levelIndex) const;

    void LoadLevels();

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    std::string LoadTableText() const;
};
