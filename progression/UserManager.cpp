#include "progression/UserManager.h"

#include <string_view>

#include "engine/core/Random.h"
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

std::string UserManager::GenerateNewUserName() {
    static constexpr std::string_view kCharacters = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string name;
    for (int i = 0; i < 10; ++i)
        name +=
            kCharacters[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(kCharacters.size())))];
    return name;
}

engine::Routine UserManager::LoadPofileId() {
    co_return;
}

engine::Routine UserManager::LoadFlagId() {
    co_return;
}
