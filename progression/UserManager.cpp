#include "progression/UserManager.h"

#include <functional>
#include <optional>
#include <random>
#include <string_view>

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "platform/DeviceInfo.h"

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

namespace {
// The fallback name reaches the server with the after-offline sign-in, so it must differ between
// devices: the draw is seeded by the device, not by the game's fixed-seed generator, and so stays
// the same on one device from run to run.
std::optional<std::mt19937> nameGenerator;
engine::StaticReset resetNames([] { nameGenerator.reset(); });

std::mt19937& NameGenerator() {
    if (!nameGenerator)
        nameGenerator.emplace(
            static_cast<uint32_t>(std::hash<std::string>{}(platform::DeviceInfo::UniqueIdentifier())));
    return *nameGenerator;
}
}  // namespace

std::string UserManager::GenerateNewUserName() {
    static constexpr std::string_view kCharacters = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::uniform_int_distribution<size_t> pick(0, kCharacters.size() - 1);
    std::string name;
    for (int i = 0; i < 10; ++i) name += kCharacters[pick(NameGenerator())];
    return name;
}

engine::Routine UserManager::LoadPofileId() {
    co_return;
}

engine::Routine UserManager::LoadFlagId() {
    co_return;
}
