#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "store/ResultBundle.h"

struct OneTimeOfferResult {
    int32_t diamond_count = 0;
    std::string price;
    std::string discount;
    std::string sku;
    std::string store;
    std::vector<ResultBundle> bundle;
};

struct OneTimeOfferModel {
    int32_t status = 0;
    OneTimeOfferResult result;
};

// The one-time offer as the API serves it.
class OneTimeOfferUtilities {
  public:
    bool isError = false;
    OneTimeOfferModel oneTimeOfferModel;

    // Maps the reply body onto the model by field name; false, mapping nothing, when the body is
    // not a JSON object.
    bool Fill(const std::string& body);
};
