#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

// What a restore may write into the store from a copy that comes from outside (the cloud
// document, a switched-to account's data): only the fields an upload sends, each of the value
// type its key holds and within what the store's readers accept. Device ids, tokens, session
// and sign-in state are never taken from a copy, whatever it holds.
class RestorableFields {
  public:
    // Longest text value taken; the longest the game stores is a list of a few hundred numbers.
    static constexpr size_t kMaxTextBytes = 64u << 10;

    enum class Kind { Int, Text, Real };
    struct Value {
        Kind kind = Kind::Int;
        int whole = 0;
        std::string text;
        float real = 0;
    };

    // The kind an upload writes under `name`; none for a field no upload sends.
    static std::optional<Kind> KindOf(std::string_view name);
    // The value the restore writes under `name`; none, with `why`, when it takes nothing.
    static std::optional<Value> Check(const std::string& name, const nlohmann::ordered_json& value,
                                      std::string& why);
    static void Write(const std::string& name, const Value& value);
};

// A player name as the rename window accepts it (1 to 15 letters and digits), or the default
// name the game makes ("Captain_" and ten lower-case letters or digits).
bool AcceptablePlayerName(std::string_view name);
