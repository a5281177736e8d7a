#include "app/PlaySession.h"

#include <istream>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/Preferences.h"

namespace {
// Frame steps of 1/60 s add up to slightly less than whole seconds.
constexpr double kTimeEpsilon = 1e-6;

// One line of at most `limit` bytes, without its end; false at the end of the input or on a
// longer line (`tooLong` set), which is not read on.
bool ReadBoundedLine(std::istream& in, std::string& line, size_t limit, bool& tooLong) {
    line.clear();
    tooLong = false;
    std::streambuf* buffer = in.rdbuf();
    for (;;) {
        const int c = buffer->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            return !line.empty();
        }
        if (c == '\n') return true;
        if (line.size() == limit) {
            tooLong = true;
            return false;
        }
        line.push_back(static_cast<char>(c));
    }
}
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
    if (engine::Preferences::StartingUp()) {
        // Until the board takes input a frame's saves are one commit, and a scene built at a
        // frame's end commits with its first starts in the next frame.
        engine::Preferences::BeginStartUpBatch();
        const int scene = runtime_.scenes().GetActiveScene().buildIndex();
        runtime_.Step(frameSeconds);
        if (runtime_.scenes().GetActiveScene().buildIndex() == scene) engine::Preferences::EndStartUpBatch();
    } else {
        runtime_.Step(frameSeconds);
    }
    playSeconds_ += frameSeconds;
}

bool PlaySession::Due(const ScriptCommand& command) const {
    return scriptPaused_ || command.atSeconds <= playSeconds_ + kTimeEpsilon;
}

void PlaySession::RunDueCommands() {
    if (!script_) return;
    // Commands due at one time run before one frame, at most a script's worth of them: a driver
    // that sends more at once sees the rest run in the frames after.
    for (size_t run = 0; run < InputScript::kMaxScriptCommands && !finished(); ++run) {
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
    followed_.ForgetCommands();
    nextCommand_ = 0;
    while (followed_.commands().empty()) {
        bool tooLong = false;
        if (!ReadBoundedLine(*lines_, line, InputScript::kMaxStreamedLineBytes, tooLong)) {
            lines_ = nullptr;
            if (tooLong)
                scriptError_ = "script from standard input: a line longer than " +
                               std::to_string(InputScript::kMaxStreamedLineBytes) + " bytes";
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
