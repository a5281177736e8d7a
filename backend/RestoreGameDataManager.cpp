/*
 * Runs the choice between restoring saved game data from the server and going on with the local
 * data, and reloads the managers once data is to be taken over. The restore button asks the server
 * whether data exists and opens the page; that page's buttons then load it, override it or just
 * close. isNotFirst mirrors a stored preference and gates uploads. LoadingPrefabDataToVar makes
 * the managers read their state again and then schedules a restart of the game.
 */
#include "backend/RestoreGameDataManager.h"

#include <exception>

#include "backend/ServerApi.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/LogManager.h"
#include "foundations/TimeManager.h"
#include "foundations/UplayerPrefs.h"
#include "playfield/BoxManager.h"
#include "playfield/CarCounter.h"
#include "playfield/CarRepository.h"
#include "playfield/ParkingLotManager.h"
#include "progression/QuestRepository.h"
#include "session/ChargeLuckyChanceManeger.h"
#include "session/CoinManager.h"
#include "session/DiamondManager.h"
#include "session/GameManager.h"
#include "session/GoldManager.h"
#include "session/LevelManager.h"
#include "session/SpeedBoosterManager.h"
#include "session/TycoonBoosterManager.h"
#include "store/CarDiscountRepository.h"
#include "store/RaceEarningIncreaseRepository.h"
#include "ui/GameHudController.h"
#include "ui/HudEvenetHandler.h"
#include "ui/TutorialManager.h"

namespace {
engine::StaticReset reset([] {
    RestoreGameDataManager::ins = nullptr;
    RestoreGameDataManager::isRestoredGame = false;
});

// Fetched again at each use and not kept, since the page may be gone by the time a reply arrives;
// callers test it for null.
HudEvenetHandler* Hub() {
    return HudEvenetHandler::ins;
}

// The page's buttons end quietly when a step fails; the rest of that button's steps are skipped.
template <class Steps>
void Guarded(const char* button, Steps steps) {
    try {
        // Only exceptions derived from std::exception are caught; anything else passes on to the
        // caller.
        steps();
    } catch (const std::exception& e) {
        LogManager::Log(std::string(button) + ": " + e.what());
    }
}

void HideTutorialPanel() {
    if (TutorialManager::ins) TutorialManager::ins->SetBottomPanelActive(false);
}
}  // namespace

void RestoreGameDataManager::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void RestoreGameDataManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void RestoreGameDataManager::RestoredDataFlag() {
    isNotFirst = true;
    UplayerPrefs::SetInt(ToString(ENUM_prefsKeys::RestoredData), 1);
}

// Only a stored 1 sets the flag; a missing preference reads as -1 and leaves it false.
void RestoreGameDataManager::LoadRestoredDataFlag() {
    isNotFirst = UplayerPrefs::GetInt(ToString(ENUM_prefsKeys::RestoredData), -1) == 1;
}

void RestoreGameDataManager::SaveGameData() {
    // Nothing is uploaded until the restored-data flag is set, which OverrideDataButton does, or
    // until it is loaded as set. The counter below therefore counts uploads started, not calls and
    // not finished uploads.
    if (!isNotFirst || !ServerApi::ins) return;
    ++uploadsStarted_;
    StartCoroutine(ServerApi::ins->UpdateGameInfoMiddle());
}

void RestoreGameDataManager::OnRestoreButtonClick() {
    if (Hub()) Hub()->OpenLoadingPage(false);
    // The event race keeps its own data: the restore is offered only in the main race.
    if (!GameManager::IsMainRace()) {
        if (Hub()) Hub()->CloseLoadingPage();
        return;
    }
    if (!ServerApi::ins) return;
    // The reply may arrive after this component is gone, so the callback holds a reference it can
    // test before it touches isOpen.
    engine::Ref<RestoreGameDataManager> self(this);
    StartCoroutine(ServerApi::ins->CheckExistData([self](bool exists) {
        if (Hub()) Hub()->CloseLoadingPage();
        if (exists) {
            if (Hub()) Hub()->OpenRestoreDataPage();
            if (self) self->isOpen = true;
        } else if (GameHudController::ins) {
            GameHudController::ins->ShowMsg("You Do not have saved data.");
        }
    }));
}

// LoadGameData only starts the download, so the flag is set and the page closed without waiting
// for the data to arrive.
void RestoreGameDataManager::RestoreDataButton() {
    Guarded("RestoreDataButton", [&] {
        if (Hub()) Hub()->OpenLoadingPage(false);
        LoadGameData();
        isRestoredGame = true;
        HideTutorialPanel();
        if (Hub()) Hub()->CloseRestoreDataPage();
    });
}

void RestoreGameDataManager::OnContinueButtonClick() {
    Guarded("OnContinueButtonClick", [&] {
        if (Hub()) Hub()->CloseRestoreDataPage();
    });
}

void RestoreGameDataManager::OverrideDataButton() {
    Guarded("OverrideDataButton", [&] {
        RestoredDataFlag();
        // Level 1 in the main race is the one case in which overriding also marks the game as
        // restored and hides the tutorial panel.
        if (LevelManager::ins && LevelManager::ins->currentLevel.index == 1 && GameManager::IsMainRace()) {
            isRestoredGame = true;
            HideTutorialPanel();
        }
        if (Hub()) Hub()->CloseRestoreDataPage();
    });
    // These steps stand outside Guarded, so they run even when a step above has thrown. The level
    // is loaded first because the tutorial check reads its index.
    if (LevelManager::ins) LevelManager::ins->LoadCurrentLevelIndexAndXp();
    if (TutorialManager::ins && LevelManager::ins)
        TutorialManager::ins->ShouldShowTutorial(LevelManager::ins->currentLevel.index);
}

// The coroutine is started on ServerApi and not on this component, unlike the upload in
// SaveGameData.
void RestoreGameDataManager::LoadGameData() {
    if (ServerApi::ins) ServerApi::ins->StartCoroutine(ServerApi::ins->GetGameInfo());
}

// Makes the live managers take over what is now stored, which matters after the stored data has
// been replaced beneath them. A manager that does not exist is skipped, so the call also works
// when only some are present.
void RestoreGameDataManager::LoadingPrefabDataToVar() {
    if (TycoonBoosterManager::ins) TycoonBoosterManager::ins->LoadCurrentLevelNum();
    if (CoinManager::ins) CoinManager::ins->LoadLatestAndTotalCoin();
    if (TimeManager::ins) TimeManager::ins->LoadTimeInSecondWhenQuittingAndLatestCoinEstimation(true);
    if (RaceEarningIncreaseRepository::ins)
        RaceEarningIncreaseRepository::ins->LoadLastIsOwnedearningIncreasement();
    if (CarDiscountRepository::ins) CarDiscountRepository::ins->LoadLastIsOwnedCarDiscount();
    if (SpeedBoosterManager::ins) SpeedBoosterManager::ins->LoadRemainingTime(false);
    if (BoxManager::ins) BoxManager::ins->LoadBoxQueue();
    if (CarRepository::ins) CarRepository::ins->LoadCarLatestCosts();
    if (GoldManager::ins) GoldManager::ins->LoadGold();
    if (DiamondManager::ins) DiamondManager::ins->LoadDiamondQuantity();
    if (LevelManager::ins) LevelManager::ins->LoadCurrentLevelIndexAndXp();
    if (ParkingLotManager::ins) ParkingLotManager::ins->LoadDraggableAndUndraggableCarsInTheParking();
    if (CarCounter::ins) CarCounter::ins->LoadCarCounter();
    if (QuestRepository::ins) QuestRepository::ins->LoadProgressAndStatus();
    if (ChargeLuckyChanceManeger::ins) ChargeLuckyChanceManeger::ins->LoadLastChargeChance();
    if (GameManager::ins) GameManager::ins->StartCoroutine(GameManager::ins->LateStart());
    // The restart is delayed, so this method returns to its caller before the game restarts.
    StartCoroutine(RestartSoon());
}

engine::Routine RestoreGameDataManager::RestartSoon() {
    co_await engine::WaitForSeconds(kRestartAfterReloadSeconds);
    // The instance is looked up after the wait, as it may have changed or gone in the meantime.
    if (GameManager::ins) GameManager::ins->RestartGame();
}

// Shows the flag in memory beside the stored preference, so a difference between the two can be
// seen; a preference never written shows as -1.
nlohmann::json RestoreGameDataManager::DumpState() const {
    return {{"isNotFirst", isNotFirst},
            {"isOpen", isOpen},
            {"isRestoredGame", isRestoredGame},
            {"RestoredData", UplayerPrefs::GetInt(ToString(ENUM_prefsKeys::RestoredData), -1)},
            {"uploadsStarted", uploadsStarted_}};
}
