#pragma once

#include <string>
#include <vector>

#include "minigames/quiz/QuestionSO.h"

// One story: its questions in play order (question index = level number - 1) and its side
// characters (character index = index here).
struct StorySO {
    struct characterIcon {
        // Compared with the cast titles.
        std::string Title;
        std::string Image;
        // The saved value the character needs to stand on the quiz's main menu.
        int characterAppearanceThreshold = 0;
    };

    std::string storyTitle;
    int targetRewardAmount = 0;
    std::vector<QuestionSO> questions;
    std::vector<characterIcon> characters;
    std::string music;
    bool HasWaitRetry = false;
    bool HasNoCorrectAnswer = false;
};
