#pragma once

#include <string>

#include "engine/core/Component.h"

// The tutorial presenter. So far the guide text calls; the last one is kept for the view to show.
class TourElementHandler : public engine::Component {
  public:
    static inline TourElementHandler* ins = nullptr;

    int unlockedItemState = 0;
    std::string justinText;
    int justinStepId = 0;
    int justinFigure = 0;

    void SetJustinInfo(const std::string& text, int stepId, int figure) {
        justinText = text;
        justinStepId = stepId;
        justinFigure = figure;
    }

  protected:
    void Awake() override;
    void OnDestroy() override;
};
