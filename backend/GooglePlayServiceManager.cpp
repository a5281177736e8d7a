#include "backend/GooglePlayServiceManager.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"

namespace {
engine::StaticReset reset([] { GooglePlayServiceManager::ins = nullptr; });
}  // namespace

void GooglePlayServiceManager::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void GooglePlayServiceManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

engine::Routine GooglePlayServiceManager::HandleLogin() {
    ++loginAttempts;
    co_return;
}

void GooglePlayServiceManager::UnlockAchievement(const std::string& id, double progress) {
    achievementReports.push_back({id, progress});
}

void GooglePlayServiceManager::SignOutForLoadFailed(bool silence) {
    signOutsForLoadFailed.push_back(silence);
}
