#pragma once

#include "engine/core/Component.h"

class ServerApi : public engine::Component {
  public:
    static inline bool deviceReachable = true;

    static bool CheckInternetConnection();
};
