#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/StateDump.h"

namespace engine {
class Camera;
}

// Fits the main camera to the screen's shape from a table of reduced aspect ratios, with a rule
// for tablets and a computed fallback, then places the few HUD anchors that follow the camera.
// Also the screen classes other layouts ask for (r = screen height / width, single precision).
class OptimizationResolution : public engine::Component, public engine::StateSource {
  public:
    static constexpr float kTabletMaxAspect = 1.6f;
    static constexpr float kTooHighMinAspect = 2.12f;
    static constexpr float kTabletSize = 5.5f;
    static constexpr float kSafeAreaGrowth = 0.5f;
    static constexpr float kLeaderboardMinAnchor = 14;

    engine::Camera* mainCamera = nullptr;
    int targetWidth = 640;
    float pixelsToIUnits = 100;
    engine::Ref<engine::GameObject> layoutCanvas;
    engine::Ref<engine::GameObject> Slider;
    engine::Ref<engine::GameObject> SliderPos;
    engine::Ref<engine::GameObject> currencyPos;
    engine::Ref<engine::GameObject> Coin;
    engine::Ref<engine::GameObject> CoinPos;
    engine::Vector3 sliderPos_position{};
    engine::Vector3 currencyPos_position{};
    engine::Vector3 coinPos_position{};
    // The leaderboard window's anchor, handed over when that window is in the scene.
    float leaderboardMinAnchor = 0;

    void SetCameraorthographicSize();
    void IncreaseOrthoSize();
    void SetSliderCoinPlacemanet(float offset, float distance);
    void setLeaderboardMinMaxAnchors(float newMinAnchor, float newMaxAnchor);

    static bool IpadResolution();
    static bool TooWideAspect();
    static bool MediumWideApect();
    static bool ExactResolution177();
    static bool HighAspect();
    static bool TooHighAspect();
    static float CalculateDp();
    // Height / width; 0 while the screen has no width.
    static float Aspect();

    std::string StateName() const override { return "OptimizationResolution"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
};
