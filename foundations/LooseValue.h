#pragma once

#include <nlohmann/json.hpp>
#include <string>

// Conversions of a value whose kind is known only at run time (a cloud document's field, a JSON
// member), the way the platform's converters treat them. Each throws std::invalid_argument
// when the value cannot be read as the type and std::out_of_range when it does not fit.
class LooseValue {
  public:
    // Whole numbers as they are; real numbers rounded half to even; text parsed as a whole
    // number; true and false as 1 and 0.
    static int ToInt(const nlohmann::ordered_json& value);
    static float ToFloat(const nlohmann::ordered_json& value);
    // Text as it is; numbers in their shortest form ("1500", "2.5"); "True" or "False"; arrays
    // and objects as JSON.
    static std::string ToText(const nlohmann::ordered_json& value);
    // "Int64", "Double", "String", "Boolean", "Array", "Object" or "Null".
    static std::string TypeName(const nlohmann::ordered_json& value);
};
