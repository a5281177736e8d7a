#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct CarExhibitionResult {
    // 1-based vehicle level.
    int32_t car_level = 0;
    std::string price;
    std::string sku;
};

struct CarExhibitionModel {
    int32_t status = 0;
    std::vector<CarExhibitionResult> result;
};

// The showroom table as the API serves it.
class CarExhibitionUtilities {
  public:
    bool isError = false;
    CarExhibitionModel carExhibitionModel;

    // Maps the reply body onto the model by field name; false, mapping nothing, when the body is
    // not a JSON object.
    bool Fill(const std::string& body);
};
