#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/StateDump.h"

class OptimizationResolution;

namespace IAP {

// Decides which banner the main game shows: the HUD banner while a window allows it, the
// main-page banner otherwise, none for pages that must stay clear. While a bottom banner is on
// screen (or the HUD banner's room is kept during a one-day removal) the playfield and the HUD
// rise above it, so that the strip covers no control. One per scene.
class BannerManager : public engine::Component, public engine::StateSource {
  public:
    // The HUD banner waits for the tutorial to pass this step.
    static constexpr int kLastTutorialStepWithoutBanner = 12;
    // A banner's height in the ad network's 393-point-wide screen, when none is laid out.
    static constexpr float kBannerPoints = 50;
    static constexpr float kScreenPoints = 393;

    static inline BannerManager* ins = nullptr;

    bool bannerInMainPage = false;
    bool bannerInSubPage = false;
    bool bannerOfUser = false;
    bool isInitialized = false;

    // ---- set by the scene builder ----
    engine::Ref<OptimizationResolution> myOptRes;
    // The window layer, whose bottom edge rises above a banner.
    engine::Ref<engine::GameObject> layoutRect;
    // The HUD controls along the bottom of the screen, raised by the banner's height.
    std::vector<engine::Ref<engine::GameObject>> buttomButtons;
    // Full pages that keep the whole screen: their bottom goes back down by the same height.
    std::vector<engine::Ref<engine::GameObject>> exceptionPages;
    // The offline-earnings page (one of the exception pages): tours wait while it shows.
    engine::Ref<engine::GameObject> offlineEarningPage;
    // The top bar: the playfield keeps its place under it and shrinks from below.
    engine::Ref<engine::GameObject> statisticTextParent;

    // ---- layout state ----
    // The last decision made room for the HUD banner.
    bool hudBannerRoom = false;
    // The layout in force makes room for a banner, of this many canvas units.
    bool laidOutWithBanner = false;
    float bannerLift = 0;

    virtual void CheckForBanner(bool isItSubPage, bool destroyBanner);
    // Virtual so that a test can count the purchases' calls.
    virtual void DestroyBannerAfterPurchase();
    void AdaptUIOnBannerLoad(bool hasBanner);
    bool GetBannerOfUser() const { return bannerOfUser; }
    void SetFlags();
    // A main-game banner is laid out on screen.
    static bool BannerOnScreen();

    std::string StateName() const override { return "BannerManager"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void Start() override;
    // Follows the main-page banner as it appears and goes.
    void Update() override;
    void OnDestroy() override;

  private:
    float CanvasScale() const;
    float BannerHeightPixels() const;
    void FitCamera(bool hasBanner, float liftPixels);
    void Lift(float canvasUnits);

    engine::Vector3 startCameraPosition_{};
    bool cameraRecorded_ = false;
    float normalCameraSize_ = 0;
};

}  // namespace IAP
