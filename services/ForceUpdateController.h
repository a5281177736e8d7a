#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

enum class ENUM_versionCode { not_intialize = 0, normal_state = 1, force_update = 2, optional_update = 3 };

// The app-version check. So far its result, which the sign-in settles as normal when offline, and
// the update window's way out that the window hub shows for an optional update.
class ForceUpdateController : public engine::Component {
  public:
    static inline ENUM_versionCode versionState = ENUM_versionCode::not_intialize;
    static inline ForceUpdateController* ins = nullptr;

    // The optional update's way out; a forced update shows none.
    engine::Ref<engine::GameObject> exitButton;

  protected:
    void Awake() override;
    void OnDestroy() override;
};
