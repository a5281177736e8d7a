/*
 * Turns the saved highest level into the state of every map point and passes their taps on to the
 * popups. MapSetInfo, run at Start, hands each LevelPoint its settings and progress; the points
 * call back to show the hand, open a level or show a notice.
 */
#include "minigames/rescue/Map.h"

#include <string>

#include "engine/ui/RectTransform.h"
#include "minigames/rescue/LevelPoint.h"
#include "minigames/rescue/MiniSave.h"
#include "minigames/rescue/PopUps.h"
#include "services/FirebaseAnalytics.h"

// 46 won gives 47, while 47 and 48 both give 48, the last level. A negative input gives -1, which
// is below every level number and so shows all points as locked.
int Map::HighestAvailableFor(int highestLevel) {
    if (highestLevel < 0) return -1;
    return highestLevel >= MiniConfig::kLevelCount - 1 ? MiniConfig::kLevelCount : highestLevel + 1;
}

int Map::GetHighestAvailable() {
    const int highest = HighestAvailableFor(MiniMergeGame::Scripts::MiniSave::HighestLevel());
    FirebaseAnalytics::LogEvent("Mini_Game_Highest_Lv_" + std::to_string(highest));
    return highest;
}

void Map::Awake() {
    if (!popUps) popUps = engine::GameObject::FindObjectOfType<PopUps>(true);
}

void Map::Start() {
    MapSetInfo();
}

void Map::MapSetInfo() {
    // Hidden before the loop, since a point's SetInfo may show the hand again.
    if (mapHand) mapHand->SetActive(false);
    const int done = MiniMergeGame::Scripts::MiniSave::HighestLevel();
    for (size_t j = 0; j < levelPoints.size(); ++j) {
        // A gap in the list is skipped but still counts, so later points keep their level numbers.
        if (!levelPoints[j]) continue;
        // A point beyond the end of `miniConfigs` plays the Gentle settings.
        const MiniConfig config = j < miniConfigs.size() ? miniConfigs[j] : MiniConfig::Gentle();
        levelPoints[j]->SetInfo(*this, config, static_cast<int>(j) + 1, done, GetHighestAvailable());
    }
}

void Map::ShowHandOnMapLevel(int pointIndex) {
    if (!mapHand || pointIndex < 0 || pointIndex >= static_cast<int>(levelPoints.size())) return;
    const LevelPoint* point = levelPoints[static_cast<size_t>(pointIndex)].get();
    if (!point) return;
    auto* pointRect = point->gameObject().GetComponent<engine::RectTransform>();
    auto* handRect = mapHand->GetComponent<engine::RectTransform>();
    mapHand->SetActive(true);
    mapHand->SetAsLastSibling();
    // Both anchored positions are used as they are, so the offset is exact when point and hand
    // share parent and anchors: a point at (100, 300) puts the hand at (110, 220).
    if (pointRect && handRect) handRect->SetAnchoredPosition(pointRect->anchoredPosition() + kHandOffset);
}

void Map::SelectLevel(const MiniConfig& config) {
    if (popUps) popUps->ShowStartGame(config);
}

void Map::ShowMapNotification(const std::string& text) {
    if (popUps) popUps->ShowNotification(text);
}

nlohmann::json Map::DumpState() const {
    nlohmann::json points = nlohmann::json::array();
    // An unset point is written as null, which keeps index j meaning level j + 1.
    for (const auto& point : levelPoints)
        points.push_back(point ? nlohmann::json(point->Status()) : nlohmann::json(nullptr));
    return {{"points", points}, {"handShown", mapHand && mapHand->activeSelf()}};
}
