/*
 * Converts numbers to store text and back without depending on the locale. The public functions
 * are typed fronts for shared templates: FormatReal and ParseReal serve float and double,
 * ParseWhole serves int and int64_t. The parsers trim the text, drop one plus sign and then
 * require the conversion to end exactly at the end of the text, so a partly numeric text gives no
 * value.
 */
#include "foundations/PrefsNumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

std::string_view Trim(std::string_view text) {
    constexpr std::string_view kSpace = " \t\n\v\f\r";
    const size_t first = text.find_first_not_of(kSpace);
    // Text of white space alone becomes empty, which the parsers then refuse.
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

// from_chars takes "-" but not "+"; a "+" directly before a digit or point is allowed here.
std::string_view DropPlus(std::string_view text) {
    // "+-5" keeps its plus so that from_chars refuses it; dropping the plus would let it read as
    // -5.
    if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+') return text.substr(1);
    return text;
}

template <class Real>
std::string FormatReal(Real value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // The shortest form of a double takes at most 24 characters, so to_chars always has room here.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
    std::replace(text.begin(), text.end(), 'e', 'E');
    return text;
}

template <class Real>
std::optional<Real> ParseReal(std::string_view text) {
    text = Trim(text);
    // These words must be matched before the character filter below, which would refuse their
    // letters.
    if (text == "NaN") return std::numeric_limits<Real>::quiet_NaN();
    if (text == "Infinity" || text == "+Infinity") return std::numeric_limits<Real>::infinity();
    if (text == "-Infinity") return -std::numeric_limits<Real>::infinity();
    text = DropPlus(text);
    // Only the decimal forms; from_chars would also take "inf" and "nan" spellings.
    if (text.find_first_not_of("0123456789.eE+-") != std::string_view::npos) return std::nullopt;
    Real value{};
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // Catches empty text, a second point as in "1.5.2", and numbers too large for the type, such
    // as "1E999".
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::string PrefsNumberText::FormatInt(int value) {
    return std::to_string(value);
}

std::string PrefsNumberText::FormatInt64(int64_t value) {
    return std::to_string(value);
}

std::string PrefsNumberText::FormatFloat(float value) {
    return FormatReal(value);
}

std::string PrefsNumberText::FormatDouble(double value) {
    return FormatReal(value);
}

namespace {
template <class Int>
std::optional<Int> ParseWhole(std::string_view text) {
    text = DropPlus(Trim(text));
    Int value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // "2147483648" overflows an int and gives none, while the int64_t form reads it. "5.0" gives
    // none for both, as parsing stops at the point.
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}
}  // namespace

std::optional<int> PrefsNumberText::ParseInt(std::string_view text) {
    return ParseWhole<int>(text);
}

std::optional<int64_t> PrefsNumberText::ParseInt64(std::string_view text) {
    return ParseWhole<int64_t>(text);
}

std::optional<float> PrefsNumberText::ParseFloat(std::string_view text) {
    return ParseReal<float>(text);
}

std::optional<double> PrefsNumberText::ParseDouble(std::string_view text) {
    return ParseReal<double>(text);
}
