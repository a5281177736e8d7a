#include "progression/UserManager.h"

#include "engine/core/Statics.h"

namespace {
engine::StaticReset reset([] { UserManager::userName = "-1"; });
}  // namespace

engine::Routine UserManager::LoadPofileId() {
    co_return;
}

engine::Routine UserManager::LoadFlagId() {
    co_return;
}
