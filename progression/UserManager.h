#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class UserManager : public engine::Component {
  public:
    static inline std::string userName = "-1";

    // The session's loads and save of the profile; not built yet.
    static engine::Routine LoadPofileId();
    static engine::Routine LoadFlagId();
    static void SaveUserNameAndProfileId() {}
};
