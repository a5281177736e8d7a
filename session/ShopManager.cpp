/*
 * Computes vehicle prices and keeps the list of shop cells in step with the coin balance, the
 * discount and the free video. A price grows by one rounded step per recorded purchase and is then
 * discounted. The video is governed by the adsAvaiable flag, which ShowAdsTimer recomputes from
 * the time of the last video and the other methods read as it was last left.
 */
#include "session/ShopManager.h"

#include <algorithm>
#include <cmath>

#include "backend/ServerApi.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/GameConfig.h"
#include "foundations/TimeManager.h"
#include "foundations/UplayerPrefs.h"
#include "session/CoinManager.h"
#include "session/ShopItemController.h"
#include "store/CarDiscountRepository.h"
#include "ui/VideoVariablesContainer.h"

namespace {
engine::StaticReset reset([] { ShopManager::ins = nullptr; });
}  // namespace

void ShopManager::Awake() {
    // A duplicate instance stops here and leaves the configured wait unread.
    if (!engine::ClaimFirstInstance(ins, this)) return;
    if (GameConfig::Ins) adsAvaiableTime = GameConfig::Ins->videoInShopTime;
}

void ShopManager::Start() {
    // Restores what SetBigOfferCar saved; -1 stands for no stored offer.
    giftCarId = UplayerPrefs::GetInt(ToString(ENUM_prefsKeys::OfferCarId), -1);
    giftCount = UplayerPrefs::GetInt(ToString(ENUM_prefsKeys::OfferCarCount), -1);
}

void ShopManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

// An exact half goes to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
double ShopManager::RoundHalfToEven(double value) {
    const double floor = std::floor(value);
    const double fraction = value - floor;
    if (fraction < 0.5) return floor;
    if (fraction > 0.5) return floor + 1;
    return std::fmod(floor, 2) == 0 ? floor : floor + 1;
}

int ShopManager::DiscountPercentage() {
    return CarDiscountRepository::ins ? CarDiscountRepository::ins->GetCurrenItem().percentage : 0;
}

// A whole price times 1.07 is computed as price x 107 / 100 exactly while it fits a double's
// whole numbers: the double product can land just past an exact half (492061950 x 1.07 gives
// 526506286.50000006) and round the wrong way.
double ShopManager::NextPrice(double price) {
    constexpr double kExactLimit = 9007199254740992.0 / 107;  // 2^53 / 107
    if (price == std::floor(price) && std::fabs(price) < kExactLimit) {
        const double scaled = price * 107;
        const double whole = std::floor(scaled / 100);
        // The remainder in hundredths decides the rounding. A price of 50 gives 5350, so whole is
        // 53 and rest 50; 53 is odd and the result is 54. A price of 150 gives 160 with rest 50,
        // and the even 160 stays.
        const double rest = scaled - whole * 100;
        if (rest > 50 || (rest == 50 && std::fmod(whole, 2) != 0)) return whole + 1;
        return whole;
    }
    return RoundHalfToEven(price * kPriceStep);
}

double ShopManager::CalculateCarPrice(double initialCost, int beingBought) {
    double price = initialCost;
    const int steps = std::min(beingBought, kMostPricedPurchases);
    // Rounding after each step means a single power of 1.07 would not match: 10 goes to 11 and
    // then 12, while 10 x 1.07 x 1.07 rounds to 11.
    for (int i = 0; i < steps && std::isfinite(price); ++i) price = NextPrice(price);
    if (!std::isfinite(price)) return price;  // a discount of infinity would be no number at all
    const int percentage = DiscountPercentage();
    // With 20 percent off, 107 becomes 85.6; the fraction is kept.
    return price + price * percentage / (-100);
}

bool ShopManager::ShowAdsTimer() {
    // With the default wait of 300, a video at second 1000 blocks the offer through 1299 and
    // allows it from 1300.
    adsAvaiable =
        TimeManager::CurrentUTCTimeSeconds() - VideoVariablesContainer::lastShowAds >= adsAvaiableTime;
    return adsAvaiable;
}

void ShopManager::SetLastShowAdTime() {
    VideoVariablesContainer::lastShowAds = TimeManager::CurrentUTCTimeSeconds();
}

bool ShopManager::VideoAvailable() {
    // The timer comes first so that adsAvaiable is refreshed even when the device is offline.
    return ShowAdsTimer() && ServerApi::CheckInternetConnection();
}

void ShopManager::AddToBuyableButtons(ShopItemController* item) {
    // A cell listed twice would be refreshed twice on each pass.
    for (const auto& listed : shopItemControllers)
        if (listed.get() == item) return;
    shopItemControllers.emplace_back(item);
}

ShopItemController* ShopManager::GetShopItemByCarIndex(int carIndex) const {
    for (const auto& item : shopItemControllers)
        if (item && item->carIndex == carIndex) return item.get();
    return nullptr;
}

void ShopManager::UpdateCarBuyablePossibility() {
    // Uses the stored flag instead of rerunning the timer, so a cell already on coin sale is not
    // taken for a video cell when the wait runs out.
    const bool videoOff = !ServerApi::CheckInternetConnection() || !adsAvaiable;
    for (const auto& item : shopItemControllers) {
        if (!item) continue;
        // Diamond and locked cells are left alone, since the coin balance says nothing about them.
        const bool coinSold = item->_enumItemState == ENUM_itemState::interactable ||
                              (item->_enumItemState == ENUM_itemState::byWatchingAd && videoOff);
        if (coinSold) item->SetButtonEnabled(item->latestCostDouble <= CoinManager::quantity);
    }
}

void ShopManager::UpdateCarPrices() {
    for (const auto& item : shopItemControllers)
        if (item && item->_enumItemState == ENUM_itemState::interactable) item->UpdateCarCostAfterBuying();
}

void ShopManager::UpdateDiscountBrooch() {
    const int percentage = DiscountPercentage();
    if (percentage == 0) return;
    for (const auto& item : shopItemControllers)
        if (item) item->SetAndShowDiscountBrooch(percentage);
}

void ShopManager::SetBigOfferCar(int carId, int count) {
    giftCarId = carId;
    giftCount = count;
    UplayerPrefs::SetInt(ToString(ENUM_prefsKeys::OfferCarId), carId);
    UplayerPrefs::SetInt(ToString(ENUM_prefsKeys::OfferCarCount), count);
}

nlohmann::json ShopManager::DumpState() const {
    return {{"adsAvaiable", adsAvaiable},
            {"adsAvaiableTime", adsAvaiableTime},
            {"listedCells", shopItemControllers.size()},
            {"giftCarId", giftCarId},
            {"giftCount", giftCount}};
}
