#include "app/frontend/FontBook.h"

#include <algorithm>

#include "engine/core/Debug.h"

namespace frontend {
namespace {
constexpr int kMinPixels = 4;
constexpr int kMaxPixels = 512;
constexpr int kReferencePixels = 64;
}  // namespace

TTF_Font* FontBook::Font(int sizePixels, bool bold, bool italic) {
    int size = std::clamp(sizePixels, kMinPixels, kMaxPixels);
    int style = (bold ? 1 : 0) + (italic ? 2 : 0);
    int key = size * 4 + style;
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
    TTF_Font* font = Font(sizePixels, bold, italic);
    if (!font) return {};
    int w = 0, h = 0;
    if (!text.empty()) TTF_SizeUTF8(font, text.c_str(), &w, &h);
    return {static_cast<float>(w), static_cast<float>(TTF_FontLineSkip(font)),
            static_cast<float>(TTF_FontAscent(font))};
}

TextExtent FontBook::LayoutExtent(const std::string& text, float size, bool bold) {
    TextExtent e = Measure(text, kReferencePixels, bold);
    float k = size / static_cast<float>(kReferencePixels);
    return {e.width * k, e.lineHeight * k, e.ascent * k};
}

}  // namespace frontend
