#pragma once

#include <string>

#include "engine/core/Component.h"

class UserManager : public engine::Component {
  public:
    static inline std::string userName = "-1";
};
