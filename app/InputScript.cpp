/*
 * Reads timed commands a line at a time: Tokenize splits the line, ReadCommand turns its words
 * into a ScriptCommand, and AddLine applies the rules that span lines before storing it. The
 * helpers throw LineError for a bad line, and AddLine catches it and returns a message with the
 * line number. The order and pairing state changes only after the checks have passed, so a refused
 * line leaves it as it was. Parse and Load both go through AddLine, and Load adds the limits on
 * file size and command count.
 */
#include "app/InputScript.h"

#include "engine/core/FileInput.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

// A problem on the line being read; Parse adds the line number.
struct LineError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::vector<std::string> Tokenize(std::string_view line) {
    std::vector<std::string> tokens;
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == '#') break;
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        if (c == '"') {
            size_t close = line.find('"', i + 1);
            if (close == std::string_view::npos) throw LineError("a quote is not closed");
            tokens.emplace_back(line.substr(i + 1, close - i - 1));
            i = close + 1;
            continue;
        }
        // A '#' ends an unquoted word even without a blank before it: A#B gives A and the rest is
        // a comment, so a path with '#' in it needs quotes.
        size_t end = line.find_first_of(" \t\r#", i);
        if (end == std::string_view::npos) end = line.size();
        tokens.emplace_back(line.substr(i, end - i));
        i = end;
    }
    return tokens;
}

// The whole text must be one finite number: "5s" fails because the parse stops before the end, and
// an empty text fails at once. The isfinite test is needed because from_chars also accepts "inf"
// and "nan".
std::optional<double> ToNumber(const std::string& text) {
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return {};
    return value;
}

double ToSeconds(const std::string& text, const char* what) {
    auto value = ToNumber(text);
    if (!value || *value < 0)
        throw LineError(std::string(what) + " must be a number of seconds >= 0, not '" + text + "'");
    return *value;
}

LineError TooLongAway(const std::string& text) {
    return LineError("the time away must be at most " + std::to_string(InputScript::kLongestTimeAway) +
                     " seconds (about 31 years), the room the game's clock keeps, not '" + text + "'");
}

// The count leaves out the time and the command name, hence the 2: a tap with its one path makes
// three tokens.
void ExpectArgs(const std::vector<std::string>& tokens, size_t count, const char* usage) {
    if (tokens.size() != count + 2) throw LineError(std::string("usage: <seconds> ") + usage);
}

// The number of tokens picks the form: four name a target object, five give a point.
void ReadDrag(const std::vector<std::string>& tokens, ScriptCommand& command) {
    const char* usage = "drag <object path> <x> <y>  or  <seconds> drag <object path> <target path>";
    if (tokens.size() == 4) {
        // A lone number is taken as a point with its y forgotten. An object whose path is a plain
        // number therefore cannot be a target, even in quotes, since the tokens no longer show
        // them.
        if (ToNumber(tokens[3]))
            throw LineError("drag target '" + tokens[3] + "' is one number; give x and y, or an object path");
        command.action = ScriptAction::DragToObject;
        command.objectPath = tokens[2];
        command.targetPath = tokens[3];
        return;
    }
    if (tokens.size() != 5) throw LineError(std::string("usage: <seconds> ") + usage);
    auto x = ToNumber(tokens[3]), y = ToNumber(tokens[4]);
    if (!x || !y) throw LineError("drag target '" + tokens[3] + " " + tokens[4] + "' is not two numbers");
    command.action = ScriptAction::DragToPoint;
    command.objectPath = tokens[2];
    command.targetPoint = {static_cast<float>(*x), static_cast<float>(*y)};
}

void ReadSwipe(const std::vector<std::string>& tokens, ScriptCommand& command) {
    ExpectArgs(tokens, 4, "swipe <x> <y> <to x> <to y>");
    std::optional<double> at[4];
    for (size_t i = 0; i < 4; ++i) {
        at[i] = ToNumber(tokens[i + 2]);
        if (!at[i]) throw LineError("swipe point '" + tokens[i + 2] + "' is not a number");
    }
    command.action = ScriptAction::Swipe;
    command.startPoint = {static_cast<float>(*at[0]), static_cast<float>(*at[1])};
    command.targetPoint = {static_cast<float>(*at[2]), static_cast<float>(*at[3])};
}

// Needs at least one token, as the time is read before the size is tested; AddLine returns early
// for blank and comment-only lines.
ScriptCommand ReadCommand(const std::vector<std::string>& tokens) {
    ScriptCommand command;
    command.atSeconds = ToSeconds(tokens[0], "the time");
    if (tokens.size() < 2) throw LineError("a command must follow the time");
    const std::string& name = tokens[1];
    if (name == "tap") {
        ExpectArgs(tokens, 1, "tap <object path>");
        command.action = ScriptAction::Tap;
        command.objectPath = tokens[2];
    } else if (name == "type") {
        ExpectArgs(tokens, 2, "type <object path> <text>");
        command.action = ScriptAction::Type;
        command.objectPath = tokens[2];
        command.text = tokens[3];
    } else if (name == "drag") {
        ReadDrag(tokens, command);
    } else if (name == "swipe") {
        ReadSwipe(tokens, command);
    } else if (name == "back" || name == "pause" || name == "quit") {
        ExpectArgs(tokens, 0, name.c_str());
        command.action = name == "back"    ? ScriptAction::Back
                         : name == "pause" ? ScriptAction::Pause
                                           : ScriptAction::Quit;
    } else if (name == "dump") {
        ExpectArgs(tokens, 1, "dump <file>");
        command.action = ScriptAction::Dump;
        command.objectPath = tokens[2];
    } else if (name == "resume") {
        ExpectArgs(tokens, 1, "resume <seconds away>");
        command.action = ScriptAction::Resume;
        command.secondsAway = ToSeconds(tokens[2], "the time away");
        // Bounds this one resume; AddLine bounds the sum over all of them.
        if (command.secondsAway > InputScript::kLongestTimeAway) throw TooLongAway(tokens[2]);
    } else {
        throw LineError("unknown command '" + name +
                        "' (tap, type, drag, swipe, back, pause, resume, dump, quit)");
    }
    return command;
}

}  // namespace

bool InputScript::AddLine(std::string_view line, std::string& error) {
    // Blank and refused lines are counted too, so the number in a message matches the line in the
    // script.
    const int number = ++lines_;
    try {
        auto tokens = Tokenize(line);
        if (tokens.empty()) return true;
        ScriptCommand command = ReadCommand(tokens);
        command.line = number;
        if (quit_) throw LineError("nothing can follow quit");
        // Equal times are allowed, so several commands can share one moment and keep the order
        // they were written in.
        if (command.atSeconds < lastSeconds_)
            throw LineError("times must not go backwards (this line is earlier than the one before)");
        if (command.action == ScriptAction::Pause && paused_) throw LineError("pause while already paused");
        if (command.action == ScriptAction::Resume && !paused_)
            throw LineError("resume without a pause before it");
        // Here secondsAway_ holds the total of the earlier resumes. After 600,000,000 seconds
        // away, a resume of 500,000,000 is within the limit by itself but is refused here, because
        // the sum is 1,100,000,000.
        if (command.action == ScriptAction::Resume && secondsAway_ + command.secondsAway > kLongestTimeAway)
            throw LineError("the times away add up to more than " + std::to_string(kLongestTimeAway) +
                            " seconds (about 31 years), past the span the game's clock keeps");
        lastSeconds_ = command.atSeconds;
        if (command.action == ScriptAction::Pause) paused_ = true;
        if (command.action == ScriptAction::Resume) {
            paused_ = false;
            secondsAway_ += command.secondsAway;
        }
        if (command.action == ScriptAction::Quit) quit_ = true;
        commands_.push_back(std::move(command));
        return true;
    } catch (const LineError& e) {
        error = "line " + std::to_string(number) + ": " + e.what();
        return false;
    }
}

// Stops at the first bad line and gives up the commands read before it.
std::optional<InputScript> InputScript::Parse(std::string_view text, std::string& error) {
    InputScript script;
    std::istringstream in{std::string(text)};
    std::string line;
    while (std::getline(in, line))
        if (!script.AddLine(line, error)) return {};
    return script;
}

std::optional<InputScript> InputScript::Load(const std::filesystem::path& file, std::string& error) {
    std::string text;
    std::string problem;
    switch (engine::FileInput::Read(file, kMaxScriptBytes, text, problem)) {
        case engine::FileInput::Outcome::Absent:
            error = "cannot read script '" + file.string() + "': " + std::strerror(ENOENT);
            return {};
        case engine::FileInput::Outcome::Refused:
            error = "cannot read script: " + problem;
            return {};
        case engine::FileInput::Outcome::Read:
            break;
    }
    auto script = Parse(text, error);
    if (!script) {
        error = "script '" + file.string() + "', " + error;
        return script;
    }
    // Counts commands rather than lines, so comments and blank lines are free, and exactly
    // kMaxScriptCommands still passes. AddLine has no such limit of its own.
    if (script->commands().size() > kMaxScriptCommands) {
        error = "script '" + file.string() + "' holds " + std::to_string(script->commands().size()) +
                " commands, more than the " + std::to_string(kMaxScriptCommands) + " a script may hold";
        return {};
    }
    return script;
}
