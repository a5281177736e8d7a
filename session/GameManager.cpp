/*
 * Brings a session up, saves it and closes it by running named steps over the other managers.
 * Awake compares the stored quit time with the clock, Start runs the load block and then the
 * delayed coroutines, pausing saves and schedules reminders, and resuming reloads a shorter list.
 * Loading and saving are tied together by loaded_: TryStep records the manager of a load that
 * succeeded, and SaveToPrefab passes over a step whose manager is not recorded.
 * DevelopmentManager's TimeIsCorrect flag decides whether the earning booster is loaded and
 * whether a manual exit saves.
 */
#include "session/GameManager.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <limits>
#include <stdexcept>

#include "backend/RestoreGameDataManager.h"
#include "backend/ServerApi.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "engine/storage/Preferences.h"
#include "foundations/CommonFunctions.h"
#include "foundations/DevelopmentManager.h"
#include "foundations/ENUM_eventPrefsKeys.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/PrefsNumberText.h"
#include "foundations/TimeManager.h"
#include "foundations/UplayerPrefs.h"
#include "foundations/WebRequest.h"
#include "minigames/rescue/MiniGameManager.h"
#include "platform/Notifications.h"
#include "platform/SocialSdk.h"
#include "playfield/BoxManager.h"
#include "playfield/CarCounter.h"
#include "playfield/CarProgressManager.h"
#include "playfield/CarRepository.h"
#include "playfield/ParkingLotManager.h"
#include "playfield/TrashController.h"
#include "progression/DailyRewardsManager.h"
#include "progression/QuestRepository.h"
#include "progression/UserManager.h"
#include "services/AdsCounter.h"
#include "services/GameNotificationsManager.h"
#include "services/MobileNotificationManager.h"
#include "session/ChargeLuckyChanceManeger.h"
#include "session/CoinManager.h"
#include "session/DiamondManager.h"
#include "session/EarningBoosterManager.h"
#include "session/GoldManager.h"
#include "session/LevelManager.h"
#include "session/SpeedBoosterManager.h"
#include "session/SpeedRewardManager.h"
#include "session/TycoonBoosterManager.h"
#include "store/BigSaleManager.h"
#include "store/CarDiscountRepository.h"
#include "store/MemberShipManager.h"
#include "store/RaceEarningIncreaseRepository.h"
#include "ui/GameHudController.h"
#include "ui/GameHudManager.h"
#include "ui/HudEvenetHandler.h"
#include "ui/InGameNotification.h"
#include "ui/InGameTutorial.h"
#include "ui/TutorialManager.h"
#include "ui/UnlockedIemGuiController.h"

ENUM_raceType GameManager::enumRaceType = ENUM_raceType::central;

namespace {
// These statics do not belong to an instance and would otherwise carry over, so the hook puts back
// the values they are defined with.
engine::StaticReset reset([] {
    GameManager::enumRaceType = ENUM_raceType::central;
    GameManager::ins = nullptr;
});

// The offline reminder comes after a day for members and after two hours for everyone else.
constexpr int kMemberOfflineMinutes = 1440;
constexpr int kOfflineMinutes = 120;
constexpr int kLeastDailyMinutes = 2;

// A missing manager fails its step the way a call through an empty reference would.
template <class T>
T& Need(T* manager, const char* name) {
    // The exception is meant for the catch blocks in TryStep and SaveToPrefab, which log it with
    // the step's name. Code outside a step tests the pointer itself instead, as Start and
    // LateStart do.
    if (!manager) throw std::runtime_error(std::string("CUSTOM ERROR! ") + name + " is missing");
    return *manager;
}

int CurrentLevelIndex() {
    // Falls back to 0 instead of throwing, because Start and LateStart call this outside TryStep,
    // where an exception would not be caught by the step handling.
    return LevelManager::ins ? LevelManager::ins->currentLevel.index : 0;
}

// Second counts (the quit time, the daily-reward claim) pass an int in 2078 and 2038; a stored
// text that does not parse is logged and taken as absent.
int64_t ReadSavedInt64(const std::string& name, int64_t absent) {
    // A missing key returns quietly, since that is normal on a first start; only text that is
    // present but unreadable is worth a warning.
    if (!UplayerPrefs::HasKey(name)) return absent;
    const std::string text = UplayerPrefs::GetString(name, "");
    if (const std::optional<int64_t> value = PrefsNumberText::ParseInt64(text)) return *value;
    engine::Debug::LogWarning("Saved value under " + name + " is not a whole number; using its default");
    return absent;
}

// The main race and the other races keep separate quit times, so enumRaceType has to be set before
// Awake for the clock check to read the right one.
std::string QuitTimeKey() {
    return GameManager::IsMainRace() ? ToString(ENUM_prefsKeys::TimeInSecondWhenQuitting)
                                     : ToString(ENUM_eventPrefsKeys::TimeInSecondWhenQuitting_e);
}

void ActivateSocialSdk() {
    if (platform::SocialSdk::IsInitialized()) {
        platform::SocialSdk::ActivateApp();
    } else {
        // Activation waits for the callback because the SDK is not ready until initialisation
        // ends. Later calls, such as the one on resume, take the first branch once that has
        // happened.
        platform::SocialSdk::Init([] { platform::SocialSdk::ActivateApp(); });
    }
}

void OpenTimeWarningIfDistrusted(bool timeIsCorrect) {
    // As a step of the start block this throws when the clock is wrong and the HUD handler is
    // missing, which ends the block there. Resume makes the same test but tolerates a missing
    // handler.
    if (!timeIsCorrect) Need(HudEvenetHandler::ins, "HudEvenetHandler").OpenTimeWarningWindow();
}

std::string UnixNowText() {
    return std::to_string(TimeManager::GetCurrentUnixTimestamp());
}

}  // namespace

void GameManager::Awake() {
    // An instance that fails to claim the slot leaves here, so the SDK activation and the clock
    // check are run only by the one that holds it.
    if (!engine::ClaimFirstInstance(ins, this)) return;
    ActivateSocialSdk();
    CheckClock();
}

void GameManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

bool GameManager::TimeIsCorrect() {
    // Without a DevelopmentManager there is nowhere to record a wrong clock, so the time counts as
    // correct.
    return !DevelopmentManager::ins || DevelopmentManager::ins->TimeIsCorrect;
}

void GameManager::CheckClock() {
    const int64_t quitTime = ReadSavedInt64(QuitTimeKey(), -1);
    // A quit time later than now means the clock was set back: a stored 5000 against a current
    // 4000 clears the flag. The default of -1 can't exceed the current time, so a first start
    // passes. Nothing in this class sets the flag to true again. The check belongs in Awake,
    // before a save replaces the stored quit time.
    if (quitTime > TimeManager::CurrentTime_seconds() && DevelopmentManager::ins) {
        DevelopmentManager::ins->TimeIsCorrect = false;
    }
}

// ---- start ----

std::vector<GameManager::Step> GameManager::StartBlock() {
    // List order is running order, and a failed step drops the ones after it, so a new step's
    // position decides what its failure costs. The second text is the name recorded in loaded_ and
    // must match the one in SaveSteps exactly; an empty text records nothing, yet a failure of
    // that step still ends the block.
    return {
        {"GameHudManager.CalculateScreenRatio", "",
         [] { Need(GameHudManager::ins, "GameHudManager").CalculateScreenRatio(); }},
        {"HudEvenetHandler.OpenTimeWarningWindow", "", [] { OpenTimeWarningIfDistrusted(TimeIsCorrect()); }},
        {"RaceEarningIncreaseRepository.LoadLastIsOwnedearningIncreasement", "RaceEarningIncreaseRepository",
         [] {
             Need(RaceEarningIncreaseRepository::ins, "RaceEarningIncreaseRepository")
                 .LoadLastIsOwnedearningIncreasement();
         }},
        {"TycoonBoosterManager.LoadCurrentLevelNum", "TycoonBoosterManager",
         [] { Need(TycoonBoosterManager::ins, "TycoonBoosterManager").LoadCurrentLevelNum(); }},
        {"CarRepository.LoadCarLatestCosts", "CarRepository",
         [] { Need(CarRepository::ins, "CarRepository").LoadCarLatestCosts(); }},
        {"RestoreGameDataManager.LoadRestoredDataFlag", "",
         [] { Need(RestoreGameDataManager::ins, "RestoreGameDataManager").LoadRestoredDataFlag(); }},
        {"CoinManager.LoadLatestAndTotalCoin", "CoinManager",
         [] { Need(CoinManager::ins, "CoinManager").LoadLatestAndTotalCoin(); }},
        {"TimeManager.LoadTimeInSecondWhenQuittingAndLatestCoinEstimation", "",
         [] {
             // The start passes false here and to SpeedBoosterManager, while ResumeSteps passes
             // true to both; keep the two lists apart when copying steps.
             Need(TimeManager::ins, "TimeManager").LoadTimeInSecondWhenQuittingAndLatestCoinEstimation(false);
         }},
        {"CarDiscountRepository.LoadLastIsOwnedCarDiscount", "CarDiscountRepository",
         [] { Need(CarDiscountRepository::ins, "CarDiscountRepository").LoadLastIsOwnedCarDiscount(); }},
        {"SpeedBoosterManager.LoadRemainingTime", "SpeedBoosterManager",
         [] { Need(SpeedBoosterManager::ins, "SpeedBoosterManager").LoadRemainingTime(false); }},
        {"BoxManager.LoadBoxQueue", "BoxManager", [] { Need(BoxManager::ins, "BoxManager").LoadBoxQueue(); }},
        {"GoldManager.LoadGold", "GoldManager", [] { Need(GoldManager::ins, "GoldManager").LoadGold(); }},
        {"DiamondManager.LoadDiamondQuantity", "DiamondManager",
         [] { Need(DiamondManager::ins, "DiamondManager").LoadDiamondQuantity(); }},
        {"LevelManager.LoadCurrentLevelIndexAndXp", "LevelManager",
         [] { Need(LevelManager::ins, "LevelManager").LoadCurrentLevelIndexAndXp(); }},
        {"ParkingLotManager.LoadDraggableAndUndraggableCarsInTheParking", "ParkingLotManager",
         [] {
             Need(ParkingLotManager::ins, "ParkingLotManager").LoadDraggableAndUndraggableCarsInTheParking();
         }},
        {"CarCounter.LoadCarCounter", "CarCounter",
         [] { Need(CarCounter::ins, "CarCounter").LoadCarCounter(); }},
        {"AdsCounter.LoadWatchedAdsCount", "AdsCounter",
         [] { Need(AdsCounter::ins, "AdsCounter").LoadWatchedAdsCount(); }},
        {"QuestRepository.LoadProgressAndStatus", "QuestRepository",
         [] { Need(QuestRepository::ins, "QuestRepository").LoadProgressAndStatus(); }},
        {"ChargeLuckyChanceManeger.LoadLastChargeChance", "ChargeLuckyChanceManeger",
         [] { Need(ChargeLuckyChanceManeger::ins, "ChargeLuckyChanceManeger").LoadLastChargeChance(); }},
        {"BigSaleManager.LoadFreeUpgradeData", "BigSaleManager",
         [] { Need(BigSaleManager::ins, "BigSaleManager").LoadFreeUpgradeData(); }},
        {"TutorialManager.LoadTutorialState", "TutorialManager",
         [] { Need(TutorialManager::ins, "TutorialManager").LoadTutorialState(); }},
        {"TutorialManager.CheckBottomPanelActivity", "",
         [] { Need(TutorialManager::ins, "TutorialManager").CheckBottomPanelActivity(); }},
    };
}

// Start ignores the results of these steps, so they run even when the block stopped early, and one
// failing does not hold back the other.
std::vector<GameManager::Step> GameManager::AfterBlockLoaders() {
    return {
        {"UserManager.LoadPofileId", "UserManager",
         [] {
             GameManager& game = Need(ins, "GameManager");
             // Both loads are coroutines, so the step counts as done once they are started. An
             // exception thrown later inside them is outside TryStep's catch.
             game.StartCoroutine(UserManager::LoadPofileId());
             game.StartCoroutine(UserManager::LoadFlagId());
         }},
        {"SpeedRewardManager.LoadLastShowTime", "SpeedRewardManager",
         [] { Need(SpeedRewardManager::ins, "SpeedRewardManager").LoadLastShowTime(); }},
    };
}

// The order matters from the load block on: the late coroutines show quantities the block loads,
// and the leaderboard test at the end needs the level that the LevelManager step reads. The
// periodic save is started before any load, which is acceptable only because SaveToPrefab leaves
// out managers that loaded_ does not hold.
void GameManager::Start() {
    engine::Application::targetFrameRate = 60;
    engine::Screen::sleepTimeoutNever = true;
    StartCoroutine(SaveDataPeriocdically());
    if (TutorialManager::ins) StartCoroutine(TutorialManager::ins->StartTutorial());
    CheckLeaderboardResets();
    RunStartBlock();
    for (const Step& step : AfterBlockLoaders()) TryStep(step, "Start-up");
    StartLateStarts();
    StartCoroutine(ServerApi::LoadUserName(UserNameCallback()));
    StartCoroutine(ForceRewardHandler());
    StartCoroutine(ResourceChecker());
    SetPlaneForEvent();
    // Runs after the block so that a stored level counts; a missing LevelManager reads as index 0.
    if (CurrentLevelIndex() >= kLeaderboardLevelIndex) {
        isLeaderBourdStart = true;
        if (HudEvenetHandler::ins) HudEvenetHandler::ins->ShowMyRank(false);
    }
}

// The rest of the block is skipped after a failure, as before; the managers it leaves unloaded
// are left out of the saves, so their stored values survive.
void GameManager::RunStartBlock() {
    for (const Step& step : StartBlock()) {
        if (!TryStep(step, "Start-up")) return;
    }
}

void GameManager::RunStep(const Step& step) {
    // The observer is told before the step runs, so it also hears of steps that then fail. Loads
    // and saves both pass through here.
    if (stepObserver) stepObserver(step.name);
    step.run();
}

// Turns an exception into a logged false and leaves the consequence to the caller: RunStartBlock
// and Resume stop, while the steps after the block and the booster load in VeryLateStart carry on.
bool GameManager::TryStep(const Step& step, const char* sequence) {
    try {
        RunStep(step);
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string(sequence) + " step " + step.name + " failed: " + e.what());
        return false;
    } catch (...) {
        engine::Debug::LogError(std::string(sequence) + " step " + step.name + " failed");
        return false;
    }
    // Reached only when the step returned normally, so a manager whose load threw is not added. It
    // is a set, so reloading on resume adds no second entry, and a failed reload does not remove
    // one made earlier.
    if (!step.manager.empty()) loaded_.insert(step.manager);
    return true;
}

// Shared by Start and by a resume that ran to its end, so both coroutines must bear being run
// repeatedly in one session.
void GameManager::StartLateStarts() {
    StartCoroutine(LateStart());
    StartCoroutine(VeryLateStart());
}

engine::Routine GameManager::LateStart() {
    // The delay puts the HUD texts after the load steps, whose quantities they show; on resume it
    // does the same for the reloaded values.
    co_await engine::WaitForSeconds(kLateStartSeconds);
    if (GameHudController* hud = GameHudController::ins) {
        hud->SetGoldQuantitytext(CommonFunctions::GetShowableCoinWithUnit(GoldManager::quantity));
        hud->SetDiamondQuantityText(CommonFunctions::GetShowableCoinWithUnit(DiamondManager::quantity));
        hud->SetCoinText(CommonFunctions::GetShowableCoinWithUnit(CoinManager::quantity));
        hud->SetLevelNumber(CurrentLevelIndex());
        hud->SetUserNameText();
        if (LevelManager::ins) {
            hud->SetLevelBarGui(LevelManager::ins->currentXp,
                                LevelManager::ins->currentLevel.xpNeededToNewLevel);
        }
    }
    if (CarProgressManager::ins) StartCoroutine(CarProgressManager::ins->SetProgressBar(false));
    const DevelopmentManager* dev = DevelopmentManager::ins;
    const bool dailyActive = dev && dev->ActivateDailyReward;
    // dailyActive is true only when dev is set, which is why dev can be dereferenced after it
    // without another test.
    if (dailyActive && CurrentLevelIndex() >= dev->DailyRewardStartLevel && GameManager::IsMainRace() &&
        HudEvenetHandler::ins && HudEvenetHandler::ins->dailyRewardsIcon) {
        HudEvenetHandler::ins->dailyRewardsIcon->SetActive(true);
    }
    // The && order counts: ShowDailyInStartup is called only on the first pass and only with daily
    // rewards active. If the whole test fails, the start-up stage of the daily reward is marked as
    // handled at once; if it holds, that flag is not touched here.
    const bool startupDaily =
        isFirstTimeDailyReward && dailyActive && ShowDailyInStartup() && GameManager::IsMainRace();
    if (!startupDaily && DailyRewardsManager::instance)
        DailyRewardsManager::instance->dailyStartupHandled = true;
    // Cleared after the first pass, so the late start that follows a resume can't count as a
    // start-up again.
    isFirstTimeDailyReward = false;
}

engine::Routine GameManager::VeryLateStart() {
    // Only the main race waits and prepares the unlock window; any other race goes straight on to
    // the clock test.
    if (GameManager::IsMainRace()) {
        co_await engine::WaitForSeconds(kVeryLateStartSeconds);
        if (HudEvenetHandler::ins && HudEvenetHandler::ins->unlockTourItemWindow) {
            if (auto* popup =
                    HudEvenetHandler::ins->unlockTourItemWindow->GetComponent<UnlockedIemGuiController>()) {
                popup->SetGuiItem(kRestoreAllItem);
            }
        }
    }
    // With a wrong clock the booster's remaining time is not loaded. EarningBoosterManager then
    // stays out of loaded_ unless an earlier pass put it there, so saving does not overwrite the
    // stored time with an unloaded one.
    if (!TimeIsCorrect()) co_return;
    isRunnningGame = false;
    TryStep({"EarningBoosterManager.LoadRemainingTime", "EarningBoosterManager",
             [] { Need(EarningBoosterManager::ins, "EarningBoosterManager").LoadRemainingTime(); }},
            "Start-up");
}

// ---- save ----

std::vector<GameManager::Step> GameManager::SaveSteps() {
    // A manager name here has to be recorded by some load step, or its save would never run. Most
    // of them come from StartBlock, UserManager and SpeedRewardManager from AfterBlockLoaders, and
    // EarningBoosterManager from VeryLateStart. Steps with an empty name, the quit time and the
    // local-change mark, run in every save.
    return {
        {"DiamondManager.SaveDiamondQuantity", "DiamondManager",
         [] { Need(DiamondManager::ins, "DiamondManager").SaveDiamondQuantity(); }},
        {"LevelManager.SaveCurrentLevelIndexAndXp", "LevelManager",
         [] { Need(LevelManager::ins, "LevelManager").SaveCurrentLevelIndexAndXp(); }},
        {"ParkingLotManager.SaveDraggableAndUndraggableCarsInTheParking", "ParkingLotManager",
         [] {
             Need(ParkingLotManager::ins, "ParkingLotManager").SaveDraggableAndUndraggableCarsInTheParking();
         }},
        {"RaceEarningIncreaseRepository.SaveLastIsOwnedEarningIncreasement", "RaceEarningIncreaseRepository",
         [] {
             Need(RaceEarningIncreaseRepository::ins, "RaceEarningIncreaseRepository")
                 .SaveLastIsOwnedEarningIncreasement();
         }},
        {"CarDiscountRepository.SaveLastIsOwnedCarDiscount", "CarDiscountRepository",
         [] { Need(CarDiscountRepository::ins, "CarDiscountRepository").SaveLastIsOwnedCarDiscount(); }},
        {"SpeedBoosterManager.SaveRemainingTime", "SpeedBoosterManager",
         [] { Need(SpeedBoosterManager::ins, "SpeedBoosterManager").SaveRemainingTime(); }},
        {"EarningBoosterManager.SaveRemainingTime", "EarningBoosterManager",
         [] { Need(EarningBoosterManager::ins, "EarningBoosterManager").SaveRemainingTime(); }},
        {"CarRepository.SaveCarLatestCosts", "CarRepository",
         [] { Need(CarRepository::ins, "CarRepository").SaveCarLatestCosts(); }},
        {"UserManager.SaveUserNameAndProfileId", "UserManager",
         [] { UserManager::SaveUserNameAndProfileId(); }},
        {"GoldManager.SaveGold", "GoldManager", [] { Need(GoldManager::ins, "GoldManager").SaveGold(); }},
        {"CoinManager.SaveLatestAndTotalCoin", "CoinManager",
         [] { Need(CoinManager::ins, "CoinManager").SaveLatestAndTotalCoin(); }},
        {"BoxManager.SaveBoxQueue", "BoxManager", [] { Need(BoxManager::ins, "BoxManager").SaveBoxQueue(); }},
        {"TimeManager.SaveTimeInSecondWhenQuittingAndLatestCoinEstimation", "",
         [] { Need(TimeManager::ins, "TimeManager").SaveTimeInSecondWhenQuittingAndLatestCoinEstimation(); }},
        {"TycoonBoosterManager.SaveCurrentLevelNum", "TycoonBoosterManager",
         [] { Need(TycoonBoosterManager::ins, "TycoonBoosterManager").SaveCurrentLevelNum(); }},
        {"CarCounter.SaveCarCounter", "CarCounter",
         [] { Need(CarCounter::ins, "CarCounter").SaveCarCounter(); }},
        {"AdsCounter.SaveWatchedAdsCount", "AdsCounter",
         [] { Need(AdsCounter::ins, "AdsCounter").SaveWatchedAdsCount(); }},
        {"QuestRepository.SaveProgressAndStatus", "QuestRepository",
         [] { Need(QuestRepository::ins, "QuestRepository").SaveProgressAndStatus(); }},
        {"ChargeLuckyChanceManeger.SaveLastChargeChance", "ChargeLuckyChanceManeger",
         [] { Need(ChargeLuckyChanceManeger::ins, "ChargeLuckyChanceManeger").SaveLastChargeChance(); }},
        {"BigSaleManager.SaveFreeUpgradeData", "BigSaleManager",
         [] { Need(BigSaleManager::ins, "BigSaleManager").SaveFreeUpgradeData(); }},
        {"TutorialManager.SaveTutorialState", "TutorialManager",
         [] { Need(TutorialManager::ins, "TutorialManager").SaveTutorialState(); }},
        {"SpeedRewardManager.SaveLastShowTime", "SpeedRewardManager",
         [] { Need(SpeedRewardManager::ins, "SpeedRewardManager").SaveLastShowTime(); }},
        {"GameManager.MarkLocalDataChanged", "", [] { Need(ins, "GameManager").MarkLocalDataChanged(); }},
    };
}

void GameManager::SaveToPrefab() {
    // Opened before the first step and committed after the last, so the batch spans the writes of
    // the whole save.
    engine::PrefsBatch batch;
    for (const Step& step : SaveSteps()) {
        // Without this test a manager that never loaded would write its starting values over the
        // player's stored ones.
        if (!step.manager.empty() && !loaded_.contains(step.manager)) continue;
        // Each step has its own try, unlike the start block, so one failing manager does not keep
        // the others from being saved.
        try {
            RunStep(step);
        } catch (const std::exception& e) {
            engine::Debug::LogError("Save step " + step.name + " failed: " + e.what());
        } catch (...) {
            engine::Debug::LogError("Save step " + step.name + " failed");
        }
    }
    engine::Preferences::Save();
    if (!batch.Commit()) engine::Debug::LogError("Save: the preferences could not be written");
    lastSaveTime_ = engine::DeviceClock::UtcNow();
}

void GameManager::MarkLocalDataChanged() {
    // The time is stored as text, in whole Unix seconds. As this is the last save step, each save
    // marks the data as changed again, even directly after MarkDataAsSynced.
    UplayerPrefs::SetString(ToString(ENUM_prefsKeys::LastLocalUpdateTime), UnixNowText());
    UplayerPrefs::SetInt(ToString(ENUM_prefsKeys::HasLocalChanges), 1);
}

void GameManager::MarkDataAsSynced() {
    engine::PrefsBatch batch;
    // Read once and used for both stamps, so that they are equal after a sync; two readings could
    // fall on either side of a second.
    const std::string now = UnixNowText();
    UplayerPrefs::SetString(ToString(ENUM_prefsKeys::LastServerUpdateTime), now);
    UplayerPrefs::SetString(ToString(ENUM_prefsKeys::LastLocalUpdateTime), now);
    UplayerPrefs::SetInt(ToString(ENUM_prefsKeys::HasLocalChanges), 0);
}

// ---- pause, resume, quit ----

void GameManager::OnApplicationPause(bool paused) {
    if (paused) {
        LeaveApplication(true);
    } else {
        Resume();
    }
}

void GameManager::OnApplicationQuit() {
    // The flag is set by QuitWithoutSaving and by a manual exit with a wrong clock. Reminders are
    // scheduled either way.
    LeaveApplication(!exitWithoutSave_);
}

void GameManager::LeaveApplication(bool saving) {
    if (saving) SaveToPrefab();
    // Lives until the function returns, so it covers both the cancelling and the scheduling below.
    const platform::Notifications::Batch reminders;
    GameNotificationsManager::CancelAllNotifications();
    SendOfflineNotification();
}

// Shorter than the start block: values such as diamonds, car costs and the watched-ad count are
// not read again and keep what memory holds.
std::vector<GameManager::Step> GameManager::ResumeSteps() {
    return {
        {"TycoonBoosterManager.LoadCurrentLevelNum", "TycoonBoosterManager",
         [] { Need(TycoonBoosterManager::ins, "TycoonBoosterManager").LoadCurrentLevelNum(); }},
        {"CoinManager.LoadLatestAndTotalCoin", "CoinManager",
         [] { Need(CoinManager::ins, "CoinManager").LoadLatestAndTotalCoin(); }},
        {"TimeManager.LoadTimeInSecondWhenQuittingAndLatestCoinEstimation", "",
         [] {
             // Returning early still counts as success, so during a mini-game only this step is
             // left out and the resume goes on.
             if (MiniGameManager::IsInMiniGame()) return;
             Need(TimeManager::ins, "TimeManager").LoadTimeInSecondWhenQuittingAndLatestCoinEstimation(true);
         }},
        {"RaceEarningIncreaseRepository.LoadLastIsOwnedearningIncreasement", "RaceEarningIncreaseRepository",
         [] {
             Need(RaceEarningIncreaseRepository::ins, "RaceEarningIncreaseRepository")
                 .LoadLastIsOwnedearningIncreasement();
         }},
        {"CarDiscountRepository.LoadLastIsOwnedCarDiscount", "CarDiscountRepository",
         [] { Need(CarDiscountRepository::ins, "CarDiscountRepository").LoadLastIsOwnedCarDiscount(); }},
        {"SpeedBoosterManager.LoadRemainingTime", "SpeedBoosterManager",
         [] { Need(SpeedBoosterManager::ins, "SpeedBoosterManager").LoadRemainingTime(true); }},
        {"BoxManager.LoadBoxQueue", "BoxManager", [] { Need(BoxManager::ins, "BoxManager").LoadBoxQueue(); }},
        {"GoldManager.LoadGold", "GoldManager", [] { Need(GoldManager::ins, "GoldManager").LoadGold(); }},
        {"LevelManager.LoadCurrentLevelIndexAndXp", "LevelManager",
         [] { Need(LevelManager::ins, "LevelManager").LoadCurrentLevelIndexAndXp(); }},
        {"ParkingLotManager.LoadDraggableAndUndraggableCarsInTheParking", "ParkingLotManager",
         [] {
             Need(ParkingLotManager::ins, "ParkingLotManager").LoadDraggableAndUndraggableCarsInTheParking();
         }},
        {"CarCounter.LoadCarCounter", "CarCounter",
         [] { Need(CarCounter::ins, "CarCounter").LoadCarCounter(); }},
        {"QuestRepository.LoadProgressAndStatus", "QuestRepository",
         [] { Need(QuestRepository::ins, "QuestRepository").LoadProgressAndStatus(); }},
        {"InGameTutorial.DeactiveHandObject", "",
         [] { Need(InGameTutorial::ins, "InGameTutorial").DeactiveHandObject(); }},
    };
}

// Not guarded as a whole: a failing step ends the resume there (logged), as a failing start
// step ends the block.
void GameManager::Resume() {
    // The reminders set on leaving are cancelled because the player is back. If a step below
    // fails, the late starts do not run, so the HUD texts and the earning booster are not
    // refreshed by this resume.
    ActivateSocialSdk();
    GameNotificationsManager::CancelAllNotifications();
    if (!TimeIsCorrect() && HudEvenetHandler::ins) HudEvenetHandler::ins->OpenTimeWarningWindow();
    for (const Step& step : ResumeSteps()) {
        if (!TryStep(step, "Resume")) return;
    }
    StartLateStarts();
}

// ---- reminders ----

void GameManager::ScheduleReminder(const std::string& channelId, const std::string& title,
                                   const std::string& text, const std::string& largeIcon, int minutes) {
    GameNotificationsManager::SendOfflineNotifAndroid(title, text, "icon_1", largeIcon, minutes, channelId);
}

// None until a claim is stored. Before network time is known its clock stands at the zero date,
// so the time left is counted on the device clock, as the reward-due test does.
int GameManager::MinutesToNextDailyReward() {
    const int64_t claimTime = ReadSavedInt64(ToString(ENUM_prefsKeys::DailyRewardsTime), -1);
    if (claimTime == -1) return 0;
    const int interval = DevelopmentManager::ins ? DevelopmentManager::ins->DailyRewardClaimTime : 0;
    // A claim at second 1000000 with an interval of 86400 is due at 1086400. Without a
    // DevelopmentManager the interval is 0 and the due time is the claim itself.
    const double due = static_cast<double>(claimTime) + interval;
    const bool networkTime = WebRequest::ins && WebRequest::ins->gotTime;
    const TimeManager::TimeElement left = networkTime ? TimeManager::TimeStampToTimeElement(due)
                                                      : TimeManager::TimeStampToTimeElementOffline(due);
    // Leftover seconds are dropped: 2 hours, 3 minutes and 50 seconds give 123. The hours are
    // widened before the multiplication and the result is capped, so a far-off due time can't
    // overflow the int that is returned.
    const int64_t minutes = int64_t{left.hours} * 60 + left.minutes;
    return static_cast<int>(std::min<int64_t>(minutes, std::numeric_limits<int>::max()));
}

void GameManager::SendOfflineNotification() {
    // Cleared first so that leaving repeatedly does not pile up reminders from earlier times.
    GameNotificationsManager::CancelAllNotifications();
    const bool member = MemberShipManager::ins && MemberShipManager::ins->isMember;
    ScheduleReminder("Offline_id", "You've been stopped earning 🥺", "Come Back Now To Stop Wasting Money.",
                     "icon_offline", member ? kMemberOfflineMinutes : kOfflineMinutes);

    // The 0 returned when no claim is stored falls below this limit too, so a player who never
    // claimed gets no daily reminder, nor does one whose reward is due in under two minutes.
    if (const int dailyMinutes = MinutesToNextDailyReward(); dailyMinutes >= kLeastDailyMinutes) {
        ScheduleReminder("DailyReward_Id", "You're daily reward is ready.",
                         "Click here to claim your daily reward", "icon_daily", dailyMinutes);
    }

    const HudEvenetHandler* hub = HudEvenetHandler::ins;
    // The offline and daily reminders above do not depend on the HUD handler; only the come-back
    // ones take their texts and hours from it.
    if (!hub) return;
    const struct {
        const char* channelId;
        int hours;
    } comeBack[] = {{"Offline_id_one", hub->PeriodHours_1},
                    {"Offline_id_two", hub->Period_2},
                    {"Offline_id_three", hub->Period_3}};
    for (const auto& reminder : comeBack) {
        // An hour count of zero or less switches that reminder off; 24 becomes 1440 minutes.
        if (reminder.hours > 0) {
            ScheduleReminder(reminder.channelId, hub->Title, hub->Message, "icon_offline",
                             reminder.hours * 60);
        }
    }
}

// ---- exit ----

void GameManager::ManualExitGame() {
    MobileNotificationManager::SetNotification();
    if (TimeIsCorrect()) {
        SaveToPrefab();
    } else {
        // The quit that follows must not save either: saving would store the set-back clock's
        // time as the quit time and let the next start pass the clock check.
        exitWithoutSave_ = true;
    }
    // Outside the main race, leaving means going back to it rather than closing the application.
    if (GameManager::IsMainRace()) {
        QuitGame();
    } else {
        StartCoroutine(LoadToMain());
    }
}

void GameManager::QuitGame() {
    engine::Application::Quit();
}

void GameManager::QuitWithoutSaving() {
    // Has to be set before the quit, because OnApplicationQuit reads it to decide whether to save.
    exitWithoutSave_ = true;
    QuitGame();
}

// ---- per frame and state ----

void GameManager::Update() {
    // Runs on any release of the primary button or touch, whether or not something was being
    // dragged.
    if (engine::Input::GetMouseButtonUp(0) && TrashController::ins) TrashController::ins->HideTrashBin();
}

nlohmann::json GameManager::DumpState() const {
    // Shows which managers a save would currently include, which helps when a stored value does
    // not change. The save time is null until the first save of this instance.
    nlohmann::json loaded = nlohmann::json::array();
    for (const std::string& name : loaded_) loaded.push_back(name);
    return {{"enumRaceType", static_cast<int>(enumRaceType)},
            {"TimeIsCorrect", TimeIsCorrect()},
            {"lastSaveTime",
             lastSaveTime_ ? nlohmann::json(engine::ToIso8601(*lastSaveTime_)) : nlohmann::json()},
            {"isRunnningGame", isRunnningGame},
            {"isFirstTimeDailyReward", isFirstTimeDailyReward},
            {"loadedManagers", loaded}};
}
