#include "services/CustomNotificationManager.h"

#include "engine/core/Statics.h"

namespace {
engine::StaticReset reset([] { CustomNotificationManager::rewardId = "-1"; });
}  // namespace
