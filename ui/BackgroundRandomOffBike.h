#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class SpriteRenderer;
}

// One faint vehicle icon of the background grid: shown at alpha 0.15 or hidden at 0, and, after a
// toggle, fading there a little each frame.
class BackgroundRandomOffBike : public engine::Component {
  public:
    static constexpr float kShownAlpha = 0.15f;
    static constexpr float kShowStep = 0.005f;
    static constexpr float kHideStep = 0.01f;

    engine::Ref<engine::SpriteRenderer> img;
    bool IsHide = false;
    bool IsEnd = true;
    engine::Vector2 MinRandomOffset{-75, -75};
    engine::Vector2 MaxRandomOffset{75, 75};

    void Show();
    void Hide();
    void Toggle();
    float Alpha() const;

  protected:
    void Update() override;

  private:
    void SetAlpha(float alpha) const;
};
