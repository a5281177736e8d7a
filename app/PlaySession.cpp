#include "app/PlaySession.h"

#include "engine/core/Debug.h"

namespace {
// Frame steps of 1/60 s add up to slightly less than whole seconds.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

PlaySession::PlaySession(engine::Runtime& runtime, ScriptInput& input, const InputScript* script,
                         std::optional<double> playLimitSeconds)
    : runtime_(runtime), input_(input), script_(script), playLimitSeconds_(playLimitSeconds) {}

void PlaySession::Frame(double frameSeconds) {
    RunDueCommands();
    if (finished()) return;
    bool scriptDone = !script_ || nextCommand_ >= script_->commands().size();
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
    const auto& commands = script_->commands();
    while (nextCommand_ < commands.size() && !finished() && Due(commands[nextCommand_]))
        Execute(commands[nextCommand_++]);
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
    }
}
