#include "backend/ServerApi.h"

#include "engine/core/Statics.h"

namespace {
engine::StaticReset reset([] { ServerApi::deviceReachable = true; });
}  // namespace

bool ServerApi::CheckInternetConnection() {
    return deviceReachable;
}
