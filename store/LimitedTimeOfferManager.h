#pragma once

#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/StateDump.h"
#include "engine/ui/KeyedText.h"
#include "store/LimitedTimeOfferUtilities.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace LimitedTimeOffer {

// One prize element of the offer page.
class LimitedTimeOfferModel : public engine::Component {
  public:
    engine::Ref<engine::Image> offerImage;
    engine::Ref<engine::Text> description;
};

// A price or discount text read as a number with "." as the decimal mark, `marks` stripped from
// both ends; none when the rest is not a whole number text.
std::optional<float> OfferNumber(std::string_view text, std::string_view marks);

// The old price shown above the offer's price: price x 100 / (100 - discount), two decimals.
// Both texts are read with "." as the decimal mark, the price without its '$' and the discount
// without '%', '+' and '-' at its ends; none when either does not read or the discount is not
// at least 0 and under 100.
std::optional<double> OldPrice(const std::string& price, const std::string& discount);

// Adds one prize element for the bundle item under `parent`: its picture and line by type, the
// top vehicle's picture for the vehicle type, whose line shows `vehicleCount` when given in
// place of the item's count. Also used by the one-time offer's page.
void AddPrize(const engine::Prefab& prefab, engine::GameObject& parent, const ResultBundle& item,
              const std::vector<std::string>& sprites, const std::vector<std::string>& descriptions,
              std::optional<int> vehicleCount = std::nullopt);

// The offer page: filled from the handler's offer when it first starts, counts its time down and
// starts the purchase.
class LimitedTimeOfferManager : public engine::Component, public engine::StateSource {
  public:
    static inline LimitedTimeOfferManager* ins = nullptr;

    LimitedOfferResult result;
    // Seconds left on the page.
    float timeRemaining = 100;
    double originalPrice = std::numeric_limits<float>::max();
    bool filled = false;

    engine::Prefab prizePrefab;
    engine::Ref<engine::GameObject> parentOfPrizes;
    // Per bundle type 0 to 6.
    std::vector<std::string> prizesSprites;
    std::vector<std::string> prizesDescription;
    engine::Ref<engine::Text> diamondCount, discountPercent, discountPrice, oldPrice, remainingTime, title;

    void OnClickedBuy();

    std::string StateName() const override { return "LimitedTimeOfferManager"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void Fill();

    engine::KeyedText<int> shownTime_;
};

}  // namespace LimitedTimeOffer
