#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace frontend {

// How one sprite name is drawn: a colour picture (UTF-8 text of the picture font), optionally
// over a plate in its tier colour, with a small badge (a level) in the corner. `facing` is
// the direction the picture points in degrees (0 right, 90 up); a drawn object turned to a
// heading is turned by heading - facing. An upright picture (a side view) is mirrored
// instead of turned upside down when the heading points left; a still one is never turned. A row without a
// picture is drawn as the plain shape the game gives it.
struct Picture {
    std::string text;
    std::optional<engine::Color> tier;
    std::optional<engine::Color> tint;
    std::string badge;
    std::optional<float> facing;
    bool upright = false;
    // Never turned, whatever the heading.
    bool still = false;
    // Drawn this many times the sprite's size, about its centre (a small racing sprite whose
    // picture fills less of its box).
    float scale = 1;

    bool plain() const { return text.empty(); }
};

// Rows of resources/Sprites/pictures.json by sprite name. The frontend installs the shared
// table once the picture font has opened; the drawers use it only while one is installed,
// so without the font (or headless) the game draws its plain shapes.
class PictureTable {
  public:
    static constexpr const char* kResource = "Sprites/pictures";

    // Reads the table from the text; bad rows are logged and left out.
    static PictureTable Parse(std::string_view json);
    // The shipped table; an empty one (logged) when it is missing or malformed.
    static PictureTable LoadShipped();

    const Picture* Find(std::string_view spriteName) const;
    const std::map<std::string, Picture, std::less<>>& rows() const { return rows_; }
    size_t size() const { return rows_.size(); }

    static void Install(const PictureTable* table) { active_ = table; }
    static const PictureTable* Active() { return active_; }
    // The installed table's picture for a sprite name; null when none is installed, the row is
    // plain or missing (a missing name is logged once, so a new sprite without a row shows up).
    static const Picture* ActivePicture(std::string_view spriteName);

    // "1F697" or "2708 FE0F" -> UTF-8; empty when a code point is not valid.
    static std::string Utf8FromCodePoints(std::string_view hex);
    // "#RRGGBB" or "#RRGGBBAA"; none when malformed.
    static std::optional<engine::Color> ParseColor(std::string_view hex);

  private:
    std::map<std::string, Picture, std::less<>> rows_;
    static inline const PictureTable* active_ = nullptr;
    mutable std::set<std::string, std::less<>> missing_;
};

}  // namespace frontend
