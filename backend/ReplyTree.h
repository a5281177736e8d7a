#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

// Reads an API reply as a JSON tree, value by value through each node's text: a number's digits,
// a string's content, "True" or "False" for a boolean, and "" for an absent node, null, an object
// or an array.
class ReplyTree {
  public:
    // None when the body is not JSON.
    static std::optional<nlohmann::json> Parse(const std::string& body);
    // The reply's `status` as text; "0" when the body is not a JSON object.
    static std::string StatusText(const std::optional<nlohmann::json>& tree);
    static bool IsSuccess(const std::optional<nlohmann::json>& tree) { return StatusText(tree) == "200"; }

    // The member, or null when it is absent or `node` is no object.
    static const nlohmann::json* Member(const nlohmann::json* node, const char* name);
    static std::string Text(const nlohmann::json* node);
    // The text as a whole number of that width with an optional sign; none when it is not one.
    static std::optional<int16_t> Int16(const nlohmann::json* node);
    static std::optional<int32_t> Int32(const nlohmann::json* node);
    // True exactly when the text is "True".
    static bool IsTrue(const nlohmann::json* node) { return Text(node) == "True"; }
};
