#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Sprite.h"

// One pack of the one-time offer box: a vehicle, diamonds, seconds of x2 speed, ultimate boxes,
// and the popup's colours.
struct NewOneTimeOfferItem {
    int planeLevel = 1;
    int gem = 0;
    int speed = 0;
    int ultimateBox = 0;
    engine::Color trailColor = engine::Color::White();
    engine::Color bannerColor = engine::Color::White();
    engine::Color bgColor = engine::Color::White();
    std::optional<engine::Sprite> plane;
    int characterIndex = 0;
};

// A band of highest unlocked vehicle levels, inclusive, and its packs (index 0 to 2 are sold).
struct NewOneTimeOffer {
    int startLevel = 0;
    int endLevel = 0;
    std::vector<NewOneTimeOfferItem> rewards;
};

// The bands of the one-time offer box, in table order.
struct NewOneTimeOfferTriple {
    static constexpr const char* kResource = "Store/NewOneTimeOfferTriple";
    static constexpr int kPacks = 3;

    std::vector<NewOneTimeOffer> offers;

    // The table as the resource holds it: {"offers": [{"startLevel", "endLevel", "rewards": [{
    // "planeLevel", "gem", "speed", "ultimateBox", "trailColor", "bannerColor", "bgColor" (each
    // [r, g, b, a] from 0 to 1), "characterIndex"}]}]}. Bands with fewer than three packs, a
    // negative amount or a band that ends below its start are refused with the reason; no table
    // then.
    static std::optional<NewOneTimeOfferTriple> Parse(const std::string& text, std::string* error = nullptr);
    // The shipped resource, or an empty table (logged) when it is missing or refused.
    static NewOneTimeOfferTriple Load();

    // The last band (walking from the end) that holds the level, or -1.
    int BandOf(int level) const;
    const NewOneTimeOfferItem* Pack(int band, int pack) const;
};
