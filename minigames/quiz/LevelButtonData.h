#pragma once

#include "engine/core/Math.h"

// The state of one level button of the quiz's level list, recomputed on every refresh.
struct LevelButtonData {
    int levelIndex = 0;
    bool isUnlocked = false;
    bool isCompleted = false;
    bool isFailed = false;
    bool canRetry = true;
    // What the button's image is tweened to.
    engine::Color buttonColor = engine::Color::White();
};
