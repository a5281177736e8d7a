/*
 * Gives the scripted reachability when there is one, and otherwise derives it from the offline
 * launch setting at each call. The carrier state is reported only when a script sets it.
 */
#include "platform/Reachability.h"

#include "engine/core/Statics.h"
#include "platform/LaunchSettings.h"

namespace platform {
namespace {
std::optional<NetworkReachability> scripted;
engine::StaticReset reset([] { scripted.reset(); });
}  // namespace

NetworkReachability Reachability::Current() {
    if (scripted) return *scripted;
    return LaunchSettings::Current().offline ? NetworkReachability::NotReachable
                                             : NetworkReachability::ReachableViaLocalAreaNetwork;
}

void Reachability::Script(std::optional<NetworkReachability> state) {
    scripted = state;
}

}  // namespace platform
