#pragma once

#include <functional>
#include <string_view>

namespace engine {

// How wide a line of text is and how tall a line is, in canvas units at a font size. A
// built-in estimate serves headless runs; the window frontend installs its font's metrics so
// wrapping and best fit agree with what it draws.
class TextMetrics {
  public:
    using WidthFunction = std::function<float(std::string_view line, int fontSize, bool bold)>;
    using HeightFunction = std::function<float(int fontSize)>;

    static float LineWidth(std::string_view line, int fontSize, bool bold = false);
    static float LineHeight(int fontSize);
    static void Install(WidthFunction width, HeightFunction height);
    static void UseEstimate();

    static size_t CodePointCount(std::string_view utf8);
};

}  // namespace engine
