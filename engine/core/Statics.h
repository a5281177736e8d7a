#pragma once

#include <functional>

namespace engine {

// One registry for every piece of class-level state, so a test (or a restart of the
// runtime) can put all of it back to its initial values in one call.
class Statics {
  public:
    static void Register(std::function<void()> reset);
    static void ResetAll();
};

// Registers a reset function at static-initialisation time:
//   static engine::StaticReset reset([] { CoinManager::quantity = 0; });
struct StaticReset {
    explicit StaticReset(std::function<void()> reset) { Statics::Register(std::move(reset)); }
};

}  // namespace engine
