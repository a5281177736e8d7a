/*
 * Maps the snapshot's fields to JSON and back through one table, so that names, order and types
 * are stated once. Each entry pairs a name with a pointer to an int or a string member, and the
 * pointer that is set decides how the value is written and read. ToJson walks the table to build
 * an object; FromJson walks it to fill a snapshot through ReadProperty and LooseValue. A new field
 * needs a struct member, a table entry and a larger kPropertyCount.
 */
#include "foundations/GameDataJson.h"

#include <exception>

#include "foundations/LooseValue.h"

namespace {
using P = GameDataJson::Property;

// Leaves the string pointer null, which ReadProperty and ToJson take as the sign of an int field.
constexpr P Number(std::string_view name, int GameDataJson::*field) {
    return P{name, field, nullptr};
}
constexpr P Text(std::string_view name, std::string GameDataJson::*field) {
    return P{name, nullptr, field};
}

// Table order is the order of the members ToJson writes. The entry count has to equal
// kPropertyCount: one entry too many does not compile, while one too few leaves a last element
// with an empty name and two null pointers, which ToJson would then go through.
const std::array<P, GameDataJson::kPropertyCount> kProperties{
    Number("currentLevelIndex", &GameDataJson::currentLevelIndex),
    Text("lastXpBar", &GameDataJson::lastXpBar),
    Text("coinQuantity", &GameDataJson::coinQuantity),
    Text("totalCoinQuantity", &GameDataJson::totalCoinQuantity),
    Text("DiamondQuantity", &GameDataJson::DiamondQuantity),
    Text("GoldQuantity", &GameDataJson::GoldQuantity),
    Text("CarInTheRaceIndexes", &GameDataJson::CarInTheRaceIndexes),
    Text("UndraggableCarsInParkingLotIndex", &GameDataJson::UndraggableCarsInParkingLotIndex),
    Text("CarsInTheParkingLot", &GameDataJson::CarsInTheParkingLot),
    Text("CarLatestCosts", &GameDataJson::CarLatestCosts),
    Text("carBeingBaughtQuantity", &GameDataJson::carBeingBaughtQuantity),
    Text("LatestCoinEstimation", &GameDataJson::LatestCoinEstimation),
    Text("userName", &GameDataJson::userName),
    Number("ExchangeDeclinePercentage", &GameDataJson::ExchangeDeclinePercentage),
    Number("AllCarsOffRate", &GameDataJson::AllCarsOffRate),
    Number("AllCarsSpeedRate", &GameDataJson::AllCarsSpeedRate),
    Number("EarningIncrease", &GameDataJson::EarningIncrease),
    Number("OfflineEarningIncrease", &GameDataJson::OfflineEarningIncrease),
    Number("carDiscountLastIndex", &GameDataJson::carDiscountLastIndex),
    Number("offlineEarningBoosterCurrentLevel", &GameDataJson::offlineEarningBoosterCurrentLevel),
    Number("AllPlanesSpeedBoosterCurrentLevel", &GameDataJson::AllPlanesSpeedBoosterCurrentLevel),
    Number("ExchangeRateBoosterCurrentLevel", &GameDataJson::ExchangeRateBoosterCurrentLevel),
    Text("BonusBoxInQueue", &GameDataJson::BonusBoxInQueue),
    Number("RandomBoxInQueue", &GameDataJson::RandomBoxInQueue),
    Number("LastFreeCar", &GameDataJson::LastFreeCar),
    Number("ExchangeRate", &GameDataJson::ExchangeRate),
    Number("isFirstTime", &GameDataJson::isFirstTime),
    Text("carCount", &GameDataJson::carCount),
    Text("QuestsStatus", &GameDataJson::QuestsStatus),
    Text("DailyQuestStatus", &GameDataJson::DailyQuestStatus),
    Text("CurrentGloryQuest", &GameDataJson::CurrentGloryQuest),
    Number("Brantel", &GameDataJson::Brantel),
    Number("WatchAds", &GameDataJson::WatchAds),
    Number("LastDailyTime", &GameDataJson::LastDailyTime),
    Number("SignMemberShip", &GameDataJson::SignMemberShip),
    Text("LastChargeChance", &GameDataJson::LastChargeChance),
    Number("LastTime", &GameDataJson::LastTime),
    Text("Token", &GameDataJson::Token),
    Number("DeviceInfoRegistered", &GameDataJson::DeviceInfoRegistered),
    Number("CurrentTutorialState", &GameDataJson::CurrentTutorialState),
    Number("ProfileId", &GameDataJson::ProfileId),
    Number("RateFlag", &GameDataJson::RateFlag),
    Number("BannerUser", &GameDataJson::BannerUser),
};

// Accepts fewer kinds than LooseValue does. A text field takes a number, bool or null as text, so
// 1500 becomes "1500", but no array or object. An int field takes a number or numeric text and
// refuses a bool or null. ToInt throws for text such as "abc" or a number beyond int, which
// FromJson catches.
bool ReadProperty(const P& property, const nlohmann::ordered_json& value, GameDataJson& out) {
    if (property.text) {
        if (value.is_array() || value.is_object()) return false;
        out.*property.text = LooseValue::ToText(value);
        return true;
    }
    if (!value.is_number() && !value.is_string()) return false;
    out.*property.number = LooseValue::ToInt(value);
    return true;
}
}  // namespace

const std::array<GameDataJson::Property, GameDataJson::kPropertyCount>& GameDataJson::Properties() {
    return kProperties;
}

const GameDataJson::Property* GameDataJson::FindProperty(std::string_view name) {
    for (const Property& property : kProperties)
        if (property.name == name) return &property;
    return nullptr;
}

nlohmann::ordered_json GameDataJson::ToJson() const {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const Property& property : kProperties) {
        if (property.text)
            out[std::string(property.name)] = this->*property.text;
        else
            out[std::string(property.name)] = this->*property.number;
    }
    return out;
}

bool GameDataJson::FromJson(const nlohmann::ordered_json& object, GameDataJson& out, std::string& error) {
    if (!object.is_object()) {
        error = "the document is not a JSON object";
        return false;
    }
    // Values gather in a fresh snapshot, so a failure halfway leaves `out` untouched, and after
    // success a missing member holds its default instead of what `out` held before.
    GameDataJson read;
    for (const Property& property : kProperties) {
        auto member = object.find(std::string(property.name));
        if (member == object.end()) continue;
        bool ok = false;
        try {
            ok = ReadProperty(property, *member, read);
        } catch (const std::exception&) {
            ok = false;
        }
        // A refused kind and a conversion that threw end in the same message: {"ProfileId": true}
        // gives "member 'ProfileId' is a Boolean that does not fit its type".
        if (!ok) {
            error = "member '" + std::string(property.name) + "' is a " + LooseValue::TypeName(*member) +
                    " that does not fit its type";
            return false;
        }
    }
    out = std::move(read);
    return true;
}
