#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {

// The Android side of the device: runtime permissions and the maker's Java plugins. This machine
// has neither; each request is recorded so that the game and the tests can see what was asked.
class AndroidBridge {
  public:
    struct StaticCall {
        std::string className;
        std::string method;
        bool withActivity = false;
        bool operator==(const StaticCall&) const = default;
    };

    // Asks for a runtime permission; the answer never comes back on this machine.
    static void RequestPermission(const std::string& permission);
    // Calls a static method of a plugin class, with the current activity as its one argument
    // when asked. False when the class is not on the device (always, here).
    static bool CallStatic(const std::string& className, const std::string& method, bool withActivity);

    // Whether an installed app answers the package's launch intent (none here), and the start
    // of its activity, recorded.
    static bool HasLaunchIntent(const std::string& package);
    static void StartLaunchIntent(const std::string& package);

    // The data of the intent that launched the app (its deep link; empty when there is none).
    // Here it is the link given on the command line.
    static std::string IntentDataString();
    static void SetIntentData(std::string data);
    // Links that arrive while the app runs go to every listener, in the order they were added.
    using DeepLinkListener = std::function<void(const std::string&)>;
    static void AddDeepLinkListener(DeepLinkListener listener);
    static void DeliverDeepLink(const std::string& link);

    static const std::vector<std::string>& permissionRequests();
    static const std::vector<std::string>& launchedPackages();
    static const std::vector<StaticCall>& staticCalls();
};

}  // namespace platform
