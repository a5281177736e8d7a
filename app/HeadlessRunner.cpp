#include "app/HeadlessRunner.h"

#include <chrono>
#include <thread>

#include "engine/net/NetworkActivity.h"

namespace {
// How long a frame may wait for a worker's answer before game time goes on at the wall clock's
// pace: long enough for a loopback answer on a busy machine.
constexpr double kSettleGraceSeconds = 1.0;

double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

void HeadlessRunner::Run() {
    while (!session_.finished()) {
        PaceWhileAwaitingTheNetwork();
        session_.Frame(engine::kFixedStepSeconds);
    }
}

// Game time may not run ahead of the wall clock while an answer is outstanding: each frame
// then starts no earlier than one step of wall time after the one before, counted from the
// moment the wait began. The time-outs of the transfers and exchanges end the waiting.
void HeadlessRunner::PaceWhileAwaitingTheNetwork() {
    if (engine::net::NetworkActivity::Outstanding() == 0) {
        pacing_ = false;
        return;
    }
    if (!pacing_) {
        pacing_ = true;
        pacedFromPlaySeconds_ = session_.playSeconds();
        pacedFromWallSeconds_ = WallSeconds();
    }
    // A quick answer is taken by the frame after its question, however busy the machine is.
    while (WallSeconds() - pacedFromWallSeconds_ < kSettleGraceSeconds) {
        if (engine::net::NetworkActivity::Settle(1)) break;
        if (engine::net::NetworkActivity::Unsettled() > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const double due =
        pacedFromWallSeconds_ + session_.playSeconds() - pacedFromPlaySeconds_ + engine::kFixedStepSeconds;
    const double wait = due - WallSeconds();
    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}
