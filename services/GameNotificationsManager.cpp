#include "services/GameNotificationsManager.h"

#include <chrono>
#include <exception>

#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "platform/Notifications.h"

namespace {
engine::StaticReset reset([] { GameNotificationsManager::ins = nullptr; });
}  // namespace

void GameNotificationsManager::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void GameNotificationsManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void GameNotificationsManager::SendOfflineNotifAndroid(const std::string& title, const std::string& text,
                                                       const std::string& smallIcon,
                                                       const std::string& largeIcon, int minutesFromNow,
                                                       const std::string& channelId) {
    try {
        const engine::SystemTime fireTime =
            engine::DeviceClock::UtcNow() + std::chrono::minutes(minutesFromNow);
        platform::Notifications::Current().Schedule({channelId, title, text, smallIcon, largeIcon, fireTime});
    } catch (const std::exception& e) {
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
