#include "session/UIPagePriorityManager.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "playfield/ParkingLotManager.h"
#include "ui/HudEvenetHandler.h"
#include "ui/LevelUpSoundFxController.h"

namespace {
engine::StaticReset reset([] { UIPagePriorityManager::ins = nullptr; });

constexpr double kPageCheckSeconds = 0.01;
}  // namespace

void UIPagePriorityManager::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void UIPagePriorityManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void UIPagePriorityManager::ShowLevelUpPage(int level) {
    pendingLevels_.push_back(level);
    StartCoroutine(LevelUpPageCheck(level));
    if (ParkingLotManager::ins) ParkingLotManager::ins->DeleteSlotBoarders();
}

void UIPagePriorityManager::ShowUnlockedPage(int carIndex) {
    isUnlockedCar = true;
    if (HudEvenetHandler::ins) HudEvenetHandler::ins->OpenUnlockCarPage(carIndex);
    if (ParkingLotManager::ins) ParkingLotManager::ins->DeleteSlotBoarders();
}

engine::Routine UIPagePriorityManager::LevelUpPageCheck(int level) {
    co_await engine::WaitForSeconds(kPageCheckSeconds);
    if (!MayOpenLevelUpPage(level)) {
        StartCoroutine(LevelUpPageCheck(level));
        co_return;
    }
    pendingLevels_.pop_front();
    isLevelUp = true;
    if (HudEvenetHandler::ins) HudEvenetHandler::ins->OpenLevelUpPage(level);
    if (LevelUpSoundFxController::ins) LevelUpSoundFxController::ins->playSoundFx();
}

bool UIPagePriorityManager::MayOpenLevelUpPage(int level) const {
    if (pendingLevels_.empty() || pendingLevels_.front() != level) return false;
    if (isLevelUp) return false;
    const HudEvenetHandler* hud = HudEvenetHandler::ins;
    return !hud || (!hud->CurUnlockedPageIsOpen && !hud->levelUpPageIsOpen);
}

nlohmann::json UIPagePriorityManager::DumpState() const {
    return {{"isLevelUp", isLevelUp}, {"isUnlockedCar", isUnlockedCar}, {"pendingLevels", pendingLevels_}};
}
