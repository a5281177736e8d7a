#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>

#include "backend/JsonFields.h"

// One item of an offer bundle.
struct ResultBundle {
    int32_t type = 0;
    int32_t quantity = 0;

    static ResultBundle FromTree(const nlohmann::json& item) {
        ResultBundle bundle;
        JsonFields::Read(item, "type", bundle.type);
        JsonFields::Read(item, "quantity", bundle.quantity);
        return bundle;
    }
};
