#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class ServerApi : public engine::Component {
  public:
    static inline bool deviceReachable = true;

    static bool CheckInternetConnection();
    // Asks the server for the player's name; not built yet, so the callback is never called.
    static engine::Routine LoadUserName(std::function<void(bool)> callBack);
};
