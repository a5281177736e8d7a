/*
 * Gives the run an id and a clock when the component starts, and freezes the clock when it is
 * destroyed, so the uptime can still be read afterwards.
 */
#include "services/SessionController.h"

#include <cmath>

#include "engine/core/Time.h"
#include "platform/DeviceInfo.h"

void SessionController::Start() {
    sessionId_ = platform::DeviceInfo::NewGuid();
    clockStart_ = engine::Time::realtimeSinceStartup;
}

void SessionController::OnDestroy() {
    if (clockStart_ >= 0) stoppedAt_ = engine::Time::realtimeSinceStartup;
    Singleton<SessionController>::OnDestroy();
}

int64_t SessionController::SessionUptime() const {
    if (clockStart_ < 0) return 0;
    const double end = stoppedAt_ >= 0 ? stoppedAt_ : engine::Time::realtimeSinceStartup;
    // Rounds down: 1.2345 seconds give 1234.
    return static_cast<int64_t>(std::floor((end - clockStart_) * 1000));
}
