#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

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

    // A bundle as the state dump lists it.
    static nlohmann::json Dump(const std::vector<ResultBundle>& bundle) {
        nlohmann::json items = nlohmann::json::array();
        for (const ResultBundle& item : bundle)
            items.push_back({{"type", item.type}, {"quantity", item.quantity}});
        return items;
    }
};
