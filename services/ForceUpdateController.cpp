/*
 * Keeps the update state in a static, so it can be set and read without a component, while the
 * first live component becomes the shared instance.
 */
#include "services/ForceUpdateController.h"

#include <string>

#include "engine/core/Application.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "platform/Links.h"

namespace {
engine::StaticReset reset([] {
    ForceUpdateController::versionState = ENUM_versionCode::not_intialize;
    ForceUpdateController::ins = nullptr;
});
}  // namespace

void ForceUpdateController::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void ForceUpdateController::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void ForceUpdateController::UpdateButton() {
    // The identifier is appended directly, so the prefix has to end in "id=".
    platform::Links::Current().Open(std::string(kStoreLinkPrefix) + engine::Application::identifier);
}
