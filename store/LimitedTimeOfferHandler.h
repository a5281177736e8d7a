#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/StateDump.h"
#include "store/LimitedTimeOfferUtilities.h"

namespace engine {
class Image;
}  // namespace engine

// The limited-time offer: its data, when its page opens by itself in the main race, the sale
// look of the page's prices and the grant of a bought offer.
class LimitedTimeOfferHandler : public engine::Component, public engine::StateSource {
  public:
    static inline LimitedTimeOfferHandler* ins = nullptr;
    // The offer the game ships with; a server copy can replace it.
    static constexpr const char* kBuiltInOffer =
        R"({"status":200,"result":{"diamond_count":10000,"duration":1000,"activation_timer":10000,)"
        R"("price":"$19.99","discount":"+70%","sku":"festival","store":"google","bundle":[)"
        R"({ "type":2,"quantity":10},{ "type":4,"quantity":3},{ "type":6,"quantity":1}]}})";

    LimitedOfferResult limitedOfferResult;
    bool resultLoaded = false;
    int limitedStartLevel = 10;
    bool checkPercentage = true;
    // Set while no cool-down runs.
    bool countDownState = true;
    float countDown = 0;
    float progressPercent = 0;
    int lastFreeCarDiamondShop = 0;

    // The first offer page (nothing opens it; it blocks the check while shown) and the second,
    // the one the check opens.
    engine::Ref<engine::GameObject> limitedTimeOffer;
    engine::Ref<engine::GameObject> limitedTimeOffer2;
    engine::Ref<engine::GameObject> noThanksLimitedTimeOffer;
    engine::Ref<engine::GameObject> netProblemPageGo;
    engine::Ref<engine::Image> planeIcon;
    engine::Ref<engine::GameObject> newoldPrice, newnewPrice, newredLine;
    engine::Ref<engine::GameObject> newoldPriceEvent, newnewPriceEvent, newredLineEvent;
    engine::Ref<engine::GameObject> newbadge, newDiscount;

    void CheckForOffer();
    // A new top level re-arms the check.
    void ResetValuesForCheck();
    void LoadData();
    // Replaces the offer with the server's.
    void LoadData2();
    // One step of the cool-down.
    void CountDown();
    // The bought offer's prize; false, granting nothing, while no offer is loaded.
    bool GiveLimitedTimeOfferPrize();
    // Shows the decline control after 2 s.
    engine::Routine NoThanksShow();

    std::string StateName() const override { return "LimitedTimeOfferHandler"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void TakeResult(const LimitedOfferResult& result);
    void SetPriceLook();
};
