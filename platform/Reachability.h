#pragma once

#include <optional>

namespace platform {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// The device's network reachability. On a desktop the network counts as the local network;
// an offline launch has none. Tests script it.
class Reachability {
  public:
    static NetworkReachability Current();
    // A scripted state in place of the launch settings; none goes back to them.
    static void Script(std::optional<NetworkReachability> state);
};

}  // namespace platform
