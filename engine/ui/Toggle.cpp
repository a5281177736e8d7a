/*
 * Clicks and both setters end in Set, which drops a call that changes nothing, lets an active
 * group veto or react, then updates the check mark and raises the event. Enabling joins the
 * group's list and disabling leaves it, and group rules bind only while both are active and
 * enabled.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

void Toggle::SetIsOn(bool value) {
    Set(value, true);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    Set(value, false);
}

void Toggle::Set(bool value, bool notify) {
    if (isOn_ == value) return;
    ToggleGroup* g = group_.get();
    bool grouped = g && g->isActiveAndEnabled() && isActiveAndEnabled();
    if (grouped && !value && !g->allowSwitchOff && g->ActiveToggles().size() == 1) return;
    isOn_ = value;
    // isOn_ is already set here, so listeners of the toggles being switched off find this one on,
    // and they run before its own.
    if (grouped && value) g->NotifyToggleOn(this, notify);
    ShowCheckmark();
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.get()) old->UnregisterToggle(this);
    group_ = group;
    if (group && isActiveAndEnabled()) {
        group->RegisterToggle(this);
        if (isOn_) group->NotifyToggleOn(this);
    }
}

void Toggle::SetGraphic(Graphic* checkmark) {
    checkmark_ = checkmark;
    ShowCheckmark();
}

void Toggle::ShowCheckmark() {
    if (Graphic* g = checkmark_.get()) g->tint.a = isOn_ ? 1.f : 0.f;
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group_.get()) g->RegisterToggle(this);
    ShowCheckmark();
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = group_.get()) g->UnregisterToggle(this);
    Selectable::OnDisable();
}

}  // namespace engine
