/*
 * Reads the table of one-time offers from a JSON resource and answers lookups by level, band and
 * pack. Load fetches the text and hands it to Parse, whose helpers throw a Refusal at the first
 * bad value. Parse catches it and returns a reason instead of a table, so one bad field refuses
 * the whole table. BandOf and Pack then search the result, and both cope with the empty table that
 * a failed Load leaves.
 */
#include "store/NewOneTimeOfferTriple.h"

#include <nlohmann/json.hpp>

#include "engine/core/Resources.h"
#include "foundations/LogManager.h"

namespace {

using nlohmann::json;

// Thrown by the readers below and caught in Parse, which keeps it from leaving this code; its
// reason becomes the error text.
struct Refusal {
    std::string reason;
};

int Whole(const json& object, const char* field, int least) {
    const auto it = object.find(field);
    // A number such as 5.0 is refused as well, because JSON holds it as a floating-point value.
    if (it == object.end() || !it->is_number_integer())
        throw Refusal{std::string(field) + " is not a whole number"};
    const int value = it->get<int>();
    if (value < least) throw Refusal{std::string(field) + " is below " + std::to_string(least)};
    return value;
}

// A missing colour is white, but one that is present must be four numbers from 0 to 1, such as [1,
// 0.5, 0, 1].
engine::Color Colour(const json& object, const char* field) {
    const auto it = object.find(field);
    if (it == object.end()) return engine::Color::White();
    if (!it->is_array() || it->size() != 4) throw Refusal{std::string(field) + " is not [r, g, b, a]"};
    float parts[4];
    for (int k = 0; k < 4; ++k) {
        if (!(*it)[k].is_number()) throw Refusal{std::string(field) + " holds a part that is no number"};
        parts[k] = (*it)[k].get<float>();
        if (parts[k] < 0 || parts[k] > 1) throw Refusal{std::string(field) + " holds a part outside 0 to 1"};
    }
    return {parts[0], parts[1], parts[2], parts[3]};
}

NewOneTimeOfferItem ReadPack(const json& row) {
    if (!row.is_object()) throw Refusal{"a pack is not an object"};
    NewOneTimeOfferItem item;
    item.planeLevel = Whole(row, "planeLevel", 1);
    item.gem = Whole(row, "gem", 0);
    item.speed = Whole(row, "speed", 0);
    item.ultimateBox = Whole(row, "ultimateBox", 0);
    item.trailColor = Colour(row, "trailColor");
    item.bannerColor = Colour(row, "bannerColor");
    item.bgColor = Colour(row, "bgColor");
    // Optional, unlike the four numbers above: absent means 0, but a present value is still
    // checked.
    item.characterIndex = row.contains("characterIndex") ? Whole(row, "characterIndex", 0) : 0;
    return item;
}

}  // namespace

std::optional<NewOneTimeOfferTriple> NewOneTimeOfferTriple::Parse(const std::string& text,
                                                                  std::string* error) {
    // With exceptions turned off, broken JSON gives a discarded value. That is no object, so it
    // ends as "no list of offers" below.
    const json root = json::parse(text, nullptr, false);
    try {
        if (!root.is_object() || !root.contains("offers") || !root["offers"].is_array())
            throw Refusal{"no list of offers"};
        NewOneTimeOfferTriple table;
        for (const json& band : root["offers"]) {
            if (!band.is_object()) throw Refusal{"a band is not an object"};
            NewOneTimeOffer offer;
            offer.startLevel = Whole(band, "startLevel", 1);
            // The start level is the lower limit, so a band from 8 to 7 is refused, while one from
            // 8 to 8 covers a single level.
            offer.endLevel = Whole(band, "endLevel", offer.startLevel);
            const auto rewards = band.find("rewards");
            // More packs than needed are accepted, and all of them are read and checked.
            if (rewards == band.end() || !rewards->is_array() || rewards->size() < kPacks)
                throw Refusal{"band " + std::to_string(offer.startLevel) + " has fewer than three packs"};
            for (const json& row : *rewards) offer.rewards.push_back(ReadPack(row));
            table.offers.push_back(std::move(offer));
        }
        return table;
    } catch (const Refusal& refusal) {
        if (error) *error = refusal.reason;
        return std::nullopt;
    }
}

// A missing or refused resource is logged and gives an empty table, for which BandOf returns -1
// and Pack null.
NewOneTimeOfferTriple NewOneTimeOfferTriple::Load() {
    const std::optional<std::string> text = engine::Resources::LoadText(kResource);
    if (!text) {
        LogManager::Error(std::string(kResource) + " not found");
        return {};
    }
    std::string error;
    std::optional<NewOneTimeOfferTriple> table = Parse(*text, &error);
    if (!table) {
        LogManager::Error(std::string(kResource) + " refused: " + error);
        return {};
    }
    return *table;
}

int NewOneTimeOfferTriple::BandOf(int level) const {
    // Searched from the end, so where bands overlap the later one wins: with 8 to 15 and 12 to 20,
    // level 13 gives band 1. Both ends belong to the band.
    for (int band = static_cast<int>(offers.size()) - 1; band >= 0; --band)
        if (offers[band].startLevel <= level && level <= offers[band].endLevel) return band;
    return -1;
}

// Takes any index, including the -1 of a failed lookup, and returns null when it is out of range.
// The pointer leads into this table's own storage, so it must not be used after `offers` changes
// or the table is gone.
const NewOneTimeOfferItem* NewOneTimeOfferTriple::Pack(int band, int pack) const {
    if (band < 0 || band >= static_cast<int>(offers.size())) return nullptr;
    const std::vector<NewOneTimeOfferItem>& rewards = offers[band].rewards;
    if (pack < 0 || pack >= static_cast<int>(rewards.size())) return nullptr;
    return &rewards[pack];
}
