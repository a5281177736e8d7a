#pragma once

#include <string>

#include "engine/core/Component.h"

// The career page. So far the name its profile block shows; the page is not built yet.
class CareerHudManager : public engine::Component {
  public:
    static inline CareerHudManager* ins = nullptr;

    std::string shownName;

    void ChangeUsername(const std::string& name) { shownName = name; }

  protected:
    void Awake() override;
    void OnDestroy() override;
};
