#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/StateDump.h"
#include "store/CarExhibitionUtilities.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

// The showroom sale: a pop-up offering one showroom vehicle well above the top level at a
// crossed-out double price, when the vehicle progress bar is nearly full. Lives for the process;
// each main scene hands it that scene's pop-up.
class ShowRoomOffer : public engine::Component, public engine::StateSource {
  public:
    static inline ShowRoomOffer* ins = nullptr;
    static constexpr double kWaitStepSeconds = 0.1;
    static constexpr float kWideScreenRatio = 1.8f;

    std::vector<CarExhibitionResult> carexibitionModel;
    bool IsLoaded = false;
    // A candidate lies more than this many levels above the top level.
    int minimuCarThreshold = 5;
    int discount = 50;
    int car_Level_Id = 0;
    std::string skuString;
    bool changedSizeToIpad = false;

    engine::Ref<engine::GameObject> showOfferSalesObj;
    engine::Ref<engine::Image> imageObjects;
    engine::Ref<engine::Text> discountText, levelUpText, oldPriceText;
    engine::Ref<engine::GameObject> redLine, discountImage, buyButton, noThanks;
    engine::Ref<engine::GameObject> oldPriceobject, newPriceobject, line;
    engine::Ref<engine::GameObject> oldPriceEvent, newPriceEvent, LineEvent, badge;
    engine::Ref<engine::Text> oldPriceEventText, newPriceEventText;

    // Draws a vehicle among the rows above the threshold and starts its pop-up; none: no sale.
    void SetPreDetailsToCall();
    void SetDetails(const CarExhibitionResult& row);
    engine::Routine OpenSaleCarPage(std::string sku);
    void LoadData();
    void BuyCar();
    void CloseSaleCarPage();

    std::string StateName() const override { return "ShowRoomOffer"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void TopStatisticBack() const;
};
