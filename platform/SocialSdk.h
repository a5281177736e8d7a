#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace platform {

// The social network's SDK: initialisation, the app activation and app events. Here activations
// are counted and app events go to the analytics log under the service "social".
class SocialSdk {
  public:
    using Parameters = std::map<std::string, std::string>;

    static bool IsInitialized();
    // Initialises and then calls `done`.
    static void Init(const std::function<void()>& done);
    static void ActivateApp();
    static int activations();
    // An app event with an optional value to sum and text parameters.
    static void LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                            const Parameters& parameters);
};

}  // namespace platform
