#pragma once

#include <optional>

#include "app/InputScript.h"
#include "app/ScriptInput.h"
#include "engine/core/Runtime.h"

// One run of the game as the command line asked for it: frames, the script's commands at
// their times of play, and the end after the play limit or a quit. Run loops (headless, the
// window) call Frame until finished.
class PlaySession {
  public:
    PlaySession(engine::Runtime& runtime, ScriptInput& input, const InputScript* script,
                std::optional<double> playLimitSeconds);

    // Runs the commands that are due, then one frame of frameSeconds unless the session ends
    // or the game is paused. No time of play passes during a pause, so the commands after a
    // script's pause run at once; a script that ends paused ends the session.
    void Frame(double frameSeconds);
    bool finished() const { return runtime_.quitRequested(); }
    double playSeconds() const { return playSeconds_; }
    engine::Runtime& runtime() { return runtime_; }

  private:
    bool Due(const ScriptCommand& command) const;
    void RunDueCommands();
    void Execute(const ScriptCommand& command);

    engine::Runtime& runtime_;
    ScriptInput& input_;
    const InputScript* script_;
    std::optional<double> playLimitSeconds_;
    size_t nextCommand_ = 0;
    double playSeconds_ = 0;
    bool scriptPaused_ = false;
};
