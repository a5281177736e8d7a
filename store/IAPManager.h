#pragma once

#include <string>

// Product ids of the store, and the big offer's product id that the API names.
struct IAPManager {
    static constexpr const char* ExtraPlane = "extraplane";
    static constexpr const char* ExtraPlane3 = "extraplane3";
    static constexpr const char* PRODUCT_MINI_PACK = "mini_game_pack";

    static inline std::string offerSku;
    // Keeps the big offer's product id, in memory and in the preferences.
    static void SetOfferSku(const std::string& sku);
};
