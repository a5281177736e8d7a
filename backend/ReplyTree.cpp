/*
 * Reads a loosely typed reply by turning each value into text first, so that a status of 200 and
 * one of "200" come out alike. Member and Text both accept null, so lookups can be chained without
 * checks between them, and a missing value ends as an empty text or no number.
 */
#include "backend/ReplyTree.h"

#include <charconv>
#include <limits>

#include "engine/core/BoundedJson.h"

namespace {
// The whole text must be the number: "5 " and "5.0" give none. from_chars takes no plus sign, so
// one is skipped here, and "+-5" is then refused.
template <class T>
std::optional<T> ParseWhole(const std::string& text) {
    if (text.empty()) return std::nullopt;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    if (*begin == '+') ++begin;
    if (begin == end || (*begin == '-' && begin != text.data())) return std::nullopt;
    int64_t value = 0;
    const auto [at, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || at != end) return std::nullopt;
    // Parsing in 64 bits first lets a narrow type refuse what it cannot hold: 40000 gives none as
    // int16_t, not a wrapped value.
    if (value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max()) return std::nullopt;
    return static_cast<T>(value);
}
}  // namespace

std::optional<nlohmann::json> ReplyTree::Parse(const std::string& body) {
    return engine::BoundedJson::Parse(body, "API reply", engine::BoundedJson::kReply);
}

std::string ReplyTree::StatusText(const std::optional<nlohmann::json>& tree) {
    if (!tree || !tree->is_object()) return "0";
    // An object without a status gives "", not "0".
    return Text(Member(&*tree, "status"));
}

const nlohmann::json* ReplyTree::Member(const nlohmann::json* node, const char* name) {
    if (!node || !node->is_object()) return nullptr;
    auto it = node->find(name);
    return it == node->end() ? nullptr : &*it;
}

std::string ReplyTree::Text(const nlohmann::json* node) {
    if (!node) return "";
    if (node->is_string()) return node->get<std::string>();
    if (node->is_boolean()) return node->get<bool>() ? "True" : "False";
    if (node->is_number()) return node->dump();
    return "";
}

std::optional<int16_t> ReplyTree::Int16(const nlohmann::json* node) {
    return ParseWhole<int16_t>(Text(node));
}

std::optional<int32_t> ReplyTree::Int32(const nlohmann::json* node) {
    return ParseWhole<int32_t>(Text(node));
}
