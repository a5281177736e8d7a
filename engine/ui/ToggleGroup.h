#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Toggle;

// At most one of its toggles is on; with allowSwitchOff false, exactly one once any is.
class ToggleGroup final : public Component {
  public:
    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    const std::vector<Toggle*>& toggles() const { return toggles_; }
    void SetAllTogglesOff(bool notify = true);
    // Turns every other toggle off.
    void NotifyToggleOn(Toggle* toggle, bool notify = true);
    // Without switching off: one on if none is, only the first if several are.
    void EnsureValidState();

    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);

  protected:
    void Start() override { EnsureValidState(); }
    void OnEnable() override { EnsureValidState(); }

  private:
    std::vector<Toggle*> toggles_;
};

}  // namespace engine
