#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// A stretch of text in one style. fontSize 0 means the element's own size.
struct TextRun {
    std::string text;
    Color color;
    bool bold = false;
    bool italic = false;
    int fontSize = 0;

    bool operator==(const TextRun&) const = default;
};

// Markup in UI texts: <color=#RRGGBB>, <color=#RRGGBBAA> or a colour name, <b>, <i> and
// <size=N>, each closed by its </tag>. A tag that is malformed or never closed stays in the
// text as written.
class RichText {
  public:
    static std::vector<TextRun> Parse(std::string_view source, Color baseColor);
    static std::string Strip(std::string_view source);
    static std::optional<Color> ParseColor(std::string_view value);
};

}  // namespace engine
