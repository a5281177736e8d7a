/*
 * Takes the notification delay from the configuration at start, and cancels the game's
 * notifications if custom ones are off. Without a configuration it does neither.
 */
#include "services/MobileNotificationManager.h"

#include "engine/core/Statics.h"
#include "foundations/GameConfig.h"
#include "services/GameNotificationsManager.h"

namespace {
engine::StaticReset reset([] {
    MobileNotificationManager::identifier.clear();
    MobileNotificationManager::fireTime = 120;
});
}  // namespace

void MobileNotificationManager::Start() {
    if (!GameConfig::Ins) return;
    fireTime = GameConfig::Ins->notificationFireTime;
    if (!GameConfig::Ins->localCustomNotification) GameNotificationsManager::CancelAllNotifications();
}
