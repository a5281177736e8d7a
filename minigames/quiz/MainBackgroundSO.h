#pragma once

#include <string>
#include <vector>

#include "minigames/quiz/QuestionSO.h"

// The quiz main menu's look: backgrounds by story 3's progress; the hero's look by wealth tier
// (entry k for tier k, 0 .. 18), then the side characters, and the change effect last.
struct MainBackgroundSO {
    static constexpr int kTiers = 19;

    std::vector<std::string> Backgrounds;
    std::vector<QuestionSO::CharactersData> Characters;
};
