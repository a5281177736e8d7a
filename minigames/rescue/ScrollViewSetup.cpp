/*
 * Turns the highest level won into a scroll position and applies it at Start or on a direct call.
 */
#include "minigames/rescue/ScrollViewSetup.h"

#include "engine/ui/ScrollRect.h"
#include "minigames/rescue/MiniSave.h"

// Bounds are inclusive and tested in rising order: 16 gives 1, 17 gives 0.55, 32 gives 0.5 and 33
// gives 0.
float ScrollViewSetup::PositionFor(int highestLevel) {
    if (highestLevel <= 16) return 1;
    if (highestLevel <= 30) return 0.55f;
    if (highestLevel <= 32) return 0.5f;
    return 0;
}

void ScrollViewSetup::Start() {
    JumpToMainSection();
}

void ScrollViewSetup::JumpToMainSection() {
    if (scrollRect)
        scrollRect->SetVerticalNormalizedPosition(
            PositionFor(MiniMergeGame::Scripts::MiniSave::HighestLevel()));
}
