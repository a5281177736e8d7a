#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "progression/UserInfo.h"

struct DiamondElement {
    std::string _id;
    std::string discount;
    int32_t count = 0;
    std::string price;
    // Seconds since 1970-01-01 UTC.
    double expiration = 0;
    int32_t timeWarpDay = 0;
    std::string type;
    std::string sku;
};

// The payload of an API reply; each call reads only its own fields.
struct Result {
    std::string token;
    std::string user_name;
    std::string avatar;
    std::string location;
    std::string error;
    std::string message;
    int32_t rank = 0;
    std::string json;
    std::string total_coin_quantity;
    std::vector<UserInfo> items;
    std::vector<DiamondElement> result;
    std::string url;
    bool is_force = false;
    std::string last_version;
    std::string optional_version;
    std::vector<std::string> sku;
    std::vector<std::string> offers;
    double membership = 0;
    int32_t banner_show = 0;
    int32_t banner_setting_sub = 0;
    int32_t banner_setting_main = 0;
};

// An API reply read whole, by field name: a field the body lacks, or holds as another kind of
// value, keeps its empty value; members the model lacks are ignored.
struct Response_STRUCT {
    static constexpr int32_t kSuccess = 200;

    int32_t status = 0;
    Result result;
    std::string error;

    // None when the body is not a JSON object.
    static std::optional<Response_STRUCT> FromJson(const std::string& body);
    static Response_STRUCT FromTree(const nlohmann::json& tree);
};
