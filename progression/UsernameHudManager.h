#pragma once

#include "engine/core/Component.h"

// The name window. So far its busy sign; the window is not built yet.
class UsernameHudManager : public engine::Component {
  public:
    static inline UsernameHudManager* ins = nullptr;

    bool loading = false;

    void Closeloading() { loading = false; }

  protected:
    void Awake() override;
    void OnDestroy() override;
};
