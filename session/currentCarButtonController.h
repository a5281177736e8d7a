#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// The quick-buy button of the main screen: buys the level the catalogue offers straight onto a
// free slot, and while coins are short (until the hint has been seen once) points the player to
// the shop instead.
class currentCarButtonController : public engine::Component {
  public:
    static constexpr double kInitSeconds = 0.1;
    static constexpr double kHintLockSeconds = 0.4;
    static constexpr double kHintShopSeconds = 0.2;
    static constexpr double kHintReleaseSeconds = 1;
    static constexpr int kHintStep = 44;
    static constexpr int kHintFigure = 1;
    static constexpr const char* kHintText =
        "not enough coin? Check out the planes' prices and make a smart choice. You can buy cheaper planes "
        "here.";
    static constexpr const char* kCarBuyTourKey = "carBuyTour";
    static constexpr const char* kParkingFullMessage = "No More Empty Parking";
    static constexpr const char* kTutorialMessage = "Follow the tutorial a little further to buy here";
    static constexpr const char* kFirstLevelsMessage = "Merge up to level 3 to start buying here";

    static inline currentCarButtonController* ins = nullptr;

    int carIndex = 0;
    double latestCostDouble = 0;
    engine::Ref<engine::Image> carImg;
    engine::Ref<engine::Text> carIndexTxt, coinText;
    engine::Ref<engine::Button> buyButton;
    // Set while the shop hint holds the pointer.
    bool pointerLocked = false;

    engine::Routine InitButton();
    void SetButton(int carId, const std::string& carSprite, double latestCost);
    void UpdateCarBuyablePossibility();
    void UpdateCarCostAfterBuying();
    bool AbilityToBuyCar() const;
    // slotIndex: a position in the list of free slots; -1 applies the tutorial gate and picks a
    // random free slot.
    void BuyCar(int slotIndex);
    // What the player is told when a press with slotIndex buys nothing before the price is
    // looked at; empty when nothing stands in the way.
    static std::string Refusal(int slotIndex, bool parkingFull, int tutorialState, int lastFreeCar);
    engine::Routine ShopHint();

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void SetButtonColors(engine::Color color);
    static bool CarBuyTourSeen();
};
