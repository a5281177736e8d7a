/*
 * Holds one settings value for the whole process, which Set replaces whole and the reset returns
 * to defaults.
 */
#include "platform/LaunchSettings.h"

#include "engine/core/Statics.h"

namespace platform {
namespace {
LaunchSettings current;
engine::StaticReset reset([] { current = LaunchSettings{}; });
}  // namespace

const LaunchSettings& LaunchSettings::Current() {
    return current;
}

void LaunchSettings::Set(LaunchSettings settings) {
    current = std::move(settings);
}

}  // namespace platform
