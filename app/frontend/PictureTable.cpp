/*
 * Turns JSON text into pictures keyed by sprite name and answers lookups from the one installed
 * table. Parse hands each row to RowOf, which gives up the row with a logged reason at the first
 * value it rejects; the other rows still load. Drawing code asks ActivePicture, which reads the
 * static pointer set by Install. The pointer owns nothing, so an installed table has to live for
 * as long as it stays installed.
 */
#include "app/frontend/PictureTable.h"

#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/BoundedJson.h"
#include "engine/core/Debug.h"
#include "engine/core/Resources.h"

namespace frontend {
namespace {

// The size of the code point picks one to four bytes: 1F697 becomes F0 9F 9A 97. Nothing is
// checked here; the caller has already refused surrogates and values above 10FFFF.
void AppendUtf8(std::string& out, unsigned long cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<Picture> RowOf(const std::string& name, const nlohmann::json& row) {
    // Returning nullopt lets each check log its reason and leave RowOf in one statement.
    auto bad = [&](const std::string& why) {
        engine::Debug::LogWarning("Picture table: row \"" + name + "\" left out: " + why);
        return std::nullopt;
    };
    if (!row.is_object()) return bad("not an object");
    Picture picture;
    if (row.contains("emoji")) {
        if (!row["emoji"].is_string()) return bad("emoji is not text");
        picture.text = PictureTable::Utf8FromCodePoints(row["emoji"].get<std::string>());
        // Blank text and an invalid code point both come back as empty text, which would otherwise
        // pass for a plain row.
        if (picture.text.empty()) return bad("emoji is not a list of code points");
    } else if (!row.value("plain", false)) {
        // A row without a picture has to say so with "plain": true, which tells an intended plain
        // shape from a forgotten emoji.
        return bad("neither emoji nor plain");
    }
    for (const char* key : {"tier", "tint"}) {
        if (!row.contains(key)) continue;
        auto color =
            row[key].is_string() ? PictureTable::ParseColor(row[key].get<std::string>()) : std::nullopt;
        if (!color) return bad(std::string(key) + " is not a #RRGGBB colour");
        (std::string(key) == "tier" ? picture.tier : picture.tint) = color;
    }
    if (row.contains("badge")) {
        if (!row["badge"].is_string()) return bad("badge is not text");
        picture.badge = row["badge"].get<std::string>();
    }
    if (row.contains("facing")) {
        if (!row["facing"].is_number()) return bad("facing is not a number");
        picture.facing = row["facing"].get<float>();
    }
    if (row.contains("scale")) {
        // Zero is refused and 8 itself passes; a row without a scale keeps 1.
        if (!row["scale"].is_number() || row["scale"].get<float>() <= 0 || row["scale"].get<float>() > 8)
            return bad("scale is not a number from 0 to 8");
        picture.scale = row["scale"].get<float>();
    }
    picture.upright = row.value("upright", false);
    picture.still = row.value("still", false);
    return picture;
}

}  // namespace

PictureTable PictureTable::Parse(std::string_view json) {
    PictureTable table;
    const auto parsed = engine::BoundedJson::Parse(json, "The picture table", engine::BoundedJson::kTable);
    // An empty table finds no row, so callers fall back to plain shapes.
    if (!parsed) return table;
    const nlohmann::json& doc = *parsed;
    if (!doc.is_object()) {
        engine::Debug::LogWarning("Picture table: not a JSON object; drawing plain shapes");
        return table;
    }
    for (auto& [name, row] : doc.items()) {
        if (name.empty() || name.front() == '_') continue;  // "_about" and other notes
        if (auto picture = RowOf(name, row)) table.rows_.emplace(name, std::move(*picture));
    }
    return table;
}

PictureTable PictureTable::LoadShipped() {
    auto text = engine::Resources::LoadText(kResource);
    if (!text) {
        engine::Debug::LogWarning(std::string("Picture table ") + kResource +
                                  " not found; drawing plain shapes");
        return {};
    }
    return Parse(*text);
}

const Picture* PictureTable::Find(std::string_view spriteName) const {
    // The map's transparent comparison looks the view up without building a string.
    auto it = rows_.find(spriteName);
    return it == rows_.end() ? nullptr : &it->second;
}

const Picture* PictureTable::ActivePicture(std::string_view spriteName) {
    if (!active_) return nullptr;
    const Picture* picture = active_->Find(spriteName);
    // The insert succeeds just the first time for a name, which limits the warning to one per name
    // and table. A plain row is found, so it returns null without a warning.
    if (!picture && active_->missing_.insert(std::string(spriteName)).second)
        engine::Debug::LogWarning("Picture table has no row for the sprite \"" + std::string(spriteName) +
                                  "\"; drawing its plain shape");
    return picture && !picture->plain() ? picture : nullptr;
}

std::string PictureTable::Utf8FromCodePoints(std::string_view hex) {
    std::istringstream in{std::string(hex)};
    std::string word, out;
    while (in >> word) {
        // Six digits reach 10FFFF and keep cp far from overflowing before its range is checked.
        if (word.size() > 6) return {};
        unsigned long cp = 0;
        for (char c : word) {
            int d = HexDigit(c);
            // One bad word discards the whole text, including what was appended before it.
            if (d < 0) return {};
            cp = cp * 16 + static_cast<unsigned long>(d);
        }
        if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {};
        AppendUtf8(out, cp);
    }
    return out;
}

std::optional<engine::Color> PictureTable::ParseColor(std::string_view hex) {
    if (hex.empty() || hex.front() != '#' || (hex.size() != 7 && hex.size() != 9)) return std::nullopt;
    float channels[4] = {0, 0, 0, 1};
    // Seven characters give three channels and leave alpha at 1; nine also fill alpha. "#FF8000"
    // gives 1, 128/255 and 0.
    for (size_t i = 0; 1 + 2 * i < hex.size(); ++i) {
        int hi = HexDigit(hex[1 + 2 * i]), lo = HexDigit(hex[2 + 2 * i]);
        if (hi < 0 || lo < 0) return std::nullopt;
        channels[i] = static_cast<float>(hi * 16 + lo) / 255.f;
    }
    return engine::Color{channels[0], channels[1], channels[2], channels[3]};
}

}  // namespace frontend
