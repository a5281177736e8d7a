#include "ui/HudEvenetHandler.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "playfield/ParkingLotManager.h"
#include "session/DiamondManager.h"
#include "session/LevelManager.h"
#include "session/UIPagePriorityManager.h"
#include "ui/EventHandleManager.h"

namespace {
engine::StaticReset reset([] { HudEvenetHandler::ins = nullptr; });
}  // namespace

void HudEvenetHandler::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void HudEvenetHandler::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

engine::Routine HudEvenetHandler::OpenLoginWarning() {
    co_return;
}

void HudEvenetHandler::OpenDiamondShop(bool byOther) {
    openWindow = true;
    byOtherPage = byOther;
    if (DiamondShopWindow) DiamondShopWindow->SetActive(true);
}

void HudEvenetHandler::OpenUnlockCarPage(int /*firstCarIndex*/) {
    CurUnlockedPageIsOpen = true;
    openWindow = true;
    if (EventHandleManager::ins) EventHandleManager::ins->InactiveMouse();
    if (unlockedCarPage) unlockedCarPage->SetActive(true);
}

void HudEvenetHandler::CloseUnlockCarPage() {
    CurUnlockedPageIsOpen = false;
    SavePageProgress();
    if (unlockedCarPage) unlockedCarPage->SetActive(false);
    if (UIPagePriorityManager::ins) UIPagePriorityManager::ins->SetDeactiveUnlockedPageState();
    openWindow = false;
    if (EventHandleManager::ins) EventHandleManager::ins->ActiveMouse();
}

void HudEvenetHandler::OpenLevelUpPage(int /*level*/) {
    levelUpPageIsOpen = true;
    openWindow = true;
    if (EventHandleManager::ins) EventHandleManager::ins->InactiveMouse();
    if (levelUpPage) levelUpPage->SetActive(true);
}

void HudEvenetHandler::CloseLevelUpPage() {
    levelUpPageIsOpen = false;
    SavePageProgress();
    openWindow = false;
    if (EventHandleManager::ins) EventHandleManager::ins->ActiveMouse();
    if (levelUpPage) levelUpPage->SetActive(false);
    if (UIPagePriorityManager::ins) UIPagePriorityManager::ins->SetDeactiveLevelUpState();
}

void HudEvenetHandler::SavePageProgress() {
    if (DiamondManager::ins) DiamondManager::ins->SaveDiamondQuantity();
    if (LevelManager::ins) LevelManager::ins->SaveCurrentLevelIndexAndXp();
    if (ParkingLotManager::ins) ParkingLotManager::ins->SaveDraggableAndUndraggableCarsInTheParking();
}
