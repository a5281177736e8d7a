#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"

namespace engine {

// How much of a JSON text from outside (a saved value, a data table, a server reply, a file)
// the game is willing to read.
struct JsonLimits {
    size_t maxBytes;
    int maxDepth;
};

// The one reader of JSON that comes from outside the program. A text beyond its limits is not
// parsed at all: deep nesting would exhaust the stack of every recursive walk over the value,
// and a huge text would hold the frame. Beyond the limits, or not JSON, the value is logged once
// under the caller's name for it and is absent; the caller goes on with its default.
class BoundedJson {
  public:
    // A saved value: the largest the game writes is a list of a few hundred numbers.
    static constexpr JsonLimits kSavedValue{4u << 20, 16};
    // A shipped or downloaded data table.
    static constexpr JsonLimits kTable{16u << 20, 32};
    // A server reply or a file of the data folder.
    static constexpr JsonLimits kReply{4u << 20, 32};

    using Members = std::vector<std::pair<std::string, nlohmann::json>>;

    // `level` is that of the line logged when the value is taken as absent.
    static std::optional<nlohmann::json> Parse(std::string_view text, std::string_view what,
                                               JsonLimits limits, LogLevel level = LogLevel::Warning);
    static std::optional<nlohmann::ordered_json> ParseOrdered(std::string_view text, std::string_view what,
                                                              JsonLimits limits);
    // The members of a text whose top level is an object, in the order of the text, each name
    // once (at its first place, with its last value); none when the text is not such an object.
    // Linear in the text, unlike an ordered object whose every insert searches the members.
    static std::optional<Members> ParseMembers(std::string_view text, std::string_view what,
                                               JsonLimits limits);

    // Why the text is beyond the limits; empty when it is within them. Linear, no recursion.
    static std::string LimitProblem(std::string_view text, JsonLimits limits);

  private:
    static bool Admit(std::string_view text, std::string_view what, JsonLimits limits, LogLevel level);
    static void ReportAbsent(std::string_view what, std::string_view problem,
                             LogLevel level = LogLevel::Warning);
};

}  // namespace engine
