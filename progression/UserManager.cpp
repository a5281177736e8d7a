#include "progression/UserManager.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"

namespace {
engine::StaticReset reset([] {
    UserManager::userName = "-1";
    UserManager::ins = nullptr;
});
}  // namespace

void UserManager::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void UserManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

std::string UserManager::profileImage() const {
    return "profile_" + std::to_string(profileId + 1);
}

engine::Routine UserManager::LoadPofileId() {
    co_return;
}

engine::Routine UserManager::LoadFlagId() {
    co_return;
}
