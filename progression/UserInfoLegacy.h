#pragma once

#include <string>

// One row of the older leaderboard list, served through the recycling list.
struct UserInfoLegacy {
    std::string avatar;
    std::string user_name;
    std::string total_coin_quantity;
    std::string location;
};
