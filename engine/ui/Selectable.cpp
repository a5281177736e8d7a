#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Selectable::SetInteractable(bool value) {
    interactable_ = value;
    ApplyTint();
}

bool Selectable::IsInteractable() const {
    if (!interactable_) return false;
    const uint64_t groups = CanvasGroup::StateVersion();
    if (groups != groupsSeen_) {
        groupInteractable_ = CanvasGroup::Resolve(gameObject()).interactable;
        groupsSeen_ = groups;
    }
    return groupInteractable_;
}

void Selectable::SetTransition(Transition value) {
    transition_ = value;
    if (isActiveAndEnabled()) ApplyTint();
}

void Selectable::SetColors(const ColorBlock& value) {
    colors_ = value;
    if (isActiveAndEnabled()) ApplyTint();
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    targetGraphic_ = graphic;
    ApplyTint();
}

Graphic* Selectable::targetGraphic() const {
    if (!targetGraphic_) targetGraphic_ = gameObject().GetComponent<Graphic>();
    return targetGraphic_.get();
}

SelectionState Selectable::currentState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_) return SelectionState::Pressed;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

Color Selectable::StateColor(SelectionState state) const {
    Color c = colors_.normalColor;
    switch (state) {
        case SelectionState::Highlighted:
            c = colors_.highlightedColor;
            break;
        case SelectionState::Pressed:
            c = colors_.pressedColor;
            break;
        case SelectionState::Disabled:
            c = colors_.disabledColor;
            break;
        case SelectionState::Normal:
            break;
    }
    float k = colors_.colorMultiplier;
    return {c.r * k, c.g * k, c.b * k, c.a * k};
}

void Selectable::ApplyTint() const {
    Graphic* g = targetGraphic();
    tintedAtGroups_ = CanvasGroup::StateVersion();
    tintedGraphic_ = g;
    if (transition_ != Transition::ColorTint) return;
    if (g) g->tint = StateColor(currentState());
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pointerDown_ = true;
    ApplyTint();
}

void Selectable::OnPointerUp(PointerEventData&) {
    pointerDown_ = false;
    ApplyTint();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    ApplyTint();
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    ApplyTint();
}

void Selectable::OnEnable() {
    ApplyTint();
}

void Selectable::OnDisable() {
    pointerDown_ = pointerInside_ = false;
    ApplyTint();
}

// Canvas groups change, and a target graphic goes, without telling anyone; the tint follows
// them when they differ from what it was last worked out from.
void Selectable::LateUpdate() {
    if (tintedAtGroups_ == CanvasGroup::StateVersion() && tintedGraphic_ == targetGraphic_.get()) return;
    ApplyTint();
}

}  // namespace engine
