#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

// Fits its panel to the device's safe area; once a panel is fitted the camera grows a little so
// that the board keeps clear of the edges.
class SafeAreaControl : public engine::Component {
  public:
    static inline bool safeAreaActive = false;

    void RefreshPanel(engine::Rect safeArea);

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};
