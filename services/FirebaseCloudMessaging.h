#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

// The push-messaging mailbox: a reward to claim ("rewardId", "-1" when none) and whether the
// one-time offer is to be checked, kept for the whole process. Its component asks for the
// device's push token once the analytics services are ready; the answer is not kept, and no
// push message is handled.
class FirebaseCloudMessaging : public engine::Component {
  public:
    static constexpr double kTokenDelaySeconds = 2;
    static inline std::string rewardId = "-1";
    static inline bool oneTimeCheck = false;

    static const std::string& GetRewardId() { return rewardId; }
    static void ResetRewardId() { rewardId = "-1"; }
    static bool OneTimeOfferCheck() { return oneTimeCheck; }

  protected:
    void Start() override;

  private:
    engine::Routine RequestToken();
};
