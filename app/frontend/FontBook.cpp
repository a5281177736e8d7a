/*
 * Opens fonts by size and style and measures text that may mix letters with colour pictures.
 * Measure splits the text with Runs, takes each run's width from the font that draws it and keeps
 * the sum under the text and font key. LayoutExtent scales one reference measurement, so layout
 * widths grow in strict proportion to the size.
 */
#include "app/frontend/FontBook.h"

#include <algorithm>

#include "app/frontend/PictureCache.h"
#include "engine/core/Debug.h"

namespace frontend {
namespace {
constexpr int kMinPixels = 4;
constexpr int kMaxPixels = 512;
constexpr int kReferencePixels = 64;

// The code point starting at text[i] and its length in bytes; a broken sequence is one byte.
std::pair<Uint32, size_t> CodePointAt(const std::string& text, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    const size_t length = lead < 0x80           ? 1
                          : (lead >> 5) == 0x6  ? 2
                          : (lead >> 4) == 0xE  ? 3
                          : (lead >> 3) == 0x1E ? 4
                                                : 1;
    // A sequence cut off by the end of the text is caught here, before its missing bytes are read.
    if (length == 1 || i + length > text.size()) return {lead, 1};
    // Keeps the lead byte's payload bits. For E2 82 AC the length is 3 and the mask 0x0F, leaving
    // 2; the next two bytes add six bits each, giving 0x20AC.
    Uint32 cp = lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return {lead, 1};
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    return {cp, length};
}

// Variation selectors and joiners go with the picture they follow.
bool JoinsPicture(Uint32 cp) {
    return cp == 0xFE0F || cp == 0xFE0E || cp == 0x200D;
}
}  // namespace

namespace {
// Packs size and style into one number: size 20 bold is 81, which Font splits back into 81 / 4 =
// 20 and 81 % 4 = 1. Sizes beyond the limits share the key of the nearest limit.
int FontKey(int sizePixels, bool bold, bool italic) {
    return std::clamp(sizePixels, kMinPixels, kMaxPixels) * 4 + (bold ? 1 : 0) + (italic ? 2 : 0);
}
}  // namespace

TTF_Font* FontBook::Font(int sizePixels, bool bold, bool italic) {
    const int key = FontKey(sizePixels, bold, italic);
    const int size = key / 4, style = key % 4;
    if (auto* font = fonts_.Find(key)) return font->get();
    // The order must follow the style bits in FontKey: 1 is bold, 2 italic, 3 both.
    const std::string* paths[] = {&regularFontPath, &boldFontPath, &italicFontPath, &boldItalicFontPath};
    TTF_Font* font = TTF_OpenFont(paths[style]->c_str(), size);
    if (!font) {
        if (!warned_)
            engine::Debug::LogError(std::string("Cannot open the user interface font: ") + TTF_GetError());
        warned_ = true;
        // A failure isn't stored, so the next call tries again, but only the first one is logged.
        return nullptr;
    }
    return fonts_.Insert(key, std::shared_ptr<TTF_Font>(font, TTF_CloseFont)).get();
}

TTF_Font* FontBook::PictureFont() {
    // Tried once only; after a failure this goes on returning null and pictures fall back to the
    // text font.
    if (!pictureTried_) {
        pictureTried_ = true;
        if (TTF_Font* font = TTF_OpenFont(PictureCache::fontPath.c_str(), PictureCache::kBitmapPixels))
            pictureFont_.reset(font, TTF_CloseFont);
    }
    return pictureFont_.get();
}

std::vector<FontBook::Run> FontBook::Runs(const std::string& text, TTF_Font* font) {
    std::vector<Run> runs;
    TTF_Font* pictures = nullptr;
    bool lookedForPictures = false;
    for (size_t i = 0; i < text.size();) {
        const auto [cp, length] = CodePointAt(text, i);
        bool picture = !runs.empty() && runs.back().picture && JoinsPicture(cp);
        // The text font comes first; the picture font is asked only for code points from 0x2000 up
        // that the text font lacks. If neither has the glyph, it stays in a text run.
        if (!picture && cp >= 0x2000 && !TTF_GlyphIsProvided32(font, cp)) {
            if (!lookedForPictures) pictures = PictureFont(), lookedForPictures = true;
            picture = pictures && TTF_GlyphIsProvided32(pictures, cp);
        }
        if (runs.empty() || runs.back().picture != picture) runs.push_back({"", picture});
        runs.back().text.append(text, i, length);
        i += length;
    }
    return runs;
}

int FontBook::PictureRunWidth(const std::string& run, int height) {
    TTF_Font* pictures = PictureFont();
    int w = 0, h = 0;
    if (!pictures || TTF_SizeUTF8(pictures, run.c_str(), &w, &h) != 0 || h <= 0) return 0;
    // Scales the width to the line's height: a run measured 200 x 100 is 60 wide at height 30.
    // Multiplying first keeps the integer division from losing more than the final fraction.
    return w * height / h;
}

TextExtent FontBook::Measure(const std::string& text, int sizePixels, bool bold, bool italic) {
    MeasureKey key{text, FontKey(sizePixels, bold, italic)};
    if (const TextExtent* known = measures_.Find(key)) return *known;
    TTF_Font* font = Font(sizePixels, bold, italic);
    // Returned without being stored, so a font that opens later is still measured.
    if (!font) return {};
    int w = 0, h = 0;
    for (const Run& run : Runs(text, font)) {
        int runWidth = 0;
        if (run.picture)
            runWidth = PictureRunWidth(run.text, TTF_FontHeight(font));
        else
            TTF_SizeUTF8(font, run.text.c_str(), &runWidth, &h);
        w += runWidth;
    }
    // The height comes from the font and not from the text, so an empty string has no width but a
    // full line height.
    return measures_.Insert(std::move(key),
                            {static_cast<float>(w), static_cast<float>(TTF_FontLineSkip(font)),
                             static_cast<float>(TTF_FontAscent(font))});
}

TextExtent FontBook::LayoutExtent(const std::string& text, float size, bool bold) {
    TextExtent e = Measure(text, kReferencePixels, bold);
    // At size 32 the factor is 0.5, so a text 100 wide at the reference size is laid out 50 wide.
    float k = size / static_cast<float>(kReferencePixels);
    return {e.width * k, e.lineHeight * k, e.ascent * k};
}

}  // namespace frontend
