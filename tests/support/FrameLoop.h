#pragma once

#include <chrono>
#include <functional>

#include "support/TestWorld.h"

namespace test {

// Steps frames until done() holds, for answers that come from another thread or the network.
// The frames take no time, so waiting costs no game or real time of the world. False when
// maxFrames pass, or 20 s of wall time, first.
inline bool RunFramesUntil(TestWorld& world, const std::function<bool()>& done,
                           long maxFrames = 200'000'000) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (long i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        if (i % 1024 == 0 && std::chrono::steady_clock::now() > deadline) break;
        world.runtime().Step(0);
    }
    return done();
}

// As RunFramesUntil, with frames of the fixed step, so game and real time of the world pass: for
// waits whose time-out counts on the world's clock as well as on the wall clock.
inline bool RunTimedFramesUntil(TestWorld& world, const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        world.Frames(1);
    }
    return true;
}

}  // namespace test
