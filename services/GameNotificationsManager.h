#pragma once

#include <string>

#include "engine/core/Component.h"

// Local notifications of the game, through the device's notification service.
class GameNotificationsManager : public engine::Component {
  public:
    static inline GameNotificationsManager* ins = nullptr;

    // A come-back reward announced by a notification is pending.
    bool isNotificationReward = false;

    // One notification `minutesFromNow` from now on the channel; failures are swallowed.
    static void SendOfflineNotifAndroid(const std::string& title, const std::string& text,
                                        const std::string& smallIcon, const std::string& largeIcon,
                                        int minutesFromNow, const std::string& channelId);
    // Every shown and every scheduled notification.
    static void CancelAllNotifications();

  protected:
    void Awake() override;
    void OnDestroy() override;
};
