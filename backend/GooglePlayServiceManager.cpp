#include "backend/GooglePlayServiceManager.h"

#include "backend/ServerApi.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/LogManager.h"
#include "foundations/UplayerPrefs.h"
#include "platform/Achievements.h"
#include "playfield/CarRepository.h"
#include "progression/AchievementManager.h"

namespace {
engine::StaticReset reset([] { GooglePlayServiceManager::ins = nullptr; });
}  // namespace

void GooglePlayServiceManager::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void GooglePlayServiceManager::Start() {
    if (ins == this && UplayerPrefs::GetInt(ToString(ENUM_prefsKeys::PlayServiceSignIn), -1) == kLinked)
        StartCoroutine(AutoSignIn());
}

// The platform answers after the session's loaders have read the counters the replay reports.
engine::Routine GooglePlayServiceManager::AutoSignIn() {
    co_await engine::WaitForSeconds(kAutoSignInSeconds);
    OnConnectClick(false);
    // The start's restore has settled which copy is kept; the cloud saves go on.
    if (GetConnectionState() && ServerApi::ins) ServerApi::ins->isRestoring = false;
}

void GooglePlayServiceManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

engine::Routine GooglePlayServiceManager::HandleLogin() {
    ++loginAttempts;
    co_return;
}

void GooglePlayServiceManager::OnConnectClick(bool signIn) {
    loginDone = false;
    platform::Achievements::Current().SignIn();
    loginDone = true;
    // A device linked at the player's request signs in by itself at the next start.
    if (signIn) UplayerPrefs::SetInt(ToString(ENUM_prefsKeys::PlayServiceSignIn), kLinked);
    AchievementManager::CheckAllPendingPlaneLevelAchievements(CarRepository::lastFreeCar);
    AchievementManager::CheckAllPendingAchievementsOnLogin();
}

bool GooglePlayServiceManager::GetConnectionState() const {
    return platform::Achievements::Current().IsSignedIn();
}

std::string GooglePlayServiceManager::PlayerId() const {
    return platform::Achievements::Current().PlayerId();
}

std::string GooglePlayServiceManager::PlayerName() const {
    return platform::Achievements::Current().PlayerName();
}

void GooglePlayServiceManager::UnlockAchievement(const std::string& id, double progress) {
    achievementReports.push_back({id, progress});
    platform::Achievements& platform = platform::Achievements::Current();
    if (platform.IsSignedIn()) platform.ReportProgress(id, progress, nullptr);
}

void GooglePlayServiceManager::SignOutForLoadFailed(bool silence) {
    signOutsForLoadFailed.push_back(silence);
}
