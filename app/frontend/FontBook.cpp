#include "app/frontend/FontBook.h"

#include <algorithm>

#include "engine/core/Debug.h"

namespace frontend {
namespace {
constexpr int kMinPixels = 4;
constexpr int kMaxPixels = 512;
constexpr int kReferencePixels = 64;
}  // namespace

namespace {
int FontKey(int sizePixels, bool bold, bool italic) {
    return std::clamp(sizePixels, kMinPixels, kMaxPixels) * 4 + (bold ? 1 : 0) + (italic ? 2 : 0);
}
}  // namespace

TTF_Font* FontBook::Font(int sizePixels, bool bold, bool italic) {
    const int key = FontKey(sizePixels, bold, italic);
    const int size = key / 4, style = key % 4;
    if (auto* font = fonts_.Find(key)) return font->get();
    const std::string* paths[] = {&regularFontPath, &boldFontPath, &italicFontPath, &boldItalicFontPath};
    TTF_Font* font = TTF_OpenFont(paths[style]->c_str(), size);
    if (!font) {
        if (!warned_)
            engine::Debug::LogError(std::string("Cannot open the user interface font: ") + TTF_GetError());
        warned_ = true;
        return nullptr;
    }
    return fonts_.Insert(key, std::shared_ptr<TTF_Font>(font, TTF_CloseFont)).get();
}

TextExtent FontBook::Measure(const std::string& text, int sizePixels, bool bold, bool italic) {
    MeasureKey key{text, FontKey(sizePixels, bold, italic)};
    if (const TextExtent* known = measures_.Find(key)) return *known;
    TTF_Font* font = Font(sizePixels, bold, italic);
    if (!font) return {};
    int w = 0, h = 0;
    if (!text.empty()) TTF_SizeUTF8(font, text.c_str(), &w, &h);
    return measures_.Insert(std::move(key),
                            {static_cast<float>(w), static_cast<float>(TTF_FontLineSkip(font)),
                             static_cast<float>(TTF_FontAscent(font))});
}

TextExtent FontBook::LayoutExtent(const std::string& text, float size, bool bold) {
    TextExtent e = Measure(text, kReferencePixels, bold);
    float k = size / static_cast<float>(kReferencePixels);
    return {e.width * k, e.lineHeight * k, e.ascent * k};
}

}  // namespace frontend
