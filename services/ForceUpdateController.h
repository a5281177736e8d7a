#pragma once

#include "engine/core/Component.h"

enum class ENUM_versionCode { not_intialize = 0, normal_state = 1, force_update = 2, optional_update = 3 };

// The app-version check. So far its result, which the sign-in settles as normal when offline.
class ForceUpdateController : public engine::Component {
  public:
    static inline ENUM_versionCode versionState = ENUM_versionCode::not_intialize;
};
