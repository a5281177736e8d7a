#pragma once

#include <string_view>

// The declared type of the value kept under a catalogue key: "int", "string", "float" or "double".
// The store holds text for every value; this tells readers which typed operation to use.
struct TypeAttribute {
    constexpr explicit TypeAttribute(std::string_view t) : type(t) {}

    std::string_view type;
};
