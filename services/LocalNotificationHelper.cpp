/*
 * Copies the reminder delay and picture from the game configuration when the component starts;
 * with no configuration both fields keep their defaults.
 */
#include "services/LocalNotificationHelper.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "foundations/GameConfig.h"

namespace {
engine::StaticReset reset([] { LocalNotificationHelper::ins = nullptr; });
}  // namespace

void LocalNotificationHelper::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void LocalNotificationHelper::Start() {
    if (!GameConfig::Ins) return;
    delay_min = GameConfig::Ins->notificationFireTime;
    // An empty configured picture leaves imageUrl as it was.
    if (!GameConfig::Ins->localNotificationImage.empty()) imageUrl = GameConfig::Ins->localNotificationImage;
}

void LocalNotificationHelper::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}
