#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "services/LocalNotificationManager.h"

// The configured reminder delay and picture; its sends do nothing.
class LocalNotificationHelper : public engine::Component {
  public:
    static inline LocalNotificationHelper* ins = nullptr;

    std::vector<LocalNotificationManager::notificationTitle> notifMessage;
    int delay_min = 1;
    std::string imageUrl;

    void SendNotification(const std::string& /*title*/, const std::string& /*message*/, int /*fireTime*/,
                          const std::string& /*channel_id*/) {}
    void CancelAllLoaclNotifications() {}
    void DailyRewardLocalNotification(int /*delaySeconds*/) {}

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
