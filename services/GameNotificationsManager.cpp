/*
 * Registers the game's notification channels, schedules and cancels local notifications, and
 * reacts to the one that opened the game or arrives while it runs. Both the launch intent and the
 * received event end in HandleNotificationClick, which compares the intent text with the channel
 * ids. A match on one of the three numbered offline channels sets the reward flag and starts the
 * offline-days check.
 */
#include "services/GameNotificationsManager.h"

#include <chrono>
#include <exception>

#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "foundations/LogManager.h"
#include "foundations/TimeManager.h"
#include "ui/HudEvenetHandler.h"

namespace {
engine::StaticReset reset([] { GameNotificationsManager::ins = nullptr; });
}  // namespace

void GameNotificationsManager::Awake() {
    // The newest component takes over the shared pointer, unlike a first-come claim, so after a
    // scene change ins refers to the new scene's object.
    engine::ClaimNewestInstance(ins, this);
    platform::Notifications& service = platform::Notifications::Current();
    for (const platform::NotificationChannel* channel :
         {&offlineChannel, &DailyChanel, &offlineChannelOne, &offlineChannelTwo, &offlineChannelThree})
        service.RegisterChannel(*channel);
    // The lambda captures this, so the handle is kept for OnDestroy to remove the listener; one
    // left behind would call into a destroyed object.
    receivedListener_ =
        service.AddReceivedListener([this](const std::string& data) { OnNotificationReceived(data); });
    const std::optional<std::string> intent = service.LaunchIntent();
    if (!intent) {
        // Every ordinary start says so: it goes through the diagnostic log's gate.
        LogManager::Log("Game was NOT opened from a notification.");
        return;
    }
    engine::Debug::Log("Game WAS opened from a notification!");
    engine::Debug::Log("IntentData: " + *intent);
    // Runs after the channels are registered and the listener is in place, so a launch
    // notification is handled with the setup complete.
    HandleNotificationClick(*intent);
}

void GameNotificationsManager::OnDestroy() {
    platform::Notifications::Current().RemoveReceivedListener(receivedListener_);
    engine::ReleaseInstance(ins, this);
}

void GameNotificationsManager::OnNotificationReceived(const std::string& intentData) {
    engine::Debug::Log("Notification event received!");
    engine::Debug::Log("IntentData: " + intentData);
    HandleNotificationClick(intentData);
}

void GameNotificationsManager::HandleNotificationClick(const std::string& intentData) {
    engine::Debug::Log("Handling notification: " + intentData);
    // Recorded before any test, so unknown and repeated intents show up in DumpState as well.
    handled_.push_back(intentData);
    if (intentData == offlineChannelOne.id || intentData == offlineChannelTwo.id ||
        intentData == offlineChannelThree.id) {
        engine::Debug::Log("Notification clicked for " + intentData);
        // Without a HUD the click ends here: the reward flag stays as it was and no offline check
        // starts.
        if (!HudEvenetHandler::ins) return;
        // Set first: with network time known, the check answers before the call returns.
        isNotificationReward = true;
        if (TimeManager::ins) TimeManager::ins->GetOfflineDays();
    } else if (intentData == DailyChanel.id) {
        engine::Debug::Log("Daily reward notification clicked.");
    } else if (intentData == offlineChannel.id) {
        engine::Debug::Log("Offline notification clicked.");
    } else {
        engine::Debug::Log("Unknown notification: " + intentData);
    }
}

void GameNotificationsManager::SendOfflineNotifAndroid(const std::string& title, const std::string& text,
                                                       const std::string& smallIcon,
                                                       const std::string& largeIcon, int minutesFromNow,
                                                       const std::string& channelId) {
    using platform::NotificationStatus;
    try {
        platform::Notifications& service = platform::Notifications::Current();
        // Counted from the device's UTC clock, so a time zone change does not shift it: 90 minutes
        // asked for at 10:00 UTC gives 11:30 UTC.
        const engine::SystemTime fireTime =
            engine::DeviceClock::UtcNow() + std::chrono::minutes(minutesFromNow);
        // The channel id goes in twice, first as the channel and last as the text carried along,
        // which lets the click handler tell channels apart by id.
        const platform::LocalNotification notification{channelId, title,    text,     smallIcon,
                                                       largeIcon, fireTime, channelId};
        const int id = service.Send(notification, channelId);
        // The status reported right after sending decides the follow-up: a scheduled notification
        // is updated under the same id, a delivered one is cancelled, and an unknown one is sent a
        // second time. Any other status needs nothing more.
        if (service.Status(id) == NotificationStatus::Scheduled) {
            service.Update(id, notification, channelId);
        } else if (service.Status(id) == NotificationStatus::Delivered) {
            service.Cancel(id);
        } else if (service.Status(id) == NotificationStatus::Unknown) {
            service.Send(notification, channelId);
        }
    } catch (const std::exception& e) {
        // A platform failure ends as a warning naming the channel, so a caller scheduling several
        // notifications can go on with the next.
        engine::Debug::LogWarning(std::string("Notification on ") + channelId +
                                  " not scheduled: " + e.what());
    }
}

void GameNotificationsManager::CancelAllNotifications() {
    try {
        platform::Notifications::Current().CancelAll();
    } catch (const std::exception& e) {
        engine::Debug::LogWarning(std::string("Notifications not cancelled: ") + e.what());
    }
}

nlohmann::json GameNotificationsManager::DumpState() const {
    nlohmann::json channels = nlohmann::json::array();
    // Lists the channels the platform service reports, not this component's own fields, so the
    // dump shows what was really registered.
    for (const platform::NotificationChannel& c : platform::Notifications::Current().Channels())
        channels.push_back({{"id", c.id}, {"name", c.name}, {"importance", c.importance}});
    return {{"isNotificationReward", isNotificationReward}, {"channels", channels}, {"handled", handled_}};
}
