#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/StateDump.h"
#include "platform/Notifications.h"

// Local notifications of the game, through the device's notification service: the reminder
// channels, scheduling one reminder, and the notification the player tapped (the one that
// opened the game, or one that arrived while it runs). The newest instance wins.
class GameNotificationsManager : public engine::Component, public engine::StateSource {
  public:
    static constexpr int kImportanceHigh = 4;
    static inline GameNotificationsManager* ins = nullptr;

    platform::NotificationChannel offlineChannel{"Offline_id", "Offline Channel",
                                                 "Remember to claim Offline earnings.", kImportanceHigh};
    platform::NotificationChannel DailyChanel{"DailyReward_Id", "Daily Reward",
                                              "Remember to get Daily Reward!", kImportanceHigh};
    platform::NotificationChannel offlineChannelOne{"Offline_id_one", "Offline Channel",
                                                    "Remember to claim Offline earnings.", kImportanceHigh};
    platform::NotificationChannel offlineChannelTwo{"Offline_id_two", "Offline Channel",
                                                    "Remember to claim Offline earnings.", kImportanceHigh};
    platform::NotificationChannel offlineChannelThree{"Offline_id_three", "Offline Channel",
                                                      "Remember to claim Offline earnings.", kImportanceHigh};

    // A come-back reminder was tapped; the absence check reads and clears it.
    bool isNotificationReward = false;

    // One notification `minutesFromNow` from now on the channel, its intent data the channel id;
    // a reminder still scheduled is updated with the same content, one delivered already is
    // cancelled, one the service does not know is sent once more. Failures are swallowed.
    static void SendOfflineNotifAndroid(const std::string& title, const std::string& text,
                                        const std::string& smallIcon, const std::string& largeIcon,
                                        int minutesFromNow, const std::string& channelId);
    // Every shown and every scheduled notification.
    static void CancelAllNotifications();
    // A tap on a notification with this intent data.
    void HandleNotificationClick(const std::string& intentData);

    std::string StateName() const override { return "GameNotificationsManager"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void OnNotificationReceived(const std::string& intentData);
    int receivedListener_ = 0;
    std::vector<std::string> handled_;
};
