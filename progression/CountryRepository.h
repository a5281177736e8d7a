#pragma once

#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/StateDump.h"

struct STRUCT_Counrty {
    std::string countryName;
    int countryIndex = 0;

    static bool FromJson(const nlohmann::json& row, STRUCT_Counrty& out, std::string& error);
};

// The country table and the profile atlas. Entry k of the table has countryIndex k and atlas
// picture k is its flag; flag numbers (1-based) are stored and sent, so flag n is entry n - 1.
class CountryRepository : public engine::Component, public engine::StateSource {
  public:
    static constexpr const char* kAtlas = "Sprite/Atlas-5";
    // Drawn for a country name the table does not know.
    static constexpr size_t kUnknownCountrySprite = 112;

    static inline CountryRepository* ins = nullptr;
    static inline std::vector<STRUCT_Counrty> countries;
    // Picture names of the atlas in atlas order; loaded once a run.
    static inline std::vector<std::string> sprites;

    std::map<std::string, int, std::less<>> countryDic;
    std::string counrtyAssetsUrl = "Jsons/REPO_countries";

    // Flag number n (1-based) is entry n - 1; a number outside the table gives the first entry
    // (an empty entry while the table is empty).
    static STRUCT_Counrty GetCountryByIndex(int n);
    // The first entry named `name` ignoring letter case; the first entry when none is.
    static STRUCT_Counrty GetCountryIndexByName(const std::string& name);
    // The flag picture of a country name; atlas picture 112 for a name not in the table.
    std::string GetCountrySprite(const std::string& name) const;
    // The name shown to the player: "Country" for the places abroad.
    static std::string DisplayName(const STRUCT_Counrty& country);
    static const std::vector<STRUCT_Counrty>& GetAllCars() { return countries; }

    // The table from its text: the full reader first, the array helper when that fails; empty
    // when neither can read it.
    static std::vector<STRUCT_Counrty> ParseTable(const std::string& text);
    // The atlas's picture names, or none (logged) when the atlas is missing or malformed.
    static std::vector<std::string> LoadAtlas();
    // The number at the end of an atlas picture name ("flag_12" -> 12), none without one.
    static std::optional<int> PictureNumber(const std::string& spriteName);

    std::string StateName() const override { return "CountryRepository"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    std::string TableText() const;
    void LoadTable();
};
