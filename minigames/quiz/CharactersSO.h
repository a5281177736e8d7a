#pragma once

#include <string>
#include <vector>

// The quiz's cast: every figure the screens can show.
struct CharactersSO {
    struct characterData {
        // Unique; a figure titled "X-right" stands for story character X on the main menu.
        std::string Title;
        // The template's tag: "Selena", "Anna", "Tina", "Boy" or "Effect".
        std::string Prefab;
    };

    std::vector<characterData> characters;
};
