/*
 * Answers width and height questions through two replaceable functions, which start out as a rough
 * estimate by font size; installing an empty function brings that estimate back, so a call never
 * meets an empty one.
 */
#include "engine/ui/TextMetrics.h"

namespace engine {
namespace {
float EstimateWidth(std::string_view line, int fontSize, bool bold) {
    return static_cast<float>(TextMetrics::CodePointCount(line)) * static_cast<float>(fontSize) *
           (bold ? 0.6f : 0.55f);
}
float EstimateHeight(int fontSize) {
    return static_cast<float>(fontSize) * 1.15f;
}

TextMetrics::WidthFunction width = EstimateWidth;
TextMetrics::HeightFunction height = EstimateHeight;
}  // namespace

float TextMetrics::LineWidth(std::string_view line, int fontSize, bool bold) {
    return width(line, fontSize, bold);
}

float TextMetrics::LineHeight(int fontSize) {
    return height(fontSize);
}

void TextMetrics::Install(WidthFunction w, HeightFunction h) {
    width = w ? std::move(w) : EstimateWidth;
    height = h ? std::move(h) : EstimateHeight;
}

void TextMetrics::UseEstimate() {
    Install(nullptr, nullptr);
}

size_t TextMetrics::CodePointCount(std::string_view utf8) {
    size_t n = 0;
    // UTF-8 continuation bytes look like 10xxxxxx, so counting the others gives one per code
    // point: the two bytes of é count once.
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace engine
