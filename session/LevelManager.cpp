#include "session/LevelManager.h"

#include <climits>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "engine/storage/Preferences.h"
#include "foundations/ENUM_eventPrefsKeys.h"
#include "foundations/PrefsNumberText.h"
#include "foundations/UplayerPrefs.h"
#include "minigames/quiz/GameEvents.h"
#include "playfield/ParkingLotManager.h"
#include "playfield/RacePathLimitationManager.h"
#include "progression/EventGameManager.h"
#include "services/CrossSellingManager.h"
#include "services/FirebaseAnalytics.h"
#include "session/GameManager.h"
#include "session/LevelRepository.h"
#include "session/UIPagePriorityManager.h"
#include "ui/EventHandleManager.h"
#include "ui/GameHudController.h"
#include "ui/HudEvenetHandler.h"
#include "ui/TutorialManager.h"
#include "ui/UnlockedIemGuiController.h"

namespace {
engine::StaticReset reset([] { LevelManager::ins = nullptr; });

// The part of an overflow carried into the next level: whole experience only, at most the int range.
UnlockedIemGuiController* FeatureUnlockedPopup() {
    if (!HudEvenetHandler::ins || !HudEvenetHandler::ins->unlockTourItemWindow) return nullptr;
    return HudEvenetHandler::ins->unlockTourItemWindow->GetComponent<UnlockedIemGuiController>();
}

// The level table; without one no level can be looked up.
const LevelRepository& Table() {
    if (!LevelRepository::ins) throw std::runtime_error("CUSTOM ERROR! there is no level table");
    return *LevelRepository::ins;
}

double CarriedOverflow(double overflow) {
    return std::trunc(std::fmin(overflow, static_cast<double>(INT_MAX)));
}
}  // namespace

void LevelManager::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void LevelManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void LevelManager::AddXp(double xpValue) {
    currentXp += xpValue;
    bool levelledUp = false;
    while (currentXp >= currentLevel.xpNeededToNewLevel) {
        const double overflow = CarriedOverflow(currentXp - currentLevel.xpNeededToNewLevel);
        GotoNextLevel(currentLevel.index + 1);
        currentXp += overflow;
        levelledUp = true;
    }
    if (levelledUp && GameHudController::ins) GameHudController::ins->SetLevelNumber(currentLevel.index);
}

bool LevelManager::IsLevelUpBeforeAddXp(double xpValue) const {
    return currentXp + xpValue >= currentLevel.xpNeededToNewLevel;
}

void LevelManager::GotoNextLevel(int newLevelIndex) {
    if (EventHandleManager::ins) EventHandleManager::ins->InactiveMouse();
    GameEvents::RaiseOnNextLevel();
    if (ParkingLotManager::ins) ParkingLotManager::ins->RemoveAllInBoxCar();
    if (UIPagePriorityManager::ins) UIPagePriorityManager::ins->ShowLevelUpPage(newLevelIndex);
    if (ParkingLotManager::ins) ParkingLotManager::ins->LevelUpMap(true);
    currentLevel = Table().GetLevelByIndex(newLevelIndex);
    currentXp = 0;
    if (RacePathLimitationManager::ins) RacePathLimitationManager::ins->GenerateACompleteStatistic(true);
    TellOthersOfNextLevel(newLevelIndex);
    FirebaseAnalytics::LogEvent("Unlock_level_" + std::to_string(newLevelIndex));
    if (newLevelIndex == 11) engine::Preferences::SetString("boostShopUnlock", "1");
}

void LevelManager::TellOthersOfNextLevel(int newLevelIndex) const {
    if (CrossSellingManager::ins) {
        if (newLevelIndex == 9) CrossSellingManager::ins->StartAfterLevelUp(false);
        if (newLevelIndex == 8) CrossSellingManager::ins->StartAfterLevelUp(true);
    }
    if (GameManager::enumRaceType != ENUM_raceType::central) return;
    if (auto* popup = FeatureUnlockedPopup()) popup->SetGuiItem(111);
    if (TutorialManager::ins) TutorialManager::ins->ShouldShowTutorial(newLevelIndex);
    if (EventGameManager::ins)
        EventGameManager::ins->StartCoroutine(EventGameManager::ins->CheckingEveryFewMinutes());
}

void LevelManager::LoadCurrentLevelIndexAndXp() {
    int index = UplayerPrefs::GetInt(RaceKey(ENUM_prefsKeys::currentLevelIndex), -1);
    const std::string xpText = UplayerPrefs::GetString(RaceKey(ENUM_prefsKeys::lastXpBar), "-1");
    currentXp = PrefsNumberText::ParseDouble(xpText).value_or(0);
    if (index < 2) index = 1;
    currentLevel = Table().GetLevelByIndex(index);
    // A saved amount that is not a finite number would pass levels forever; it counts as none.
    if (currentXp < 0 || !std::isfinite(currentXp)) currentXp = 0;
    UpdateLevelBarHud(index, currentXp, currentLevel.xpNeededToNewLevel);
}

// The level and its experience in one commit: a new level never keeps the last one's points.
void LevelManager::SaveCurrentLevelIndexAndXp() const {
    engine::PrefsBatch together;
    UplayerPrefs::SetInt(RaceKey(ENUM_prefsKeys::currentLevelIndex), currentLevel.index);
    UplayerPrefs::SetString(RaceKey(ENUM_prefsKeys::lastXpBar), PrefsNumberText::FormatDouble(currentXp));
}

void LevelManager::UpdateLevelBarHud(int levelindex, double xp, double allXp) const {
    if (!GameHudController::ins) return;
    GameHudController::ins->SetLevelNumber(levelindex);
    GameHudController::ins->SetLevelBarGui(xp, allXp);
}

nlohmann::json LevelManager::DumpState() const {
    return {{"currentLevel", currentLevel.index}, {"currentXp", currentXp}};
}
