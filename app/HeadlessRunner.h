#pragma once

#include "app/PlaySession.h"

// Plays a session without a window: fixed 60 fps steps, as fast as the machine runs them,
// drawing nothing. While a network answer is awaited the steps are paced to the wall clock, so
// an answer lands in the same frame on a fast and on a slow machine and the same inputs give
// the same run. The window frontend's loop stands beside it and drives the same session.
class HeadlessRunner {
  public:
    explicit HeadlessRunner(PlaySession& session) : session_(session) {}
    void Run();

  private:
    void PaceWhileAwaitingTheNetwork();

    PlaySession& session_;
    bool pacing_ = false;
    double pacedFromPlaySeconds_ = 0;
    double pacedFromWallSeconds_ = 0;
};
