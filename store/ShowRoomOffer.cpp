/*
 * Offers one showroom vehicle, drawn at random from the rows well above the player's top level, in
 * a sale pop-up. SetPreDetailsToCall draws the row, SetDetails dresses the pop-up and remembers
 * the product id, and the OpenSaleCarPage routine waits for other pages to close, fills in the
 * prices and shows it. BuyCar orders whatever product id SetDetails stored last, so the two must
 * stay in step. Both ways of closing the pop-up go through TopStatisticBack.
 */
#include "store/ShowRoomOffer.h"

#include <cstdio>

#include "engine/core/GameObjectShown.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundations/LogManager.h"
#include "minigames/rescue/MiniGameManager.h"
#include "playfield/CarRepository.h"
#include "services/BannerManager.h"
#include "store/CarExhibitionHandler.h"
#include "store/IAPManager.h"
#include "store/StoreManager.h"
#include "ui/GameHudController.h"
#include "ui/HudEvenetHandler.h"

namespace {
engine::StaticReset reset([] { ShowRoomOffer::ins = nullptr; });

constexpr const char* kLog = "### CheckForCarSale: ";
// Shown when the store has no price for the product.
constexpr const char* kFixedOldPrice = "$17.99";
constexpr const char* kFixedNewPrice = "$7.99";

// The shift is relative, so calling this twice moves the object twice. The caller has to remember
// that it was done.
void MoveBy(const engine::Ref<engine::GameObject>& object, float dy) {
    if (!object) return;
    if (auto* rect = object->GetComponent<engine::RectTransform>())
        rect->SetAnchoredPosition({rect->anchoredPosition().x, rect->anchoredPosition().y + dy});
}

// Compares height with width, so 1920 by 1080 in portrait gives 1.78 and counts as wide, while
// 2400 by 1080 gives 2.22 and does not. Without the casts the integer division would turn both
// into whole numbers.
bool WideScreen() {
    if (engine::Screen::width <= 0) return false;
    return static_cast<float>(engine::Screen::height) / static_cast<float>(engine::Screen::width) <=
           ShowRoomOffer::kWideScreenRatio;
}

// "0" is what OpenSaleCarPage writes for a price that is not positive, so it counts as missing
// just like an empty text.
bool Unset(const std::string& text) {
    return text.empty() || text == "0";
}
}  // namespace

void ShowRoomOffer::Awake() {
    if (engine::ClaimFirstInstance(ins, this, engine::DuplicateRule::DestroyComponent))
        engine::GameObject::DontDestroyOnLoad(&gameObject());
}

void ShowRoomOffer::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void ShowRoomOffer::LoadData() {
    if (CarExhibition::CarExhibitionHandler* showroom = CarExhibition::CarExhibitionHandler::ins) {
        showroom->LoadData();
        // The rows are copied; later changes in the showroom handler arrive only through another
        // LoadData.
        carexibitionModel = showroom->carExhibitionCallBack.result;
    }
    IsLoaded = true;
    LogManager::Log(std::string(kLog) + std::to_string(carexibitionModel.size()) + " showroom rows taken");
}

void ShowRoomOffer::SetPreDetailsToCall() {
    if (!IsLoaded) LoadData();
    // With a top level of 20 and the default distance of 5 the threshold is 25, so the lowest row
    // offered is level 26.
    const int threshold = minimuCarThreshold + CarRepository::lastFreeCar;
    std::vector<CarExhibitionResult> candidates;
    for (const CarExhibitionResult& row : carexibitionModel)
        if (row.car_level > threshold) candidates.push_back(row);
    LogManager::Log(std::string(kLog) + std::to_string(candidates.size()) + " rows above level " +
                    std::to_string(threshold));
    // Near the top of the table no row lies far enough above: there is nothing to offer.
    if (candidates.empty()) return;
    // The result is used directly as an index, which relies on Range leaving out its upper bound.
    const int pick = engine::Random::Range(0, static_cast<int>(candidates.size()));
    LogManager::Log(std::string(kLog) + "offering " + candidates[static_cast<size_t>(pick)].sku);
    SetDetails(candidates[static_cast<size_t>(pick)]);
}

void ShowRoomOffer::SetDetails(const CarExhibitionResult& row) {
    if (discount <= 0) {
        engine::SetShown(redLine, false);
        if (oldPriceText) oldPriceText->gameObject().SetActive(false);
        engine::SetShown(discountImage, false);
    }
    if (imageObjects) imageObjects->SetSprite(CarRepository::GetCarByIndex(row.car_level).isometricView);
    car_Level_Id = row.car_level;
    for (const engine::Ref<engine::GameObject>& sale : {oldPriceEvent, newPriceEvent, LineEvent, badge})
        engine::SetShown(sale, true);
    for (const engine::Ref<engine::GameObject>& plain : {oldPriceobject, newPriceobject, line})
        engine::SetShown(plain, false);
    skuString = row.sku;
    const bool masked = row.car_level == 130 || row.sku == "showroom06" || row.sku == "Zorv_showroom06";
    // White has to be set explicitly: the same image serves later offers and would otherwise keep
    // the black tint of a masked one.
    if (imageObjects) imageObjects->color = masked ? engine::Color::Black() : engine::Color::White();
    StartCoroutine(OpenSaleCarPage(skuString));
}

// The product id is taken by value because the routine outlives the call that started it and reads
// the text again after its waits.
engine::Routine ShowRoomOffer::OpenSaleCarPage(std::string sku) {
    // Only at odd top levels.
    if (CarRepository::lastFreeCar % 2 == 0) co_return;
    if (WideScreen()) {
        if (IAP::BannerManager::ins) IAP::BannerManager::ins->CheckForBanner(true, false);
        // MoveBy adds to the current position, so the flag keeps a later offer from pushing the
        // buttons further.
        if (!changedSizeToIpad) {
            MoveBy(buyButton, 20);
            MoveBy(noThanks, -120);
            changedSizeToIpad = true;
        }
    }
    // The hub is looked up again at each poll, since it may change during the wait. Having no hub
    // counts as having no page open.
    const auto pageUp = [] {
        HudEvenetHandler* hub = HudEvenetHandler::ins;
        return hub && (hub->CurUnlockedPageIsOpen || !hub->IsUiDeactive());
    };
    while (pageUp()) co_await engine::WaitForSeconds(kWaitStepSeconds);

    const IAPManager* store = IAPManager::Instance;
    const double value = store ? store->GetOnlyProductPriceBySKU(sku) : 0;
    std::string newPrice = store ? store->GetProductPriceBySKU(sku) : "";
    char old[32];
    // A store value of 8.99 gives "17.98" as the crossed-out price.
    std::snprintf(old, sizeof old, "%.2f", 2 * value);
    std::string oldPrice = value > 0 ? old : "0";
    // Without a store price both prices are the fixed ones, the old above the new.
    if (Unset(oldPrice) || Unset(newPrice)) {
        oldPrice = kFixedOldPrice;
        newPrice = kFixedNewPrice;
    }
    if (oldPriceEventText) oldPriceEventText->text = oldPrice;
    if (newPriceEventText) newPriceEventText->text = newPrice;
    if (discountText) discountText->text = "%" + std::to_string(discount);
    if (levelUpText) levelUpText->text = "Unlock to Level " + std::to_string(car_Level_Id);
    // A mini-game may have begun during the wait, so this is checked last, just before the pop-up
    // would appear.
    if (MiniGameManager::IsInMiniGame()) co_return;
    if (WideScreen() && showOfferSalesObj) showOfferSalesObj->transform().SetLocalScale({0.9f, 0.9f, 1});
    engine::SetShown(showOfferSalesObj, true);
}

// The top statistic stays away while an unlock or level-up page is open; without a hub it comes
// back.
void ShowRoomOffer::TopStatisticBack() const {
    HudEvenetHandler* hub = HudEvenetHandler::ins;
    const bool pageOver = hub && (hub->CurUnlockedPageIsOpen || hub->levelUpPageIsOpen);
    if (!pageOver && GameHudController::ins) GameHudController::ins->ShowTopStatistic();
}

// Places the order and hides the pop-up at once, whatever becomes of the purchase.
void ShowRoomOffer::BuyCar() {
    if (StoreManager::ins) StoreManager::ins->BuyItem(skuString);
    TopStatisticBack();
    engine::SetShown(showOfferSalesObj, false);
}

void ShowRoomOffer::CloseSaleCarPage() {
    engine::SetShown(showOfferSalesObj, false);
    TopStatisticBack();
    if (IAP::BannerManager::ins) IAP::BannerManager::ins->CheckForBanner(false, false);
}

nlohmann::json ShowRoomOffer::DumpState() const {
    return {{"IsLoaded", IsLoaded},
            {"rows", carexibitionModel.size()},
            {"car_Level_Id", car_Level_Id},
            {"skuString", skuString},
            {"changedSizeToIpad", changedSizeToIpad},
            {"shown", showOfferSalesObj && showOfferSalesObj->activeSelf()}};
}
