#include "minigames/rescue/PopUps.h"

#include <stdexcept>

#include "engine/ui/Text.h"
#include "minigames/rescue/MiniSave.h"
#include "minigames/rescue/Parking.h"
#include "ui/GameHudController.h"

namespace {

void Show(const engine::Ref<engine::GameObject>& window, bool on) {
    if (window) window->SetActive(on);
}

const char* RepairHint(MiniGameType type) {
    switch (type) {
        case MiniGameType::PlaneEmergency:
            return "Use the wrench to repair the airplane!";
        case MiniGameType::Parachute:
            return "Use the parachute to rescue the captain!";
        case MiniGameType::Drowning:
            return "Use the tube to rescue the captain!";
        case MiniGameType::Rescue:
            return "Use the scissor to rescue the captain!";
    }
    return nullptr;
}

}  // namespace

void PopUps::Start() {
    const bool withMap = Parking::Instance && Parking::Instance->useMapForStart;
    Show(maskTop, !withMap);
    Show(map, withMap);
    for (const auto* window : {&gameOverWindow, &winWindow, &repairWindow}) Show(*window, false);
}

int PopUps::WinReward(const MiniConfig& config) {
    return MiniMergeGame::Scripts::MiniSave::PackOwned() ? config.winGemReward * 5 : config.winGemReward;
}

void PopUps::SetTop(MiniGameType type, MiniGameWeatherType weather) {
    const int w = static_cast<int>(weather);
    if (w < 0 || w > 3) throw std::out_of_range("miniGameWeatherType");
    if (const char* hint = RepairHint(type); hint && repairText) repairText->text = hint;
}

void PopUps::ToggleGameOver(bool active) {
    Show(gameOverWindow, active);
}

void PopUps::ToggleWin(bool active, bool canClaim) {
    if (active && gemRewardText && Parking::Instance)
        gemRewardText->text =
            canClaim ? std::to_string(WinReward(Parking::Instance->config)) + " Gems" : "Already claimed";
    Show(winWindow, active);
}

void PopUps::ToggleRepair(bool active) {
    Show(repairWindow, active);
}

void PopUps::ToggleLeave(bool active) {
    Show(leaveWindow, active);
}

void PopUps::ToggleMap(bool active) {
    Show(map, active);
}

void PopUps::ShowNotification(const std::string& text) {
    if (GameHudController::ins) GameHudController::ins->ShowMsg(text);
}
