#include "platform/AndroidBridge.h"

#include "engine/core/Statics.h"

namespace platform {
namespace {
std::vector<std::string> permissions;
std::vector<AndroidBridge::StaticCall> calls;
engine::StaticReset reset([] {
    permissions.clear();
    calls.clear();
});
}  // namespace

void AndroidBridge::RequestPermission(const std::string& permission) {
    permissions.push_back(permission);
}

bool AndroidBridge::CallStatic(const std::string& className, const std::string& method, bool withActivity) {
    calls.push_back({className, method, withActivity});
    return false;
}

const std::vector<std::string>& AndroidBridge::permissionRequests() {
    return permissions;
}

const std::vector<AndroidBridge::StaticCall>& AndroidBridge::staticCalls() {
    return calls;
}

}  // namespace platform
