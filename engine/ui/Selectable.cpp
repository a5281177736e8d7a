/*
 * Works out a control's state from its pointer flags and its interactability, and writes the
 * matching colour into the target graphic's tint. Pointer events that count retint at once through
 * ApplyTint, which also records the canvas-group version and the graphic it worked from. One
 * shared system, joined in OnEnable and left in OnDisable, compares those records after changes
 * that sent no event and retints the controls that are out of date.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/core/LiveList.h"
#include "engine/core/Runtime.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Canvas groups change, and a target graphic goes or turns up, without telling anyone; the
// selectables' tints follow them once a frame, after the late updates. A frame in which none of
// that can have happened costs one comparison.
struct SelectableTints final : System {
    // The enabled selectables, oldest first.
    LiveList<const Selectable> live;
    uint64_t groupsSeen = 0;
    uint64_t destroyedSeen = 0;
    // A target graphic was found after the tint was last worked out.
    bool targetFound = false;

    void Join(const Selectable* s) { live.Join(s, s->creationOrder()); }
    void Leave(const Selectable* s) { live.Leave(s->creationOrder()); }

    void OnAnimate() override {
        const uint64_t groups = CanvasGroup::StateVersion(), destroyed = Component::destroyedCount();
        // The destroyed count covers components of every kind, so this is a coarse test;
        // FollowTint then decides for each control whether its own tint is stale.
        if (groups == groupsSeen && destroyed == destroyedSeen && !targetFound) return;
        groupsSeen = groups;
        destroyedSeen = destroyed;
        targetFound = false;
        live.ForEach([](const Selectable& s) { s.FollowTint(); });
    }
};

namespace {
SelectableTints tints;
}  // namespace

void Selectable::SetInteractable(bool value) {
    interactable_ = value;
    ApplyTint();
}

bool Selectable::IsInteractable() const {
    if (!interactable_) return false;
    const uint64_t groups = CanvasGroup::StateVersion();
    // The answer for the groups above is cached per version, so repeated calls between group
    // changes don't resolve them again.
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
    if (!targetGraphic_) {
        targetGraphic_ = gameObject().GetComponent<Graphic>();
        // This lookup can run from a plain getter, which applies no tint. The flag gets the new
        // graphic tinted on the next OnAnimate.
        if (targetGraphic_) tints.targetFound = true;
    }
    return targetGraphic_.get();
}

SelectionState Selectable::currentState() const {
    // The order sets the priority: disabled beats pressed, and pressed beats highlighted, so a
    // held control stays Pressed while the pointer is inside.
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
    // Recorded even when no colour is written, so that a control with Transition::None, or without
    // a graphic, doesn't look stale to FollowTint on each pass.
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
    // Cleared without asking IsInteractable, so a control disabled during a press doesn't come
    // back as Pressed.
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
    tints.Join(this);
    Runtime::Get().AddSystem(&tints);
    ApplyTint();
}

void Selectable::OnDisable() {
    tints.Leave(this);
    // Cleared before the tint, which would otherwise keep the pressed or highlighted colour while
    // the control is disabled.
    pointerDown_ = pointerInside_ = false;
    ApplyTint();
}

void Selectable::FollowTint() const {
    // Reads the stored reference, not targetGraphic(), so an up-to-date control costs no component
    // search. The search happens inside ApplyTint.
    if (tintedAtGroups_ == CanvasGroup::StateVersion() && tintedGraphic_ == targetGraphic_.get()) return;
    ApplyTint();
}

}  // namespace engine
