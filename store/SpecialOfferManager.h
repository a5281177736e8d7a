#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/StateDump.h"
#include "engine/ui/KeyedText.h"
#include "store/ResultBundle.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace DiamondShop::Special {

struct FreeItems {
    int32_t diamond = 0;
    int32_t timer = 0;
};

struct SpecialItems {
    std::string sku;
    std::string discount;
    std::string price;
    // The deadline, Unix seconds (wider than the reply's 32 bits, for clocks past 2038).
    int64_t timer = 0;
    std::string store;
    int32_t diamond_count = 0;
    std::vector<ResultBundle> bundle;
};

struct SpecialOfferResult {
    FreeItems free;
    SpecialItems special;
};

struct SpecialOfferModel {
    int32_t status = 0;
    SpecialOfferResult result;
};

class SpecialOfferUtilities {
  public:
    bool isError = false;
    SpecialOfferModel specialOfferModel;

    // Maps the body onto the model by field name; false, mapping nothing, when the body is not a
    // JSON object.
    bool Fill(const std::string& body);
};

// The view of one bundle item.
class SpecialPrefabModel : public engine::Component {
  public:
    engine::Ref<engine::Text> details;
    engine::Ref<engine::Image> offerImage;
};

// The diamond shop's special offer (a bundle sold as one product, with a deadline) and its free
// diamond button, paid each time the shared countdown runs out.
class SpecialOfferManager : public engine::Component, public engine::StateSource {
  public:
    static inline SpecialOfferManager* ins = nullptr;
    // The deadline, Unix seconds, in the plain preferences.
    static constexpr const char* kDeadlineKey = "ServerTime";
    static constexpr int kOfferSeconds = 30 * 86400;
    // A deadline nearer than this is pushed a whole offer period ahead at the next start.
    static constexpr int kRenewWithinSeconds = 7200;

    engine::Ref<engine::GameObject> specialOfferTitle, specialOfferBox;
    engine::Prefab specialPrefab;
    engine::Ref<engine::GameObject> items;
    engine::Ref<engine::Text> freeCount, freeTimer;
    // Per bundle kind 0 to 7.
    std::vector<std::string> specialSprites;
    std::vector<std::string> specialDetails;
    engine::Ref<engine::Text> specialTimer, specialDiscount, specialPrice;
    engine::Ref<engine::Button> specialOfferButton, freeDiamondButton;
    engine::Ref<engine::GameObject> oldPriceEvent, newPriceEvent, badge, lineEvent;
    engine::Ref<engine::GameObject> price, discount;
    engine::Ref<engine::GameObject> particle1, particle2;

    SpecialOfferResult specialOfferResult;
    bool started = false;
    bool resultLoaded = false;
    // Seconds to the deadline: a double, as a month of seconds in single precision loses each frame's step.
    double specialTimeCounter = 0;
    // Unix seconds of the last disabling; 0 before the first.
    int64_t disableTime = 0;
    // The last bundle item made; the window hub puts the new top vehicle's picture on it.
    engine::Ref<SpecialPrefabModel> specialClone;

    // The offer's description as built in, with its deadline.
    static std::string BuiltInOffer(int64_t deadline);
    static int64_t UnixTimestamp();
    static std::string ConvertTimeToString(int n);

    void GetSpecialDataFromServer();
    // The bought offer's prize; false, granting nothing, while no offer is built.
    bool GiveSpecialPrize();
    void OnClickedBuy();
    void ClaimFreeDiamonds();

    std::string StateName() const override { return "SpecialOfferManager"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void CheckEvent();
    void FillSpecialOffer();
    void FillPrices();
    void AddItem(const ResultBundle& item);
    void CountDown();
    void CountDownFree(float deltaTime);
    void CountDownDeadline(double deltaTime);
    void EnableFreeButton();
    void DisableSpecialButton();

    // The countdowns' shown hours, minutes and seconds (days alone: -1, -1, days).
    engine::KeyedText<std::array<int, 3>> shownFree_, shownDeadline_;

    // A countdown's shown key, with the range of values it is known to hold for: inside one
    // whole second and clear of its ends, where every whole count worked out from the value
    // (days, hours, minutes, seconds) stays the same.
    struct SameSecond {
        double low = 1, high = 0;
        std::array<int, 3> key{};
        bool Holds(double value) const { return value >= low && value <= high; }
        // `key` was just worked out from `value`; `margin` lies between the value's changes and
        // how close to a whole second it may come for the key to hold.
        void Keep(double value, double margin);
    };
    SameSecond freeSecond_, deadlineSecond_;
};

}  // namespace DiamondShop::Special
