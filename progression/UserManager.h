#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/StateDump.h"

// The player's identity on the device: name, picture and country flag.
class UserManager : public engine::Component, public engine::StateSource {
  public:
    static constexpr double kListWaitSeconds = 2;

    static inline UserManager* ins = nullptr;
    static inline std::string userName = "-1";

    // Position of the chosen picture in the picture list, 0-based; the API and the leaderboard
    // records use profileId + 1.
    int profileId = 0;
    // The chosen picture's sprite.
    std::string profileImage;
    // The chosen country: 1-based number in the country table.
    int flagId = 0;

    // Ten characters drawn from a-z and 0-9.
    static std::string GenerateNewUserName();
    static void SetUsername(const std::string& name) { userName = name; }

    // The loads at game start: each waits, two seconds at a time, until its gallery list is there.
    static engine::Routine LoadPofileId();
    static engine::Routine LoadFlagId();
    // userName, profileId and flagId to the preferences, with the save of the whole game.
    static void SaveUserNameAndProfileId();

    const std::string& GetUserName() const { return userName; }
    int GetProfileId() const { return profileId; }
    int GetFlagId() const { return flagId; }
    const std::string& GetProfileImage() const { return profileImage; }
    void SetProfileInfo(const std::string& picture, int index) {
        profileImage = picture;
        profileId = index;
    }
    void SetFlagInfo(const std::string& /*picture*/, int index) { flagId = index; }

    std::string StateName() const override { return "UserManager"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void OnDestroy() override;
};
