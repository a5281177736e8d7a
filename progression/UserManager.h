#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class UserManager : public engine::Component {
  public:
    static inline UserManager* ins = nullptr;
    static inline std::string userName = "-1";

    // Ten characters drawn from a-z and 0-9.
    static std::string GenerateNewUserName();
    static void SetUsername(const std::string& name) { userName = name; }

    // The player's picture (0-based) and country flag (1-based, 0 before one is chosen); the
    // profile pages set them.
    int profileId = 0;
    int flagId = 0;

    // The session's loads and save of the profile; not built yet.
    static engine::Routine LoadPofileId();
    static engine::Routine LoadFlagId();
    static void SaveUserNameAndProfileId() {}
    // The sprite of the player's picture.
    std::string profileImage() const;

  protected:
    void Awake() override;
    void OnDestroy() override;
};
