#pragma once

#include <functional>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

// The free-upgrade window: the vehicle about to be bought beside the higher one offered, taken
// for 3 diamonds or a video, or refused. The caller learns the choice through `callBack`.
class FreeUpgradeHudManager : public engine::Component {
  public:
    static constexpr int kDiamondPrice = 3;
    static constexpr double kResumeRewardDelaySeconds = 0.5;

    static inline std::function<void(bool)> callBack;
    static inline bool rewarded = false;
    static inline bool isUpgrade = false;

    bool isCurrentCar = false;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Image> currentCar;
    engine::Ref<engine::Image> newCar;
    engine::Ref<engine::Text> currentCarName;
    engine::Ref<engine::Text> newCarName;
    engine::Ref<engine::Slider> speedSlider;
    engine::Ref<engine::Slider> EarningsSlider;
    // Scene-set parts of the HUD's offer: the two vehicles with their bars, the paid choices,
    // the line saying how things stand and the refusal button's caption.
    engine::Ref<engine::GameObject> offerParts;
    engine::Ref<engine::GameObject> purchaseButtons;
    engine::Ref<engine::Text> message;
    engine::Ref<engine::Text> notPurchaseLabel;

    void SetFreeUpgradeWindow(int carLevel, int addedCar, std::function<void(bool)> callback);
    void PurchaseByDiamond();
    void PurchaseByAd();
    void NotPurchase();
    // A watched video's upgrade, once.
    void AdsReward();
    void GiveReward();
    // The HUD's Free button: offers an upgrade of the level the quick-buy button sells when the
    // table, its chance and the pause allow one, else says why there is none; then opens the
    // window. A taken upgrade places the higher level on the board.
    void OpenOffer();

  protected:
    void OnApplicationPause(bool paused) override;

  private:
    void ShowOffer(bool shown, const std::string& text);
    void AnswerOffer(bool upgraded, int level);
    static void DeliverLevel(int level);
    bool offerAnswered_ = false;
    bool offerTaken_ = false;
};
