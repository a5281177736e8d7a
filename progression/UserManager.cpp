#include "progression/UserManager.h"

#include "engine/core/Statics.h"

namespace {
engine::StaticReset reset([] { UserManager::userName = "-1"; });
}  // namespace
