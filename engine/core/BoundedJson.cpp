/*
 * Turns JSON text into values only after a flat scan has shown that its size and nesting are
 * within the caller's limits. Each parse goes through that scan, then through the library's parser
 * with exceptions off, and a failure is logged once and comes back as nullopt. Where the order of
 * the text matters, the text is read a second time for its top-level names alone, and the values
 * of the first parse are then taken in that order. No state is kept between calls.
 */
#include "engine/core/BoundedJson.h"

#include <unordered_set>

#include "engine/core/Debug.h"

namespace engine {
namespace {

// The names of the top level's members in text order; nested members are not names of it.
class TopLevelNames : public nlohmann::json_sax<nlohmann::json> {
  public:
    std::vector<std::string> names;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return Enter(); }
    bool key(string_t& name) override {
        // The top object's own brace brings depth_ to 1, so in {"a":{"b":1}} only a is kept, as b
        // is met at depth 2. A repeated name is added each time; the callers drop the repeats.
        if (depth_ == 1) names.push_back(name);
        return true;
    }
    bool end_object() override { return Leave(); }
    bool start_array(std::size_t) override { return Enter(); }
    bool end_array() override { return Leave(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

  private:
    bool Enter() {
        ++depth_;
        return true;
    }
    bool Leave() {
        --depth_;
        return true;
    }
    int depth_ = 0;
};

// Nested objects keep their members in name order; the depth is bounded by the limits.
nlohmann::ordered_json ToOrdered(const nlohmann::json& value) {
    if (value.is_array()) {
        nlohmann::ordered_json out = nlohmann::ordered_json::array();
        for (const nlohmann::json& item : value) out.push_back(ToOrdered(item));
        return out;
    }
    if (value.is_object()) {
        nlohmann::ordered_json out = nlohmann::ordered_json::object();
        // A plain json object cannot hold a name twice, so appending directly makes no duplicates.
        auto& members = out.get_ref<nlohmann::ordered_json::object_t&>();
        for (const auto& [name, item] : value.items()) members.emplace_back(name, ToOrdered(item));
        return out;
    }
    return nlohmann::ordered_json(value);
}

}  // namespace

std::string BoundedJson::LimitProblem(std::string_view text, JsonLimits limits) {
    // Size comes first, so an oversized text costs no scan. A text of exactly maxBytes passes.
    if (text.size() > limits.maxBytes)
        return "is " + std::to_string(text.size()) + " bytes, more than " + std::to_string(limits.maxBytes);
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        // Brackets inside a string do not nest. In "a\"[" the backslash sets escaped, the quote
        // after it only clears the flag, and the [ is skipped as string text.
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With maxDepth 2, [[1]] passes, while the third bracket of [[[1]]] makes depth 3 and
            // is refused.
            if (++depth > limits.maxDepth)
                return "nests deeper than " + std::to_string(limits.maxDepth) + " levels";
        } else if (c == ']' || c == '}') {
            // The kinds of bracket are not matched here; a text such as [} is left for the parser
            // to refuse.
            --depth;
        }
    }
    return {};
}

void BoundedJson::ReportAbsent(std::string_view what, std::string_view problem, LogLevel level) {
    Debug::Write(level, std::string(what) + " " + std::string(problem) + "; taken as absent");
}

bool BoundedJson::Admit(std::string_view text, std::string_view what, JsonLimits limits, LogLevel level) {
    const std::string problem = LimitProblem(text, limits);
    if (problem.empty()) return true;
    ReportAbsent(what, problem, level);
    return false;
}

std::optional<nlohmann::json> BoundedJson::Parse(std::string_view text, std::string_view what,
                                                 JsonLimits limits, LogLevel level) {
    if (!Admit(text, what, limits, level)) return std::nullopt;
    // With exceptions off, bad syntax gives a discarded value to test for. The valid text null is
    // different: it is returned as a JSON null inside the optional.
    nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
    if (value.is_discarded()) {
        ReportAbsent(what, "is not valid JSON", level);
        return std::nullopt;
    }
    return value;
}

std::optional<nlohmann::ordered_json> BoundedJson::ParseOrdered(std::string_view text, std::string_view what,
                                                                JsonLimits limits) {
    std::optional<nlohmann::json> plain = Parse(text, what, limits);
    if (!plain) return std::nullopt;
    // Arrays and single values have no top-level names to put in order.
    if (!plain->is_object()) return ToOrdered(*plain);
    TopLevelNames order;
    // The same text has just parsed, so this second read meets no syntax error and its result is
    // not checked.
    nlohmann::json::sax_parse(text, &order);
    nlohmann::ordered_json value = nlohmann::ordered_json::object();
    auto& members = value.get_ref<nlohmann::ordered_json::object_t&>();
    // For {"b":1,"a":2,"b":3} the names read are b, a, b. The set lets only the first b through,
    // and the parsed value is the last one, so the result is b:3, a:2.
    std::unordered_set<std::string> seen;
    // Each name is new here, so members are appended without the ordered object's search.
    for (const std::string& name : order.names)
        if (seen.insert(name).second) members.emplace_back(name, ToOrdered((*plain)[name]));
    return value;
}

std::optional<BoundedJson::Members> BoundedJson::ParseMembers(std::string_view text, std::string_view what,
                                                              JsonLimits limits) {
    std::optional<nlohmann::json> plain = Parse(text, what, limits);
    if (!plain) return std::nullopt;
    if (!plain->is_object()) {
        ReportAbsent(what, "is not a JSON object");
        return std::nullopt;
    }
    TopLevelNames order;
    nlohmann::json::sax_parse(text, &order);
    Members members;
    members.reserve(plain->size());
    std::unordered_set<std::string> seen;
    for (std::string& name : order.names) {
        if (!seen.insert(name).second) continue;
        // The reference is taken before name is moved from, and the set holds its own copy of the
        // name. Moving the value out relies on the set too: a second visit to the same name would
        // find it emptied.
        nlohmann::json& value = (*plain)[name];
        members.emplace_back(std::move(name), std::move(value));
    }
    return members;
}

}  // namespace engine
