#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

enum class ENUM_versionState : int { normal_state = 1, force_update = 2, optional_update = 3 };

// The update window's state. So far what the window hub reads and resets; the remote
// configuration's version check that sets it is not built yet.
class ForceUpdateController : public engine::Component {
  public:
    static inline ForceUpdateController* ins = nullptr;

    ENUM_versionState versionState = ENUM_versionState::normal_state;
    // The optional update's way out; a forced update shows none.
    engine::Ref<engine::GameObject> exitButton;

  protected:
    void Awake() override;
    void OnDestroy() override;
};
