#pragma once

#include <functional>

namespace platform {

// The social network's app events. Only the app activation is used; here it is counted.
class SocialSdk {
  public:
    static bool IsInitialized();
    // Initialises and then calls `done`.
    static void Init(const std::function<void()>& done);
    static void ActivateApp();
    static int activations();
};

}  // namespace platform
