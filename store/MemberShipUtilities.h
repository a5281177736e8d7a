#pragma once

#include <cstdint>
#include <string>

struct MemberShipResult {
    std::string duration;
    std::string sku;
    std::string price;
    bool is_active = false;
};

struct MemberShipModel {
    int32_t status = 0;
    MemberShipResult result;
};

// The membership offer as the API serves it.
class MemberShipUtilities {
  public:
    bool isError = false;
    MemberShipModel membershipModel;

    // Maps the reply body onto the model by field name; false, mapping nothing, when the body is
    // not a JSON object.
    bool Fill(const std::string& body);
};
