#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class UserManager : public engine::Component {
  public:
    static inline std::string userName = "-1";

    // Ten characters drawn from a-z and 0-9.
    static std::string GenerateNewUserName();
    static void SetUsername(const std::string& name) { userName = name; }

    // The session's loads and save of the profile; not built yet.
    static engine::Routine LoadPofileId();
    static engine::Routine LoadFlagId();
    static void SaveUserNameAndProfileId() {}
};
