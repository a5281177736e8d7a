#pragma once

#include <SDL_ttf.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/frontend/LruCache.h"
#include "app/frontend/TextLayout.h"

namespace frontend {

// The user interface font by pixel size, regular and bold, with a bounded number open at a
// time. The font engine must be running (SdlSession) while it lives.
class FontBook {
  public:
    static inline std::string regularFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static inline std::string boldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    static inline std::string italicFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Oblique.ttf";
    static inline std::string boldItalicFontPath =
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-BoldOblique.ttf";

    explicit FontBook(size_t maxFonts = 32, size_t maxMeasures = 4096)
        : fonts_(maxFonts), measures_(maxMeasures) {}

    // A stretch of a text drawn by one font: the user interface font, or the picture font for
    // the characters the user interface font lacks and the picture font has (a clock, a star).
    struct Run {
        std::string text;
        bool picture = false;
    };
    // The runs of text for the font at that size; one plain run when the font has every character.
    std::vector<Run> Runs(const std::string& text, TTF_Font* font);
    // Null when the picture font cannot be opened; its one bitmap size, scaled when drawn.
    TTF_Font* PictureFont();
    // The width of a picture run drawn at the line height `height`.
    int PictureRunWidth(const std::string& run, int height);

    // Null when the font file cannot be opened (logged once).
    TTF_Font* Font(int sizePixels, bool bold, bool italic = false);
    // Shaped once per text, size and style; a frame drawn again measures nothing anew.
    TextExtent Measure(const std::string& text, int sizePixels, bool bold, bool italic = false);
    // Measured at one reference size and scaled, so layouts that try many sizes (best fit)
    // open no font per size.
    TextExtent LayoutExtent(const std::string& text, float size, bool bold);
    size_t fontCount() const { return fonts_.size(); }
    size_t measureCount() const { return measures_.size(); }

  private:
    struct MeasureKey {
        std::string text;
        int fontKey;
        bool operator==(const MeasureKey&) const = default;
    };
    struct MeasureKeyHash {
        size_t operator()(const MeasureKey& k) const {
            return std::hash<std::string>()(k.text) ^ (static_cast<size_t>(k.fontKey) * 2654435761u);
        }
    };

    LruCache<int, std::shared_ptr<TTF_Font>> fonts_;
    LruCache<MeasureKey, TextExtent, MeasureKeyHash> measures_;
    bool warned_ = false;
    std::shared_ptr<TTF_Font> pictureFont_;
    bool pictureTried_ = false;
};

}  // namespace frontend
