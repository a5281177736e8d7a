#pragma once

#include <string>
#include <vector>

// A still slide show of pictures and texts.
struct DemoContentSO {
    struct DemoSlide {
        std::string image;
        std::string text;
    };

    std::vector<DemoSlide> slides;
};
