#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class ServerApi : public engine::Component {
  public:
    static inline ServerApi* ins = nullptr;
    static inline bool deviceReachable = true;

    static bool CheckInternetConnection();

    // Stand-in until the API client is built: sends nothing and, like the real call once its
    // request is queued, ends one frame later.
    engine::Routine Authenticate(std::string userName, bool connectionCheckedBefore);
    // Stand-ins until the API client is built: they send nothing. Virtual so a test can stand in.
    virtual engine::Routine ConfigGame();
    virtual engine::Routine RefreshToken();
    // Asks the server for the player's name; not built yet, so the callback is never called.
    static engine::Routine LoadUserName(std::function<void(bool)> callBack);

  protected:
    void Awake() override;
    void OnDestroy() override;
};
