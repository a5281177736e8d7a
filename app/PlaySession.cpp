#include "app/PlaySession.h"

#include <istream>

#include "engine/core/Debug.h"

namespace {
// Frame steps of 1/60 s add up to slightly less than whole seconds.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

PlaySession::PlaySession(engine::Runtime& runtime, ScriptInput& input, const InputScript* script,
                         std::optional<double> playLimitSeconds)
    : runtime_(runtime), input_(input), script_(script), playLimitSeconds_(playLimitSeconds) {}

PlaySession::PlaySession(engine::Runtime& runtime, ScriptInput& input, std::istream& lines,
                         std::optional<double> playLimitSeconds)
    : runtime_(runtime),
      input_(input),
      script_(&followed_),
      lines_(&lines),
      playLimitSeconds_(playLimitSeconds) {}

void PlaySession::Frame(double frameSeconds) {
    RunDueCommands();
    if (finished()) return;
    bool scriptDone = !script_ || (nextCommand_ >= script_->commands().size() && !lines_);
    if (scriptPaused_ && scriptDone) {
        engine::Debug::LogWarning("script: ends while the game is paused; quitting");
        runtime_.RequestQuit();
        return;
    }
    if (playLimitSeconds_ && playSeconds_ + kTimeEpsilon >= *playLimitSeconds_) {
        runtime_.RequestQuit();
        return;
    }
    if (runtime_.paused()) return;
    input_.BeforeFrame();
    runtime_.Step(frameSeconds);
    playSeconds_ += frameSeconds;
}

bool PlaySession::Due(const ScriptCommand& command) const {
    return scriptPaused_ || command.atSeconds <= playSeconds_ + kTimeEpsilon;
}

void PlaySession::RunDueCommands() {
    if (!script_) return;
    while (!finished()) {
        if (nextCommand_ >= script_->commands().size() && !ReadNextCommand()) return;
        const ScriptCommand& command = script_->commands()[nextCommand_];
        if (!Due(command)) return;
        ++nextCommand_;
        Execute(command);
    }
}

bool PlaySession::ReadNextCommand() {
    if (!lines_) return false;
    std::string line;
    const size_t known = followed_.commands().size();
    while (followed_.commands().size() == known) {
        if (!std::getline(*lines_, line)) {
            lines_ = nullptr;
            runtime_.RequestQuit();
            return false;
        }
        if (!followed_.AddLine(line, scriptError_)) {
            lines_ = nullptr;
            scriptError_ = "script from standard input, " + scriptError_;
            runtime_.RequestQuit();
            return false;
        }
    }
    return true;
}

void PlaySession::Execute(const ScriptCommand& command) {
    switch (command.action) {
        case ScriptAction::Tap:
            input_.Tap(command.objectPath);
            break;
        case ScriptAction::Type:
            input_.Type(command.objectPath, command.text);
            break;
        case ScriptAction::DragToPoint:
            input_.Drag(command.objectPath, command.targetPoint);
            break;
        case ScriptAction::DragToObject:
            input_.Drag(command.objectPath, command.targetPath);
            break;
        case ScriptAction::Swipe:
            input_.Swipe(command.startPoint, command.targetPoint);
            break;
        case ScriptAction::Back:
            input_.Back();
            break;
        case ScriptAction::Pause:
            runtime_.Pause();
            scriptPaused_ = true;
            break;
        case ScriptAction::Resume:
            runtime_.Resume(command.secondsAway);
            scriptPaused_ = false;
            break;
        case ScriptAction::Quit:
            runtime_.RequestQuit();
            break;
        case ScriptAction::Dump: {
            std::string problem = "no state dump in this run";
            if (!dump_ || !dump_(command.objectPath, problem))
                engine::Debug::LogWarning("script: dump to '" + command.objectPath + "' failed: " + problem);
            break;
        }
    }
}
