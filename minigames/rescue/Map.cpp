#include "minigames/rescue/Map.h"

#include <string>

#include "minigames/rescue/MiniSave.h"
#include "services/FirebaseAnalytics.h"

int Map::HighestAvailableFor(int highestLevel) {
    if (highestLevel < 0) return -1;
    return highestLevel >= MiniConfig::kLevelCount - 1 ? MiniConfig::kLevelCount : highestLevel + 1;
}

int Map::GetHighestAvailable() {
    const int highest = HighestAvailableFor(MiniMergeGame::Scripts::MiniSave::HighestLevel());
    FirebaseAnalytics::LogEvent("Mini_Game_Highest_Lv_" + std::to_string(highest));
    return highest;
}

void Map::MapSetInfo() {
    if (mapHand) mapHand->SetActive(false);
}
