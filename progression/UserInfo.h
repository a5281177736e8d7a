#pragma once

#include <string>

// One leaderboard row.
struct UserInfo {
    std::string total_coin_quantity;
    std::string user_name;
    std::string uuid;
    std::string avatar;
    std::string location;
};
