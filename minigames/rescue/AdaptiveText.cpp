/*
 * Picks one of two anchored positions from the screen's proportions, once, when the text starts.
 */
#include "minigames/rescue/AdaptiveText.h"

#include "engine/core/Screen.h"
#include "engine/ui/RectTransform.h"

engine::Vector2 AdaptiveText::PlaceFor(int width, int height) {
    // A width of 0 gives the ratio 0, which avoids the division and selects (20, 75).
    const float ratio = width > 0 ? static_cast<float>(height) / static_cast<float>(width) : 0;
    return ratio <= kTallRatio ? engine::Vector2{20, 75} : engine::Vector2{20, 130};
}

void AdaptiveText::Start() {
    if (auto* rect = gameObject().GetComponent<engine::RectTransform>())
        rect->SetAnchoredPosition(PlaceFor(engine::Screen::width, engine::Screen::height));
}
