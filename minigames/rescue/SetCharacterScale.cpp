/*
 * Compares its own size with the last one seen in each update and rescales the listed rectangles
 * one update after a change.
 */
#include "minigames/rescue/SetCharacterScale.h"

#include "engine/ui/RectTransform.h"

// Never shrinks: 1350 against 1080 gives 1.25, while 900 gives 1. An origin of zero also gives 1,
// which avoids the division.
float SetCharacterScale::ScaleFor(float width, float originWidth) {
    return width > originWidth && originWidth > 0 ? width / originWidth : 1.f;
}

void SetCharacterScale::Update() {
    // Handled before the size check, so a change found below waits for the next update.
    if (_due) {
        _due = false;
        Apply();
    }
    auto* own = gameObject().GetComponent<engine::RectTransform>();
    if (!own) return;
    const engine::Rect r = own->rect();
    const engine::Vector2 size{r.width, r.height};
    if (size.x == _seen.x && size.y == _seen.y) return;
    _seen = size;
    _due = true;
}

void SetCharacterScale::Apply() {
    const float scale = ScaleFor(_seen.x, originWidth);
    for (auto& character : characters)
        if (character) character->transform().SetLocalScale({scale, scale, scale});
}
