/*
 * Keeps the joined toggles in joining order and switches them so that at most one is on.
 * NotifyToggleOn writes isOn_ directly and so skips the switch-off check in Toggle::Set.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace engine {

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    if (std::find(toggles_.begin(), toggles_.end(), toggle) == toggles_.end()) toggles_.push_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    std::erase(toggles_, toggle);
}

bool ToggleGroup::AnyTogglesOn() const {
    return !ActiveToggles().empty();
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on;
    for (Toggle* t : toggles_)
        if (t->isOn()) on.push_back(t);
    return on;
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool notify) {
    // A copy, because listeners may join or leave toggles, which would upset a walk over toggles_
    // itself.
    std::vector<Toggle*> others = toggles_;
    for (Toggle* t : others)
        if (t != toggle && t->isOn()) {
            t->isOn_ = false;
            t->ShowCheckmark();
            if (notify) t->onValueChanged.Invoke(false);
        }
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    bool old = allowSwitchOff;
    // Set would otherwise refuse to turn off the last toggle; the old setting returns once all are
    // done.
    allowSwitchOff = true;
    std::vector<Toggle*> all = toggles_;
    for (Toggle* t : all) t->Set(false, notify);
    allowSwitchOff = old;
}

void ToggleGroup::EnsureValidState() {
    if (toggles_.empty()) return;
    auto on = ActiveToggles();
    if (on.empty() && !allowSwitchOff) {
        toggles_.front()->SetIsOn(true);
    } else if (on.size() > 1) {
        // With A, B, C joined in that order and B and C on, B stays on.
        NotifyToggleOn(on.front());
    }
}

}  // namespace engine
