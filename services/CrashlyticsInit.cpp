#include "services/CrashlyticsInit.h"

#include "engine/core/Object.h"
#include "engine/core/Statics.h"
#include "platform/Analytics.h"

namespace {
engine::StaticReset reset([] { CrashlyticsInit::isAvailable = false; });
}  // namespace

// A failure anywhere ends the check in silence: no retry, the flag keeps what it had.
void CrashlyticsInit::Awake() {
    engine::Ref<CrashlyticsInit> self(this);
    try {
        waiting_ = true;
        platform::Analytics::Current().CheckAndFixDependencies(
            [self](platform::Analytics::DependencyStatus status) {
                if (self) self->waiting_ = false;
                isAvailable = status == platform::Analytics::DependencyStatus::Available;
                if (isAvailable) platform::Analytics::Current().SetCollectionEnabled(true);
            });
    } catch (const std::exception&) {
        waiting_ = false;
    }
}

// Asks for the check's answer until it came; then leaves the pass for good.
void CrashlyticsInit::Update() {
    if (!waiting_) {
        SetUpdating(false);
        return;
    }
    try {
        platform::Analytics::Current().Update();
    } catch (const std::exception&) {
        waiting_ = false;
    }
}
