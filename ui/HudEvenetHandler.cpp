#include "ui/HudEvenetHandler.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "foundations/TimeManager.h"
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
    if (LevelManager::ins) LevelManager::ins->SaveCurrentLevelIndexAndXp();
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
    if (LevelManager::ins) LevelManager::ins->SaveCurrentLevelIndexAndXp();
    openWindow = false;
    if (EventHandleManager::ins) EventHandleManager::ins->ActiveMouse();
    if (levelUpPage) levelUpPage->SetActive(false);
    if (UIPagePriorityManager::ins) UIPagePriorityManager::ins->SetDeactiveLevelUpState();
}

void HudEvenetHandler::OpenTimeWarningWindow() {
    timeWarningIsOpen = true;
    if (timeWarningWindow) timeWarningWindow->SetActive(true);
    if (EventHandleManager::ins) EventHandleManager::ins->InactiveMouse();
}

void HudEvenetHandler::OpenGoldMemberShipPopUp() {
    goldMemberShipPopUpIsOpen = true;
    openWindow = true;
}

void HudEvenetHandler::OpenCrossPage(int page) {
    openedCrossPage = page;
    openWindow = true;
}

void HudEvenetHandler::OpenShop() {
    openWindow = true;
    if (shopWindow) shopWindow->SetActive(true);
}

void HudEvenetHandler::LockUiGame() {
    if (lockBackground) lockBackground->SetActive(true);
}

void HudEvenetHandler::UnlockUiGame() {
    if (lockBackground) lockBackground->SetActive(false);
}

void HudEvenetHandler::OpenDailyRewardsWindow() {
    TimeManager::openedDaily = true;
    openWindow = true;
    if (dailyRewardsWindow) dailyRewardsWindow->SetActive(true);
}
