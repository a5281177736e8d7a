#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "store/ResultBundle.h"

struct LimitedOfferResult {
    int32_t diamond_count = 0;
    // Minutes.
    int32_t duration = 0;
    // Seconds.
    int32_t activation_timer = 0;
    std::string price;
    std::string discount;
    std::string sku;
    std::string store;
    std::vector<ResultBundle> bundle;
};

struct LimitedOfferModel {
    int32_t status = 0;
    LimitedOfferResult result;
};

// The limited-time offer as the API serves it.
class LimitedTimeOfferUtilities {
  public:
    bool isError = false;
    LimitedOfferModel limitedOfferModel;

    // Maps the reply body onto the model by field name; false, mapping nothing, when the body is
    // not a JSON object.
    bool Fill(const std::string& body);
};
