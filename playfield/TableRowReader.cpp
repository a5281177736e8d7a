/*
 * Checks and converts the fields of one JSON row, writing to the caller's variable only when a
 * value passes. The public readers fetch a value through Field and pass it to a type check, and
 * both report through Fail. Once an error is recorded, Field returns null, so later reads leave
 * their outputs unchanged and the first message survives.
 */
#include "playfield/TableRowReader.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

// Only a reference is kept, so the row must outlive the reader. A row that is not an object fails
// here, which turns the later reads into no-ops.
TableRowReader::TableRowReader(const nlohmann::json& row) : row_(row) {
    if (!row_.is_object()) Fail("row is not a JSON object");
}

void TableRowReader::Fail(std::string problem) {
    if (error_.empty()) error_ = std::move(problem);
}

bool TableRowReader::Has(const char* key) const {
    return row_.is_object() && row_.contains(key);
}

// Null means either an earlier error or an absent key; only an absent required key records a new
// error. The pointer leads into the row itself.
const nlohmann::json* TableRowReader::Field(const char* key, bool required) {
    if (!Ok()) return nullptr;
    auto found = row_.find(key);
    if (found == row_.end()) {
        if (required) Fail(std::string("missing field '") + key + "'");
        return nullptr;
    }
    return &*found;
}

bool TableRowReader::ReadInt(const char* key, const nlohmann::json& value, int min, int max, int& out) {
    double number = 0;
    // Also true for unsigned values, which are read as such because those above the signed 64-bit
    // range would not survive an int64 read.
    if (value.is_number_integer()) {
        // Unsigned and signed 64-bit values both fit a double closely enough for a range check.
        number = value.is_number_unsigned() ? static_cast<double>(value.get<std::uint64_t>())
                                            : static_cast<double>(value.get<std::int64_t>());
    } else if (value.is_number_float() && std::trunc(value.get<double>()) == value.get<double>()) {
        // 3.0 is accepted as 3, while 3.5 is refused above. An infinity equals its own truncation
        // too, but fails the range check below.
        number = value.get<double>();
    } else {
        Fail(std::string("field '") + key + "' is not a whole number");
        return false;
    }
    if (number < min || number > max) {
        Fail(std::string("field '") + key + "' is out of range");
        return false;
    }
    // The cast is defined only because the range check came first; 2147483648, for example, never
    // gets here.
    out = static_cast<int>(number);
    return true;
}

bool TableRowReader::ReadDouble(const char* key, const nlohmann::json& value, Bound bound, double& out) {
    if (!value.is_number()) {
        Fail(std::string("field '") + key + "' is not a number");
        return false;
    }
    const double number = value.get<double>();
    // NaN and infinities are refused even for Bound::any.
    const bool inBound =
        std::isfinite(number) && (bound == Bound::any || (bound == Bound::nonNegative && number >= 0) ||
                                  (bound == Bound::positive && number > 0));
    if (!inBound) {
        Fail(std::string("field '") + key + "' is out of range");
        return false;
    }
    out = number;
    return true;
}

void TableRowReader::Int(const char* key, int& out, int min, int max) {
    if (const auto* value = Field(key, true)) ReadInt(key, *value, min, max, out);
}

void TableRowReader::OptionalInt(const char* key, int& out, int min, int max) {
    if (const auto* value = Field(key, false)) ReadInt(key, *value, min, max, out);
}

void TableRowReader::Double(const char* key, double& out, Bound bound) {
    if (const auto* value = Field(key, true)) ReadDouble(key, *value, bound, out);
}

void TableRowReader::OptionalDouble(const char* key, double& out, Bound bound) {
    if (const auto* value = Field(key, false)) ReadDouble(key, *value, bound, out);
}

// Reads as double first, then checks the narrowed value: 1e39 is refused, and 1e-60 fails a
// positive bound but becomes 0 under nonNegative.
void TableRowReader::Float(const char* key, float& out, Bound bound) {
    double number = 0;
    const auto* value = Field(key, true);
    if (value == nullptr || !ReadDouble(key, *value, bound, number)) return;
    const auto narrowed = static_cast<float>(number);
    // A value beyond float range, or a positive one that rounds to zero, would break its bound.
    if (std::abs(number) > std::numeric_limits<float>::max() || (bound == Bound::positive && narrowed <= 0)) {
        Fail(std::string("field '") + key + "' is out of range");
        return;
    }
    out = narrowed;
}

void TableRowReader::OptionalFloat(const char* key, float& out, Bound bound) {
    // Float treats an absent key as an error, so absence is settled here.
    if (!Has(key)) return;
    Float(key, out, bound);
}

void TableRowReader::Text(const char* key, std::string& out) {
    const auto* value = Field(key, true);
    if (value == nullptr) return;
    if (!value->is_string()) {
        Fail(std::string("field '") + key + "' is not text");
        return;
    }
    out = value->get<std::string>();
}

// The result points into the row and is valid only as long as the row is. It is also null, with no
// new error, after an earlier failure.
const nlohmann::json* TableRowReader::Array(const char* key) {
    const auto* value = Field(key, true);
    if (value != nullptr && !value->is_array()) {
        Fail(std::string("field '") + key + "' is not an array");
        return nullptr;
    }
    return value;
}
