#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/StateDump.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "playfield/STRUCT_car.h"

// The HUD button that gives one vehicle level for a rewarded video, with a 60 s cool-down shown
// as a shrinking radial fill; in diamond mode it sells the latest diamond-priced level instead.
class VideoCarButtonController : public engine::Component, public engine::StateSource {
  public:
    static constexpr int videoRefreshTime = 60;
    static constexpr double kInitPollSeconds = 0.1;
    static constexpr double kRewardDelaySeconds = 0.5;
    // The button's own animation after a delivery, when its scene gives it one.
    static constexpr const char* kDeliveredState = "Delivered";

    static inline VideoCarButtonController* ins = nullptr;

    engine::Ref<engine::Image> carImg;
    engine::Ref<engine::Text> carIndexTxt;
    engine::Ref<engine::Button> buyButton;
    engine::Ref<engine::Image> animationImage;
    engine::Ref<engine::Image> adsIcon;
    engine::Ref<engine::Text> txtWatch;
    engine::Ref<engine::Image> gemIcon;
    engine::Ref<engine::Text> txtGemCount;
    int carIndex = 0;
    bool isAnimating = false;
    bool rewarded = false;
    int delivered = 0;
    STRUCT_car LastCar;

    // Re-reads the offered vehicle once the catalogue is loaded.
    engine::Routine InitButton();
    void SetButton(int carId, const std::string& carSprite);
    // The button's click.
    void BuyCar();
    // Delivers the vehicle a watched video earned, once.
    void AdsReward();

    std::string StateName() const override { return "VideoCarButtonController"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    static bool DiamondMode();
    // Seconds until the next video; 0 when one is available.
    static double CoolDownLeft();
    void AnswerVideo(bool result);
    void DeliverLevel(int level);
    void Restart();
};
