#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class ServerApi : public engine::Component {
  public:
    static inline ServerApi* ins = nullptr;
    // The device's reachability; no request is sent.
    static bool CheckInternetConnection();

    // Stand-in until the API client is built: sends nothing and, like the real call once its
    // request is queued, ends one frame later.
    engine::Routine Authenticate(std::string userName, bool connectionCheckedBefore);
    // Stand-ins until the API client is built: they send nothing. Virtual so a test can stand in.
    virtual engine::Routine ConfigGame();
    virtual engine::Routine RefreshToken();
    // Asks the server for the player's name; not built yet, so the callback is never called.
    static engine::Routine LoadUserName(std::function<void(bool)> callBack);

    // Set while restored or switched account data is being written.
    bool isRestoring = false;
    // Stand-ins until the API client is built; virtual so a test can answer. Nothing is sent:
    // a forced-reward report answers (false, text), a pushed-reward claim answers 0 diamonds.
    virtual engine::Routine ForceRewardReport(std::string rewardValue, std::string rewardType,
                                              std::function<void(bool, std::string)> callBack);
    virtual engine::Routine NotificationRewards(std::string rewardId, std::function<void(int)> callBack);
    virtual engine::Routine GetPlayerInfoAndroid();

  protected:
    void Awake() override;
    void OnDestroy() override;
};
