#pragma once

#include <functional>
#include <string>

namespace platform {

// The push-messaging service. This machine receives no push messages; a token request is
// answered at once with a token of the device, and counted.
class PushMessaging {
  public:
    static void RequestToken(const std::function<void(const std::string& token)>& answer);
    static int tokenRequests();
};

}  // namespace platform
