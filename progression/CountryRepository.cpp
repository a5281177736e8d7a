/*
 * Loads the country table and the atlas picture names, then answers lookups between flag numbers,
 * country names and flag pictures. Awake takes the text from TableText, turns it into rows with
 * ParseTable and indexes them by name, so lookups made before the first Awake find no data. The
 * rows and picture names are static and shared, while countryDic belongs to the instance and ties
 * a name to its picture position. The static lookups fall back to the first row, the picture
 * lookup to a fixed atlas position.
 */
#include "progression/CountryRepository.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "backend/AssetBundleNewLoader.h"
#include "engine/core/BoundedJson.h"
#include "engine/core/Debug.h"
#include "engine/core/Resources.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "foundations/JsonHelper.h"
#include "foundations/LogManager.h"
#include "playfield/CarRepository.h"

namespace {
engine::StaticReset reset([] {
    CountryRepository::countries.clear();
    CountryRepository::sprites.clear();
    CountryRepository::ins = nullptr;
});

std::string Lower(std::string text) {
    // The lambda takes unsigned char because tolower is undefined for negative values, which a
    // plain char above 127 can have.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}
}  // namespace

bool STRUCT_Counrty::FromJson(const nlohmann::json& row, STRUCT_Counrty& out, std::string& error) {
    if (!row.is_object() || !row.contains("countryName") || !row["countryName"].is_string() ||
        !row.contains("countryIndex") || !row["countryIndex"].is_number_integer()) {
        error = "a country needs a text countryName and a whole countryIndex";
        return false;
    }
    out.countryName = row["countryName"].get<std::string>();
    out.countryIndex = row["countryIndex"].get<int>();
    return true;
}

void CountryRepository::Awake() {
    // A later copy removes its object but still reads the table, as the first one does.
    engine::ClaimFirstInstance(ins, this);
    LoadTable();
    // A failed load leaves the list empty, so the next Awake tries the atlas again.
    if (sprites.empty()) sprites = LoadAtlas();
}

void CountryRepository::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

std::string CountryRepository::TableText() const {
    // The bundle is searched only when a CarRepository exists and its race type is not central.
    // The key is the lower-case path, jsons/repo_countries by default. A missing entry falls
    // through to the resource, and a missing resource gives empty text.
    const bool eventScene = CarRepository::ins && CarRepository::ins->gameType != ENUM_raceType::central;
    if (eventScene) {
        const auto entry = AssetBundleNewLoader::Repositories.find(Lower(counrtyAssetsUrl));
        if (entry != AssetBundleNewLoader::Repositories.end()) return entry->second;
    }
    return engine::Resources::LoadText(counrtyAssetsUrl).value_or("");
}

std::vector<STRUCT_Counrty> CountryRepository::ParseTable(const std::string& text) {
    std::vector<STRUCT_Counrty> rows;
    const auto parsed = engine::BoundedJson::Parse(text, "country table", engine::BoundedJson::kTable);
    // One bad row ends the loop and discards the rows read so far, so a result never mixes the two
    // readers. An empty array counts as read and returns no rows without trying the helper.
    bool read = parsed && parsed->is_array();
    for (size_t i = 0; read && i < parsed->size(); ++i) {
        std::string error;
        read = STRUCT_Counrty::FromJson((*parsed)[i], rows.emplace_back(), error);
    }
    if (read) return rows;
    LogManager::Warning("Country table read with the array helper");
    return JsonHelper::getJsonArray<STRUCT_Counrty>(text);
}

void CountryRepository::LoadTable() {
    countries = ParseTable(TableText());
    if (countries.empty())
        engine::Debug::LogError("CUSTOM ERROR! Country table " + counrtyAssetsUrl + " is empty");
    countryDic.clear();
    for (const STRUCT_Counrty& country : countries)
        if (!countryDic.emplace(country.countryName, country.countryIndex).second)
            LogManager::Warning("Country table names " + country.countryName + " twice; the first is kept");
}

std::vector<std::string> CountryRepository::LoadAtlas() {
    const std::optional<std::string> text = engine::Resources::LoadText(kAtlas);
    const auto parsed =
        text ? engine::BoundedJson::Parse(*text, kAtlas, engine::BoundedJson::kTable) : std::nullopt;
    std::vector<std::string> names;
    if (parsed && parsed->is_array())
        for (const nlohmann::json& name : *parsed)
            if (name.is_string()) names.push_back(name.get<std::string>());
    if (names.empty())
        engine::Debug::LogError(std::string("CUSTOM ERROR! Atlas ") + kAtlas + " has no pictures");
    return names;
}

std::optional<int> CountryRepository::PictureNumber(const std::string& spriteName) {
    const size_t cut = spriteName.rfind('_');
    // At most five digits may follow the last underscore, which holds the number to 99999 and
    // clear of int overflow. For flag_12 the cut is 4 and the digits build 1, then 1 * 10 + 2 =
    // 12.
    if (cut == std::string::npos || cut + 1 >= spriteName.size() || spriteName.size() - cut > 6)
        return std::nullopt;
    int number = 0;
    for (size_t i = cut + 1; i < spriteName.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(spriteName[i]))) return std::nullopt;
        number = number * 10 + (spriteName[i] - '0');
    }
    return number;
}

STRUCT_Counrty CountryRepository::GetCountryByIndex(int n) {
    if (countries.empty()) return {};
    if (n >= 1 && n <= static_cast<int>(countries.size())) return countries[static_cast<size_t>(n - 1)];
    return countries.front();
}

STRUCT_Counrty CountryRepository::GetCountryIndexByName(const std::string& name) {
    const std::string wanted = Lower(name);
    for (const STRUCT_Counrty& country : countries)
        if (Lower(country.countryName) == wanted) return country;
    return countries.empty() ? STRUCT_Counrty{} : countries.front();
}

std::string CountryRepository::GetCountrySprite(const std::string& name) const {
    auto picture = [](size_t k) { return k < sprites.size() ? sprites[k] : std::string(); };
    const auto entry = countryDic.find(name);
    // The name must match exactly, letter case included, unlike in GetCountryIndexByName. A
    // negative index is caught before the cast to size_t, which would turn it into a huge
    // position.
    if (entry == countryDic.end() || entry->second < 0) return picture(kUnknownCountrySprite);
    return picture(static_cast<size_t>(entry->second));
}

std::string CountryRepository::DisplayName(const STRUCT_Counrty& country) {
    return Lower(country.countryName).find("abroad") != std::string::npos ? "Country" : country.countryName;
}

nlohmann::json CountryRepository::DumpState() const {
    return {{"countries", countries.size()},
            {"countryDic", countryDic.size()},
            {"sprites", sprites.size()},
            {"counrtyAssetsUrl", counrtyAssetsUrl}};
}
