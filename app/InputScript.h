#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/ScriptCommand.h"

// A timed list of input commands, one per line: "<seconds> <command> [args]".
// Blank lines and text after '#' are ignored; arguments with spaces go in double quotes.
class InputScript {
  public:
    // The most time away a script may take, over all its resumes: with a start before 2200 the
    // device clock stays well inside what it holds.
    static constexpr int64_t kLongestTimeAway = 1'000'000'000;

    // Null with a message naming the line and the problem.
    static std::optional<InputScript> Parse(std::string_view text, std::string& error);
    // The largest script file read; a longer one is refused before it is read. The most commands
    // a script file holds: every command due at one time runs before one frame, so a bound on
    // them bounds that frame.
    static constexpr size_t kMaxScriptBytes = 8u << 20;
    static constexpr size_t kMaxScriptCommands = 20'000;
    static std::optional<InputScript> Load(const std::filesystem::path& file, std::string& error);

    // Reads one more line, checked against the lines before it as Parse checks them: a script
    // that comes as it is written (a driver on standard input) grows a line at a time.
    bool AddLine(std::string_view line, std::string& error);

    const std::vector<ScriptCommand>& commands() const { return commands_; }
    // Lets go of the commands read so far; the rules across lines still see them. A script that
    // streams for hours keeps only what it has not yet run.
    void ForgetCommands() { commands_.clear(); }
    // The longest line a streamed script may send.
    static constexpr size_t kMaxStreamedLineBytes = 1u << 20;

  private:
    std::vector<ScriptCommand> commands_;
    int lines_ = 0;
    // Order and pairing rules that hold across lines.
    double lastSeconds_ = 0;
    double secondsAway_ = 0;
    bool paused_ = false;
    bool quit_ = false;
};
