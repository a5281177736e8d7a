#pragma once

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// Maps the members of a reply object onto a record by field name: a member that is absent, or
// of another kind than the field, leaves the field as it is; an integer out of the field's range
// too.
namespace JsonFields {

inline const nlohmann::json* Member(const nlohmann::json& object, const char* name) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

inline void Read(const nlohmann::json& object, const char* name, std::string& field) {
    if (const nlohmann::json* v = Member(object, name); v && v->is_string()) field = v->get<std::string>();
}

inline void Read(const nlohmann::json& object, const char* name, int32_t& field) {
    const nlohmann::json* v = Member(object, name);
    if (!v || !v->is_number_integer()) return;
    if (v->is_number_unsigned()) {
        const auto n = v->get<uint64_t>();
        if (n <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) field = static_cast<int32_t>(n);
        return;
    }
    const auto n = v->get<int64_t>();
    if (n >= std::numeric_limits<int32_t>::min() && n <= std::numeric_limits<int32_t>::max())
        field = static_cast<int32_t>(n);
}

inline void Read(const nlohmann::json& object, const char* name, double& field) {
    if (const nlohmann::json* v = Member(object, name); v && v->is_number()) field = v->get<double>();
}

inline void Read(const nlohmann::json& object, const char* name, bool& field) {
    if (const nlohmann::json* v = Member(object, name); v && v->is_boolean()) field = v->get<bool>();
}

template <class T, class ReadOne>
void ReadArray(const nlohmann::json& object, const char* name, std::vector<T>& field, ReadOne readOne) {
    const nlohmann::json* v = Member(object, name);
    if (!v || !v->is_array()) return;
    for (const nlohmann::json& item : *v) field.push_back(readOne(item));
}

}  // namespace JsonFields
