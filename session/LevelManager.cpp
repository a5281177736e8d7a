#include "session/LevelManager.h"

#include <climits>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/storage/Preferences.h"
#include "foundations/ENUM_eventPrefsKeys.h"
#include "foundations/PrefsNumberText.h"
#include "foundations/RangedPrefs.h"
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
    PassReachedLevels();
}

// Only levels left over from a large gain are passed here; without them the pass is left until
// a gain leaves some over again.
void LevelManager::Update() {
    if (levelsPending_) PassReachedLevels();
    if (!levelsPending_) SetUpdating(false);
}

bool LevelManager::LevelReached() const {
    return currentLevel.xpNeededToNewLevel > 0 && currentXp >= currentLevel.xpNeededToNewLevel &&
           currentLevel.index < kMostLevelIndex;
}

// Each level passed rebuilds the lot; a gain worth many levels is passed a few per frame, the
// rest in the frames that follow, so no frame is held however large the gain.
void LevelManager::PassReachedLevels() {
    if (engine::Time::frameCount != levelUpFrame_) {
        levelUpFrame_ = engine::Time::frameCount;
        levelUpsThisFrame_ = 0;
    }
    bool levelledUp = false;
    while (LevelReached() && levelUpsThisFrame_ < kLevelUpsPerFrame) {
        const double overflow = CarriedOverflow(currentXp - currentLevel.xpNeededToNewLevel);
        GotoNextLevel(currentLevel.index + 1);
        currentXp += overflow;
        ++levelUpsThisFrame_;
        levelledUp = true;
    }
    levelsPending_ = LevelReached();
    if (levelsPending_) SetUpdating(true);
    if (levelledUp && GameHudController::ins) GameHudController::ins->SetLevelNumber(currentLevel.index);
}

bool LevelManager::IsLevelUpBeforeAddXp(double xpValue) const {
    return currentXp + xpValue >= currentLevel.xpNeededToNewLevel;
}

void LevelManager::GotoNextLevel(int newLevelIndex) {
    if (EventHandleManager::ins) EventHandleManager::ins->InactiveMouse();
    GameEvents::OnNextLevel.Raise();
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
    if (!GameManager::IsMainRace()) return;
    if (auto* popup = FeatureUnlockedPopup()) popup->SetGuiItem(111);
    if (TutorialManager::ins) TutorialManager::ins->ShouldShowTutorial(newLevelIndex);
    if (EventGameManager::ins)
        EventGameManager::ins->StartCoroutine(EventGameManager::ins->CheckingEveryFewMinutes());
}

void LevelManager::LoadCurrentLevelIndexAndXp() {
    levelsPending_ = false;
    int index = RangedPrefs::Int(RaceKey(ENUM_prefsKeys::currentLevelIndex), -1,
                                 std::numeric_limits<int>::min(), kMostLevelIndex);
    const std::string xpKey = RaceKey(ENUM_prefsKeys::lastXpBar);
    const std::string xpText = UplayerPrefs::GetString(xpKey, "-1");
    currentXp = PrefsNumberText::ParseDouble(xpText).value_or(0);
    if (index < 2) index = 1;
    currentLevel = Table().GetLevelByIndex(index);
    currentXp = SavedXp(xpKey, currentXp, currentLevel.xpNeededToNewLevel);
    UpdateLevelBarHud(index, currentXp, currentLevel.xpNeededToNewLevel);
    // The balances are loaded by now: what the last session's level-up pages still owe is paid.
    if (UIPagePriorityManager::ins) UIPagePriorityManager::ins->SettleUnpaidPages(currentLevel.index);
}

// A saved amount that is not a finite number would pass levels forever: it counts as none. Saved
// experience is what was gathered within the level, so it never reaches the level's threshold;
// more than that is held at the threshold, which passes this one level at the next gain.
double LevelManager::SavedXp(const std::string& key, double xp, double threshold) {
    if (!std::isfinite(xp)) {
        engine::Debug::LogWarning("Saved experience under " + key + " is not a finite number; read as 0");
        return 0;
    }
    if (xp < 0) return 0;
    if (threshold <= 0) return xp;
    return RangedPrefs::Clamp(xp, 0.0, threshold, "Saved experience under " + key);
}

// The level, its experience and the level-up pages not yet paid in one commit: a new level never
// keeps the last one's points, and is never stored without the rewards it still owes.
void LevelManager::SaveCurrentLevelIndexAndXp() const {
    engine::PrefsBatch together;
    UplayerPrefs::SetInt(RaceKey(ENUM_prefsKeys::currentLevelIndex), currentLevel.index);
    UplayerPrefs::SetString(RaceKey(ENUM_prefsKeys::lastXpBar), PrefsNumberText::FormatDouble(currentXp));
    if (const UIPagePriorityManager* pages = UIPagePriorityManager::ins)
        UplayerPrefs::SetString(UIPagePriorityManager::UnpaidKey(),
                                UIPagePriorityManager::UnpaidText(pages->UnpaidPages()));
}

void LevelManager::UpdateLevelBarHud(int levelindex, double xp, double allXp) const {
    if (!GameHudController::ins) return;
    GameHudController::ins->SetLevelNumber(levelindex);
    GameHudController::ins->SetLevelBarGui(xp, allXp);
}

nlohmann::json LevelManager::DumpState() const {
    return {{"currentLevel", currentLevel.index}, {"currentXp", currentXp}};
}
