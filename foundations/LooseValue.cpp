/*
 * Converts a JSON value by its run-time kind to an int, a float or text, and names that kind for
 * messages. Each conversion switches on the kind: whole and real numbers meet the int range in
 * CheckedInt, while text goes through a strict parser that must use up the whole trimmed string.
 * Bad form and bad range throw different exception types, so callers can tell them apart.
 */
#include "foundations/LooseValue.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string_view>

namespace {
constexpr const char* kBadFormat = "Input string was not in a correct format.";
constexpr const char* kTooLarge = "Value was either too large or too small for an Int32.";

std::string_view Trimmed(std::string_view text) {
    const char* space = " \t\r\n\v\f";
    size_t first = text.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

// The test is negated so that NaN, for which both comparisons are false, throws as well.
// 2147483647 passes and 2147483648 throws.
int CheckedInt(long double number) {
    if (!(number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max()))
        throw std::out_of_range(kTooLarge);
    return static_cast<int>(number);
}

// Surrounding white space and a leading plus are removed first, because from_chars accepts
// neither. " +12 " gives 12, while "2.5" and "12a" are bad format since parsing stops before the
// end. "3000000000" fits long long and is turned down by CheckedInt.
int ParseInt(std::string_view text) {
    text = Trimmed(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    long long number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // Form is checked before range: for digits too large for long long from_chars still moves
    // `end` past them, so trailing letters are reported as bad format and not as overflow.
    if (text.empty() || error == std::errc::invalid_argument || end != text.data() + text.size())
        throw std::invalid_argument(kBadFormat);
    if (error == std::errc::result_out_of_range) throw std::out_of_range(kTooLarge);
    return CheckedInt(static_cast<long double>(number));
}

// Reads a decimal point whatever the locale, so "1.5" and "1e3" work and "1,5" is bad format.
// "1e50" is well formed but beyond float, hence out_of_range.
float ParseFloat(std::string_view text) {
    text = Trimmed(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    float number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (text.empty() || error == std::errc::invalid_argument || end != text.data() + text.size())
        throw std::invalid_argument(kBadFormat);
    if (error == std::errc::result_out_of_range)
        throw std::out_of_range("Value was either too large or too small for a Single.");
    return number;
}

std::string RealText(double number) {
    if (std::isnan(number)) return "NaN";
    if (std::isinf(number)) return number > 0 ? "Infinity" : "-Infinity";
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, number);
    return error == std::errc() ? std::string(buffer, end) : std::to_string(number);
}
}  // namespace

int LooseValue::ToInt(const nlohmann::ordered_json& value) {
    switch (value.type()) {
        case nlohmann::ordered_json::value_t::number_integer:
            return CheckedInt(static_cast<long double>(value.get<int64_t>()));
        // The JSON parser stores non-negative whole numbers as unsigned, so this is the usual case
        // for parsed text. Reading them as int64_t could turn a huge value negative.
        case nlohmann::ordered_json::value_t::number_unsigned:
            return CheckedInt(static_cast<long double>(value.get<uint64_t>()));
        case nlohmann::ordered_json::value_t::number_float:
            // Rounding under the default mode takes 2.5 to 2 and 3.5 to 4. It comes before the
            // range check, so 2147483647.4 still fits and 2147483647.5 does not.
            return CheckedInt(std::nearbyint(static_cast<long double>(value.get<double>())));
        case nlohmann::ordered_json::value_t::string:
            return ParseInt(value.get_ref<const std::string&>());
        case nlohmann::ordered_json::value_t::boolean:
            return value.get<bool>() ? 1 : 0;
        default:
            throw std::invalid_argument("a " + TypeName(value) + " value is not a number");
    }
}

float LooseValue::ToFloat(const nlohmann::ordered_json& value) {
    switch (value.type()) {
        case nlohmann::ordered_json::value_t::number_integer:
        case nlohmann::ordered_json::value_t::number_unsigned:
        case nlohmann::ordered_json::value_t::number_float:
            // Digits beyond float precision are lost: 16777217 becomes 16777216.
            return value.get<float>();
        case nlohmann::ordered_json::value_t::string:
            return ParseFloat(value.get_ref<const std::string&>());
        case nlohmann::ordered_json::value_t::boolean:
            return value.get<bool>() ? 1.0f : 0.0f;
        default:
            throw std::invalid_argument("a " + TypeName(value) + " value is not a number");
    }
}

std::string LooseValue::ToText(const nlohmann::ordered_json& value) {
    switch (value.type()) {
        case nlohmann::ordered_json::value_t::string:
            return value.get<std::string>();
        case nlohmann::ordered_json::value_t::number_integer:
            return std::to_string(value.get<int64_t>());
        case nlohmann::ordered_json::value_t::number_unsigned:
            return std::to_string(value.get<uint64_t>());
        case nlohmann::ordered_json::value_t::number_float:
            return RealText(value.get<double>());
        case nlohmann::ordered_json::value_t::boolean:
            return value.get<bool>() ? "True" : "False";
        // Null becomes empty text here, whereas ToInt and ToFloat throw for it.
        case nlohmann::ordered_json::value_t::null:
            return "";
        default:
            // The replace handler substitutes invalid UTF-8 inside nested strings; the default
            // handler would throw.
            return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    }
}

// Signed and unsigned whole numbers share one name, so messages do not depend on how the parser
// stored them.
std::string LooseValue::TypeName(const nlohmann::ordered_json& value) {
    switch (value.type()) {
        case nlohmann::ordered_json::value_t::number_integer:
        case nlohmann::ordered_json::value_t::number_unsigned:
            return "Int64";
        case nlohmann::ordered_json::value_t::number_float:
            return "Double";
        case nlohmann::ordered_json::value_t::string:
            return "String";
        case nlohmann::ordered_json::value_t::boolean:
            return "Boolean";
        case nlohmann::ordered_json::value_t::array:
            return "Array";
        case nlohmann::ordered_json::value_t::object:
            return "Object";
        default:
            return "Null";
    }
}
