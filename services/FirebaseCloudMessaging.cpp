#include "services/FirebaseCloudMessaging.h"

#include "engine/core/Statics.h"

namespace {
engine::StaticReset reset([] {
    FirebaseCloudMessaging::rewardId = "-1";
    FirebaseCloudMessaging::oneTimeCheck = false;
});
}  // namespace
