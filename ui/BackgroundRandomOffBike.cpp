/*
 * Sets an icon's alpha at once through Show and Hide, or fades it through Toggle and Update.
 * IsHide holds the direction, and IsEnd tells Update that the fade is over.
 */
#include "ui/BackgroundRandomOffBike.h"

#include <algorithm>

#include "engine/world/SpriteRenderer.h"

float BackgroundRandomOffBike::Alpha() const {
    return img ? img->color.a : 0;
}

void BackgroundRandomOffBike::SetAlpha(float alpha) const {
    if (img) img->color.a = alpha;
}

void BackgroundRandomOffBike::Show() {
    SetAlpha(kShownAlpha);
    IsHide = false;
}

void BackgroundRandomOffBike::Hide() {
    SetAlpha(0);
    IsHide = true;
}

void BackgroundRandomOffBike::Toggle() {
    IsHide = !IsHide;
    // Both are needed to restart a fade: a finished one has set IsEnd and left the Update pass.
    IsEnd = false;
    SetUpdating(true);
}

// The grid's icons rest nearly always; a resting one is off the Update pass until a toggle.
void BackgroundRandomOffBike::Update() {
    if (IsEnd) {
        SetUpdating(false);
        return;
    }
    if (!img) return;
    const float target = IsHide ? 0 : kShownAlpha;
    const float alpha =
        IsHide ? std::max(target, Alpha() - kHideStep) : std::min(target, Alpha() + kShowStep);
    SetAlpha(alpha);
    if (alpha == target) IsEnd = true;
}
