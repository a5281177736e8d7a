#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

enum class ENUM_versionCode { not_intialize = 0, normal_state = 1, force_update = 2, optional_update = 3 };

// The result of the app-version check, and the update window's buttons.
class ForceUpdateController : public engine::Component {
  public:
    static constexpr const char* kStoreLinkPrefix = "market://details?id=";

    static inline ENUM_versionCode versionState = ENUM_versionCode::not_intialize;
    static inline ForceUpdateController* ins = nullptr;

    // The optional update's way out; a forced update shows none.
    engine::Ref<engine::GameObject> exitButton;

    static ENUM_versionCode GetVersionState() { return versionState; }
    static void SetVersionState(ENUM_versionCode state) { versionState = state; }
    // Opens the game's store page.
    void UpdateButton();

  protected:
    void Awake() override;
    void OnDestroy() override;
};
