#include "app/scenes/GameSprites.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/BoundedJson.h"
#include "engine/core/Resources.h"
#include "engine/ui/SpriteAtlas.h"
#include "foundations/CommonFunctions.h"

namespace {

void Add(const char* name, engine::Color color, const char* label, engine::Vector2 size = {100, 100}) {
    engine::SpriteAtlas::Named("ui").Add({name, size, color, label});
}

// The interface shows a vehicle by its parked template's picture: the level's colour, unlabelled,
// since every place that shows one also shows its level.
void AddVehiclePictures(const char* table, const char* folder, const char* word) {
    auto text = engine::Resources::LoadText(table);
    if (!text) return;
    const auto parsed = engine::BoundedJson::Parse(*text, table, engine::BoundedJson::kTable);
    if (!parsed || !parsed->is_array()) return;
    const nlohmann::json& rows = *parsed;
    for (size_t i = 0; i < rows.size(); ++i) {
        engine::Color color{0.6f, 0.6f, 0.6f, 1};
        try {
            auto rgb = CommonFunctions::GetRgbFromHex(rows[i].value("hexColor", "999999"));
            // Channels come as 0..255.
            color = {rgb[0] / 255.f, rgb[1] / 255.f, rgb[2] / 255.f, 1};
        } catch (const std::exception&) {
        }
        std::string name =
            std::string("Prefabs/") + folder + "/" + word + std::to_string(i + 1) + "/isometric";
        engine::SpriteAtlas::Named("vehicles").Add({name, {120, 90}, color, ""});
    }
}

}  // namespace

void GameSprites::RegisterAll() {
    AddVehiclePictures("Jsons/REPO_cars", "Cars", "car");
    AddVehiclePictures("Jsons/REPO_eventCars", "Motors", "motor");
    Add("coin", {1, 0.82f, 0.15f, 1}, "$");
    Add("diamond", {0.35f, 0.8f, 1, 1}, "\u25C6");
    Add("gold", {0.93f, 0.6f, 0.15f, 1}, "Au");
    Add("nitro", {0.3f, 0.8f, 1, 1}, "x2");
    Add("locked", {0.55f, 0.55f, 0.6f, 1}, "Lock");
    Add("watchAd", {0.6f, 0.35f, 0.9f, 1}, "Ad");
    Add("shopCart", {0.98f, 0.67f, 0.15f, 1}, "");
    Add("tab_planes", {1, 1, 1, 0}, "");
    Add("tab_upgrades", {1, 1, 1, 0}, "");
    Add("tab_boosters", {1, 1, 1, 0}, "");
    Add("tabSelected", {0.98f, 0.67f, 0.15f, 1}, "");
    Add("tabUnselected", {0.3f, 0.35f, 0.5f, 1}, "");
    // The leaderboard's tabs: the selected one is light under its brown caption.
    Add("tab_selected", {1, 0.86f, 0.5f, 1}, "");
    Add("tab_plain", {0.25f, 0.38f, 0.65f, 1}, "");
    // The career page's tab titles: a bright blue that the unselected tint darkens to navy, so
    // the white title reads on either.
    Add("career_tab", {0.13f, 0.55f, 0.95f, 1}, "");
    // The splash's sky: its picture table rows are plain, so these colours are what shows.
    Add("splash_day", {0.42f, 0.7f, 0.95f, 1}, "", {1080, 1000});
    Add("splash_night", {0.07f, 0.1f, 0.26f, 1}, "", {1080, 1000});
    Add("splash_plane", {1, 1, 1, 1}, "Hangar");
    // Plain: the badge's own colour shows behind the level.
    Add("level_badge", {1, 1, 1, 1}, "");
    Add("parking_slot", {0.55f, 0.9f, 0.5f, 1}, "P");
    Add("race_line", {0.55f, 0.9f, 0.5f, 1}, "Race");
    // The tutorial's hand; as a shape, a yellow tile with an arrow down.
    Add("pointer", {1, 0.85f, 0.1f, 1}, "\u2193");
    Add("star", {1, 0.84f, 0.2f, 1}, "*");
    Add("ribbon", {1, 0.84f, 0.2f, 1}, "!");
    Add("levelUp", {1, 0.84f, 0.2f, 1}, "Up");
    Add("offlineHangar", {0.6f, 0.7f, 0.9f, 1}, "Zz");
    // The rescue game's HUD button: the plate its live and locked tints colour.
    Add("rescue_button_plate", {0.16f, 0.22f, 0.38f, 0.95f}, "", {80, 92});
}
