#pragma once

// Product ids of the store.
struct IAPManager {
    static constexpr const char* ExtraPlane = "extraplane";
    static constexpr const char* ExtraPlane3 = "extraplane3";
    static constexpr const char* PRODUCT_MINI_PACK = "mini_game_pack";
};
