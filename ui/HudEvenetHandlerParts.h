#pragma once

// Helpers shared by the files of HudEvenetHandler.

#include <stdexcept>
#include "backend/GameCenterServiceManager.h"
#include "backend/GooglePlayServiceManager.h"
#include "backend/RestoreGameDataManager.h"
#include "backend/ServerApi.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObjectShown.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundations/DevelopmentManager.h"
#include "foundations/ENUM_eventPrefsKeys.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/LogManager.h"
#include "foundations/PrefsNumberText.h"
#include "foundations/TimeManager.h"
#include "foundations/UplayerPrefs.h"
#include "foundations/WebRequest.h"
#include "minigames/quiz/VuraDezMiniGameManager.h"
#include "minigames/rescue/MiniGameManager.h"
#include "platform/AndroidBridge.h"
#include "platform/InstallReferrer.h"
#include "platform/Reachability.h"
#include "playfield/BoxManager.h"
#include "playfield/CarProgressManager.h"
#include "playfield/CarRepository.h"
#include "playfield/ParkingLotManager.h"
#include "progression/CareerHudManager.h"
#include "progression/DailyRewardsManager.h"
#include "progression/EmailHudManager.h"
#include "progression/EventGameManager.h"
#include "progression/LeaderBoardHudManager.h"
#include "services/AppLovinAds.h"
#include "services/BannerManager.h"
#include "services/ConsentMenu.h"
#include "services/FirebaseAnalytics.h"
#include "services/ForceUpdateController.h"
#include "services/RateUsManager.h"
#include "session/CoinManager.h"
#include "session/DiamondManager.h"
#include "session/EarningBoosterManager.h"
#include "session/GameManager.h"
#include "session/LevelManager.h"
#include "session/OfflineEarningManager.h"
#include "session/SpeedBoosterManager.h"
#include "session/SplashManager.h"
#include "session/UIPagePriorityManager.h"
#include "session/UfoGuiManager.h"
#include "session/UfoManager.h"
#include "store/CarExhibitionHandler.h"
#include "store/DiamondShopNewManager.h"
#include "store/IAPManager.h"
#include "store/LimitedTimeOfferHandler.h"
#include "store/MemberShipManager.h"
#include "store/SpecialOfferManager.h"
#include "store/StoreManager.h"
#include "ui/ClickSoundFxController.h"
#include "ui/CongratulatonManeger.h"
#include "ui/DeviceSettingsManager.h"
#include "ui/EventHandleManager.h"
#include "ui/GameHudController.h"
#include "ui/GameHudManager.h"
#include "ui/InGameNotification.h"
#include "ui/LevelUpHudController.h"
#include "ui/ParticleManager.h"
#include "ui/ShopGuiController.h"
#include "ui/TourElementHandler.h"
#include "ui/TutorialElementPosition.h"
#include "ui/TutorialManager.h"
#include "ui/TutorialRepository.h"
#include "ui/UnlockedCarHudController.h"

namespace hub_parts {

constexpr int kShortScreen = 0;
constexpr int kMissing = -1;
// The speed tour's last step: closing the speed page then hands out the tour's reward.
constexpr int kSpeedTourCloseStep = 17;
constexpr int kOtherShopLevelIndex = 10;
// The features whose first open is explained in the tour: item, tour step.
constexpr int kLuckySpinItem = 0, kLuckySpinUnlockStep = 19;
constexpr int kQuestItem = 1, kQuestUnlockStep = 29;
constexpr int kBoostItem = 2, kBoostUnlockStep = 39;
// The level-up page of this level reveals this tour element.
constexpr int kRevealLevel = 8, kRevealElement = 19;
// The event data is refreshed on every page past this level index, else once per period.
constexpr int kEventRefreshEveryPageAbove = 6;
constexpr double kOfflinePayoutDelaySeconds = 0.3;
constexpr double kOfferWaitStepSeconds = 0.1;
constexpr const char* kPlayGamesPackage = "com.google.android.play.games";

using engine::GameObject;

inline bool Up(const engine::Ref<engine::GameObject>& object) {
    return object && object->activeInHierarchy();
}

inline bool AnyChildUp(const engine::GameObject& parent) {
    for (size_t i = 0; i < parent.childCount(); ++i)
        if (parent.GetChild(i)->activeInHierarchy()) return true;
    return false;
}

// Outside a guard a missing window is skipped.
using engine::SetShown;

// Inside a guard a missing window fails the guarded steps, as the rest depend on it.
inline void ShowRequired(const engine::Ref<engine::GameObject>& window, bool active) {
    if (!window) throw std::runtime_error("window reference not set");
    window->SetActive(active);
}

inline void SetAnchoredY(const engine::Ref<engine::GameObject>& object, float y) {
    if (!object) return;
    auto* rect = object->GetComponent<engine::RectTransform>();
    if (!rect) return;
    rect->SetAnchoredPosition({rect->anchoredPosition().x, y});
}

inline bool ShortScreen() {
    return DeviceSettingsManager::GetDeviceType() == kShortScreen;
}

inline int LevelIndex() {
    return LevelManager::ins ? LevelManager::ins->currentLevel.index : 0;
}

// A daily reward is due from the configured level on, once the day's claim is open.
inline bool DailyRewardDue() {
    const int start = DevelopmentManager::ins ? DevelopmentManager::ins->DailyRewardStartLevel : 0;
    return LevelIndex() >= start && GameManager::ins && GameManager::ins->HasReward();
}

inline void ShowOrHideDailyTag(bool ready) {
    InGameNotification* badges = InGameNotification::ins;
    if (!badges) return;
    if (!ready) return badges->HideDailyRewardTag();
    if (!DailyRewardsManager::instance || !DailyRewardsManager::instance->dontTurnItOn)
        badges->ShowDailyRewardTag();
}

inline bool ItemSet(int item) {
    return TutorialManager::ins && TutorialManager::ins->GetItemState(item);
}

}  // namespace hub_parts
