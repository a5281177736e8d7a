#pragma once

#include <string>

struct STRUCT_shopItemProps {
    int index = -1;
    int percentage = 0;
    std::string hexColor;
};
