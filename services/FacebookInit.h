#pragma once

#include "engine/core/Component.h"

// Starts the social SDK once per process and reports the app activation; a later copy removes
// its own object.
class FacebookInit : public engine::Component {
  public:
    static inline FacebookInit* instance = nullptr;

    static void InitFacebook();

  protected:
    void Awake() override;
    void OnDestroy() override;
};
