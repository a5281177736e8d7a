#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "services/LocalNotificationManager.h"

// Custom local notifications of the server configuration: when it switches them off, every
// notification of the game is cancelled at start.
class MobileNotificationManager : public engine::Component {
  public:
    static inline std::string identifier;
    static inline int upperLimit = 23;
    static inline int lowerLimit = 9;
    static inline int fireTime = 120;
    static inline int repeatInterval = 12;

    std::vector<LocalNotificationManager::notificationTitle> notifMessage;

    // The exit button's call; nothing is scheduled from here.
    static void SetNotification() {}

  protected:
    void Start() override;
};
