#include "services/CustomNotificationHelper.h"

#include "foundations/LogManager.h"
#include "platform/AndroidBridge.h"

void CustomNotificationHelper::Start() {
    ajc = kPluginClass;
}

void CustomNotificationHelper::ReceiveFromAndroid(const std::string& /*message*/) {
    // The plugin takes the push SDK's current activity as its one argument.
    if (!platform::AndroidBridge::CallStatic(ajc.empty() ? kPluginClass : ajc, "sendNotification", true))
        LogManager::Warning(std::string("CustomNotification: ") + kPluginClass + " is not on the device");
}
