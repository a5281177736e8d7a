#include "ui/HudEvenetHandler.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "foundations/TimeManager.h"
#include "playfield/ParkingLotManager.h"
#include "session/DiamondManager.h"
#include "session/LevelManager.h"
#include "session/UIPagePriorityManager.h"
#include "ui/EventHandleManager.h"
#include "ui/LevelUpHudController.h"
#include "ui/UnlockedCarHudController.h"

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

void HudEvenetHandler::OpenUnlockCarPage(int firstCarIndex) {
    CurUnlockedPageIsOpen = true;
    openWindow = true;
    if (EventHandleManager::ins) EventHandleManager::ins->InactiveMouse();
    if (!unlockedCarPage) return;
    unlockedCarPage->SetActive(true);
    if (auto* page = unlockedCarPage->GetComponentInChildren<UnlockedCarHudController>(true))
        page->SetUnlocedCarPage(firstCarIndex);
}

void HudEvenetHandler::CloseUnlockCarPage() {
    CurUnlockedPageIsOpen = false;
    SavePageProgress();
    if (unlockedCarPage) unlockedCarPage->SetActive(false);
    if (UIPagePriorityManager::ins) UIPagePriorityManager::ins->SetDeactiveUnlockedPageState();
    openWindow = false;
    if (EventHandleManager::ins) EventHandleManager::ins->ActiveMouse();
}

void HudEvenetHandler::OpenLevelUpPage(int level) {
    levelUpPageIsOpen = true;
    openWindow = true;
    if (EventHandleManager::ins) EventHandleManager::ins->InactiveMouse();
    if (!levelUpPage) return;
    levelUpPage->SetActive(true);
    if (auto* page = levelUpPage->GetComponentInChildren<LevelUpHudController>(true))
        page->SetLevelUpPage(level);
}

void HudEvenetHandler::CloseLevelUpPage() {
    levelUpPageIsOpen = false;
    SavePageProgress();
    openWindow = false;
    if (EventHandleManager::ins) EventHandleManager::ins->ActiveMouse();
    // Paid from here: the page's own routines end when it is switched off.
    if (levelUpPage)
        if (auto* page = levelUpPage->GetComponentInChildren<LevelUpHudController>(true))
            StartCoroutine(page->GetReward());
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

void HudEvenetHandler::SavePageProgress() {
    if (DiamondManager::ins) DiamondManager::ins->SaveDiamondQuantity();
    if (LevelManager::ins) LevelManager::ins->SaveCurrentLevelIndexAndXp();
    if (ParkingLotManager::ins) ParkingLotManager::ins->SaveDraggableAndUndraggableCarsInTheParking();
}

engine::Routine HudEvenetHandler::ShowExtraPlaneButton() {
    if (BuyExtraPlaneButton) BuyExtraPlaneButton->SetActive(false);
    co_await engine::WaitForSeconds(kExtraPlaneButtonDelaySeconds);
    if (BuyExtraPlaneButton) BuyExtraPlaneButton->SetActive(true);
}

void HudEvenetHandler::HideExtraPlaneButton() {
    if (BuyExtraPlaneButton) BuyExtraPlaneButton->SetActive(false);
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
