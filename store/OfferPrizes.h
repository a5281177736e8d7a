#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "store/ResultBundle.h"

// What an offer's bundle item pays. Each offer numbers these its own way and maps its item
// types onto them.
enum class OfferPrize {
    EarningBoost,   // x5 earnings for quantity minutes
    SpeedBoost,     // x2 speed for quantity minutes
    UltimateBoxes,  // quantity ultimate boxes
    Diamonds,       // quantity diamonds
    Vehicles,       // quantity vehicles of the top unlocked level, in bonus boxes
    Income4Hours,   // coins worth 4, 24 or 48 hours of income; the quantity is not used
    Income24Hours,
    Income48Hours,
};

namespace OfferPrizes {

// The limited-time and one-time offers' item types, from 0.
inline constexpr OfferPrize kOfferTypes[] = {
    OfferPrize::EarningBoost, OfferPrize::SpeedBoost,    OfferPrize::UltimateBoxes, OfferPrize::Vehicles,
    OfferPrize::Income4Hours, OfferPrize::Income24Hours, OfferPrize::Income48Hours,
};

// The prize of item type `type` in `types`; none for a type outside it.
std::optional<OfferPrize> OfType(std::span<const OfferPrize> types, int type);

// Pays one item and plays its booster label on the lot.
void Grant(OfferPrize prize, int quantity);
// Pays every item of the bundle in order; items of unknown types pay nothing.
void GrantBundle(std::span<const OfferPrize> types, const std::vector<ResultBundle>& bundle);

}  // namespace OfferPrizes
