#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/StateDump.h"

namespace engine {
class Button;
class Slider;
class Text;
}  // namespace engine

// The offline-earnings page: the prize of the absence with its bonus percentage, how full the
// absence window is, a rewarded-ad button that multiplies the prize by a factor drawn when the
// page shows, and an offer button (membership or diamond shop). Every way out hands the prize
// over once per showing.
class OfflineEarningManager : public engine::Component, public engine::StateSource {
  public:
    static constexpr float kTycoonOfflineStep = 1.4f;
    static constexpr int kTopTycoonLevel = 28;
    static constexpr float kTopTycoonCut = 0.6f;
    static constexpr float kMemberBonusPercent = 20;
    static constexpr int kMemberAbsenceCapSeconds = 86400;
    static constexpr int kAbsenceCapSeconds = 7200;
    static constexpr double kAdCheckSeconds = 2;
    static constexpr double kPayoutDelaySeconds = 0.3;
    static constexpr int kOfferMembership = 1;
    static constexpr int kOfferDiamondShop = 2;

    static inline OfflineEarningManager* ins = nullptr;

    std::string StateName() const override { return "OfflineEarningManager"; }
    nlohmann::json DumpState() const override;

    // The prize shown, bonuses included.
    double prize = 0;
    // The factor the rewarded ad applies, drawn each time the page shows.
    int ratioAds = 1;
    // 0: the coin effect does not play when the prize is paid.
    int activeParticle = 1;

    engine::Ref<engine::Text> offlineEarning;
    engine::Ref<engine::Text> adsButtenText;
    engine::Ref<engine::Text> ratioText;
    engine::Ref<engine::Text> IncrementPercentage;
    engine::Ref<engine::Text> OfferDescription;
    engine::Ref<engine::Text> description;
    engine::Ref<engine::Text> sliderTime1;
    engine::Ref<engine::Text> sliderTime2;
    engine::Ref<engine::Slider> slider;
    engine::Ref<engine::Button> adsButton;
    // Shown while no rewarded ad is ready.
    engine::Ref<engine::GameObject> adsCheck;
    engine::Ref<engine::GameObject> membershipBUtton;
    engine::Ref<engine::GameObject> diamondShopButton;

    // The ad factor for a draw from 1 to 100: x2 up to 80, x5 from 81 to 85, x3 above.
    static int AdFactorForDraw(int draw);
    // The bonus percentage of the offline-earning tycoon level, with the member's bonus.
    static float BonusPercentage();

    void SetOfflineErarningPrize(double offlinePrize, int particleState, int absenceTime);

    void AdsButton();
    void CloseButton();
    void OpenMemberShipButton();
    void OpenDiamondShopButton();

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

  private:
    void ShowBonusPercentage();
    void DrawAdFactor();
    void SetOfferButton(int state, const std::string& desc);
    void StartVideoButtonCheck();
    engine::Routine VideoButtonCheck();
    void SetMemberTexts();
    void SetSlider(int absence);
    void SetOfflineEarningText();
    void OnAdAnswer(bool result, int opening);
    void GiveReward();
    void HandOver(double amount, bool particleState);
    void CloseOfflieEarning(double amount, bool particleState);
    static engine::Routine OfflineEarningParticle(double amount, bool particleState);

    // Counts showings, so an ad that answers after its page closed or showed again pays nothing.
    int opening_ = 0;
    bool handedOver_ = true;
    // The scene's texts for a player without membership.
    std::string plainDescription_;
    std::string plainSliderTime1_;
    std::string plainSliderTime2_;
};
