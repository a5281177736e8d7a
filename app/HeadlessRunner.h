#pragma once

#include "app/PlaySession.h"

// Plays a session without a window: fixed 60 fps steps, as fast as the machine runs them,
// drawing nothing. The window frontend's loop stands beside it and drives the same session.
class HeadlessRunner {
  public:
    explicit HeadlessRunner(PlaySession& session) : session_(session) {}
    void Run();

  private:
    PlaySession& session_;
};
