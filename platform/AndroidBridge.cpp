/*
 * Stands in for the Android side by taking notes: permission requests, static calls and package
 * launches are added to lists that can be read back, and nothing is started. Intent data is a
 * single string that stays until it is set again or reset. Deep links go straight to the
 * registered listeners. All state is static and shared by every caller.
 */
#include "platform/AndroidBridge.h"

#include "engine/core/Statics.h"

namespace platform {
namespace {
std::vector<std::string> permissions;
std::vector<AndroidBridge::StaticCall> calls;
std::vector<std::string> launched;
std::string intentData;
std::vector<AndroidBridge::DeepLinkListener> deepLinkListeners;
// Lists are emptied in place, so references handed out by the getters stay valid and simply see
// empty lists.
engine::StaticReset reset([] {
    intentData.clear();
    deepLinkListeners.clear();
    permissions.clear();
    calls.clear();
    launched.clear();
});
}  // namespace

void AndroidBridge::RequestPermission(const std::string& permission) {
    permissions.push_back(permission);
}

bool AndroidBridge::CallStatic(const std::string& className, const std::string& method, bool withActivity) {
    calls.push_back({className, method, withActivity});
    // The call is noted, but the answer is false for every class and method.
    return false;
}

bool AndroidBridge::HasLaunchIntent(const std::string& /*package*/) {
    return false;
}

void AndroidBridge::StartLaunchIntent(const std::string& package) {
    // Noted even though HasLaunchIntent answers false for every package.
    launched.push_back(package);
}

std::string AndroidBridge::IntentDataString() {
    return intentData;
}

void AndroidBridge::SetIntentData(std::string data) {
    intentData = std::move(data);
}

void AndroidBridge::AddDeepLinkListener(DeepLinkListener listener) {
    deepLinkListeners.push_back(std::move(listener));
}

// Calls listeners in the order they were added. The link is not stored, so IntentDataString does
// not change.
void AndroidBridge::DeliverDeepLink(const std::string& link) {
    // A listener may add another; it hears the next link.
    const std::vector<DeepLinkListener> listeners = deepLinkListeners;
    for (const DeepLinkListener& listener : listeners) listener(link);
}

// Returns the live list, which grows with later launches; copy it to compare before and after.
const std::vector<std::string>& AndroidBridge::launchedPackages() {
    return launched;
}

const std::vector<std::string>& AndroidBridge::permissionRequests() {
    return permissions;
}

const std::vector<AndroidBridge::StaticCall>& AndroidBridge::staticCalls() {
    return calls;
}

}  // namespace platform
