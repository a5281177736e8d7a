#include "services/ForceUpdateController.h"

#include "engine/core/Statics.h"

namespace {
engine::StaticReset reset([] { ForceUpdateController::versionState = ENUM_versionCode::not_intialize; });
}  // namespace
