#pragma once

#include <string>
#include <vector>

#include "minigames/quiz/QuestionSO.h"

// An intro demo: slides of a picture, figures placed as on the question panel and a caption.
struct LiveDemoContentSO {
    struct DemoSlide {
        std::vector<QuestionSO::CharactersData> Characters;
        std::string image;
        // The caption's text key.
        std::string text;
        engine::Vector2 ScenarioTextPos;
        bool Flip = false;
    };

    std::vector<DemoSlide> slides;
};
