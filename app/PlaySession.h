#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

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
    // The script comes line by line from `lines` as a driver writes it, and play waits for its
    // next line whenever the lines read so far are done, so it never runs past what the driver
    // has said. The end of the lines quits; a bad line quits with scriptError() set.
    PlaySession(engine::Runtime& runtime, ScriptInput& input, std::istream& lines,
                std::optional<double> playLimitSeconds);

    // Writes the state dump to a file for a script's dump command; false with a problem.
    using DumpWriter = std::function<bool(const std::string& file, std::string& problem)>;
    void SetDumpWriter(DumpWriter writer) { dump_ = std::move(writer); }

    // Runs the commands that are due, then one frame of frameSeconds unless the session ends
    // or the game is paused. No time of play passes during a pause, so the commands after a
    // script's pause run at once; a script that ends paused ends the session.
    void Frame(double frameSeconds);
    bool finished() const { return runtime_.quitRequested(); }
    double playSeconds() const { return playSeconds_; }
    const std::string& scriptError() const { return scriptError_; }
    engine::Runtime& runtime() { return runtime_; }

  private:
    bool Due(const ScriptCommand& command) const;
    void RunDueCommands();
    void Execute(const ScriptCommand& command);
    // Reads the driver's lines up to its next command; false at their end or a bad line.
    bool ReadNextCommand();

    engine::Runtime& runtime_;
    ScriptInput& input_;
    const InputScript* script_;
    InputScript followed_;
    std::istream* lines_ = nullptr;
    DumpWriter dump_;
    std::string scriptError_;
    std::optional<double> playLimitSeconds_;
    size_t nextCommand_ = 0;
    double playSeconds_ = 0;
    bool scriptPaused_ = false;
};
