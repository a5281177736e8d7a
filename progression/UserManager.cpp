/*
 * Keeps the player's name, picture and flag, and moves them between memory and the preferences.
 * The name is static and exists without an instance, while the picture and flag numbers belong to
 * `ins`. The two load routines read a stored number first, wait for the matching gallery list and
 * then fit the number to that list's length. SaveUserNameAndProfileId writes all three values
 * back.
 */
#include "progression/UserManager.h"

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string_view>

#include "engine/core/Application.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/UplayerPrefs.h"
#include "platform/DeviceInfo.h"
#include "progression/ProfileFlagManager.h"
#include "progression/ProfileGalleryManager.h"

namespace {
// Puts the statics back to their starting values, the name to the same "-1" that its declaration
// gives.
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

namespace {
// The fallback name reaches the server with the after-offline sign-in, so it must differ between
// installations: the draw is seeded by the device and the data folder, not by the game's
// fixed-seed generator, and so stays the same for one installation from run to run.
std::optional<std::mt19937> nameGenerator;
// Dropping the generator makes the next draw seed it again, so the sequence of names restarts from
// its first one.
engine::StaticReset resetNames([] { nameGenerator.reset(); });

// Seeds the generator on first use and then hands out the same one, so a second name in the same
// run continues the sequence and does not repeat the first.
std::mt19937& NameGenerator() {
    if (!nameGenerator) {
        const std::string installation = platform::DeviceInfo::UniqueIdentifier() + "\n" +
                                         engine::Application::persistentDataPath().string();
        nameGenerator.emplace(static_cast<uint32_t>(std::hash<std::string>{}(installation)));
    }
    return *nameGenerator;
}
}  // namespace

std::string UserManager::GenerateNewUserName() {
    static constexpr std::string_view kCharacters = "abcdefghijklmnopqrstuvwxyz0123456789";
    // Both bounds are inclusive, hence size() - 1: the 36 characters have positions 0 to 35.
    std::uniform_int_distribution<size_t> pick(0, kCharacters.size() - 1);
    std::string name;
    for (int i = 0; i < 10; ++i) name += kCharacters[pick(NameGenerator())];
    return name;
}

namespace {
std::string Key(ENUM_prefsKeys key) {
    return ToString(key);
}

// An empty list counts as not there yet. LoadPofileId relies on this: with at least one picture,
// its last position cannot be -1.
bool PicturesListed() {
    return ProfileGalleryManager::ins && !ProfileGalleryManager::ins->profiles.empty();
}

bool FlagsListed() {
    return ProfileFlagManager::ins && !ProfileFlagManager::ins->profiles.empty();
}
}  // namespace

// The stored number is visible in profileId during the wait, before it is fitted to the list. With
// five pictures, a stored 9 ends as 4 and a stored -3 as 0.
engine::Routine UserManager::LoadPofileId() {
    if (!ins) co_return;
    ins->profileId = UplayerPrefs::GetInt(Key(ENUM_prefsKeys::ProfileId), 0);
    while (!PicturesListed()) co_await engine::WaitForSeconds(kListWaitSeconds);
    // The manager may have been destroyed during the wait, so `ins` is checked again before it is
    // used.
    if (!ins) co_return;
    const std::vector<std::string>& pictures = ProfileGalleryManager::ins->profiles;
    const int last = static_cast<int>(pictures.size()) - 1;
    if (ins->profileId > last) ins->profileId = last;
    // A negative number in the store would index before the list.
    if (ins->profileId < 0) ins->profileId = 0;
    ins->profileImage = pictures[static_cast<size_t>(ins->profileId)];
}

// Follows the same steps as LoadPofileId, but the number is 1-based: the upper limit is the count
// itself and not the count less one. With 200 flags, a stored 250 becomes 200 while 200 stays.
engine::Routine UserManager::LoadFlagId() {
    if (!ins) co_return;
    ins->flagId = UplayerPrefs::GetInt(Key(ENUM_prefsKeys::FlagId), 0);
    while (!FlagsListed()) co_await engine::WaitForSeconds(kListWaitSeconds);
    if (!ins) co_return;
    const int flags = static_cast<int>(ProfileFlagManager::ins->profiles.size());
    if (ins->flagId > flags) ins->flagId = flags;
}

// The name is saved even when there is no instance, since it is static; the two numbers need one.
void UserManager::SaveUserNameAndProfileId() {
    UplayerPrefs::SetString(Key(ENUM_prefsKeys::userName), userName);
    if (!ins) return;
    UplayerPrefs::SetInt(Key(ENUM_prefsKeys::ProfileId), ins->profileId);
    UplayerPrefs::SetInt(Key(ENUM_prefsKeys::FlagId), ins->flagId);
}

nlohmann::json UserManager::DumpState() const {
    return {
        {"userName", userName}, {"profileId", profileId}, {"profileImage", profileImage}, {"flagId", flagId}};
}
