/*
 * Runs the showroom from its table to the delivered vehicle. Waking reads the table and records
 * its products; the first frame then builds the page, one reusable item for each row, highest
 * level first. A tap goes from the item's id text to an index in skulist and on to StoreManager,
 * while a delivered purchase comes back through SetReward, which finds the row by product and
 * hands its level to GiveReward. The page order and skulist's order must therefore stay in step,
 * because the id is a page position but the purchase uses a skulist index.
 */
#include "store/CarExhibitionHandler.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/anim/Animator.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObjectShown.h"
#include "engine/core/Resources.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "foundations/CommonFunctions.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/LogManager.h"
#include "foundations/UplayerPrefs.h"
#include "playfield/BoxManager.h"
#include "playfield/CarRepository.h"
#include "playfield/ENUM_boxMode.h"
#include "services/FirebaseAnalytics.h"
#include "session/UIPagePriorityManager.h"
#include "session/currentCarButtonController.h"
#include "store/CarExhibitionItemModel.h"
#include "store/IAPManager.h"
#include "store/StoreManager.h"
#include "ui/GameHudController.h"
#include "ui/HudEvenetHandler.h"
#include "ui/VideoCarButtonController.h"

namespace CarExhibition {
namespace {
engine::StaticReset reset([] { CarExhibitionHandler::ins = nullptr; });

// Only this many leading table rows have their product written to the preferences; skulist takes
// them all.
constexpr size_t kStoredProducts = 6;

struct FixedPrice {
    int level;
    const char* price;
    const char* oldPrice;
};
// The prices an item shows while the store has none for its product.
constexpr FixedPrice kFixedPrices[] = {
    {135, "$99.99", "$199.99"}, {125, "$74.99", "$149.99"}, {100, "$49.99", "$99.99"},
    {80, "$24.99", "$49.99"},   {63, "$17.99", "$35.99"},
};
constexpr FixedPrice kOtherFixedPrice{0, "$7.99", "$14.99"};

// The match is exact, not by range: level 80 gives "$24.99" with old price "$49.99", while 33 or
// 81 is not listed and gets the "$7.99" row.
const FixedPrice& FixedPriceOf(int level) {
    for (const FixedPrice& row : kFixedPrices)
        if (row.level == level) return row;
    return kOtherFixedPrice;
}

// Store values are decimals with two places, written with "." whatever the device's locale.
std::string Amount(double value) {
    char digits[32];
    std::snprintf(digits, sizeof digits, "%.2f", value);
    return digits;
}

// A template may leave out a text part; the value meant for it is then dropped.
void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (text) text->text = value;
}

void SetOutline(engine::GameObject& picture, bool on) {
    if (auto* outline = picture.GetComponent<engine::Outline>()) outline->SetEnabled(on);
}
}  // namespace

void CarExhibitionHandler::Awake() {
    engine::ClaimFirstInstance(ins, this, engine::DuplicateRule::DestroyComponent);
    showRoomItems.clear();
    // A missing or unreadable table leaves the result list empty. The page then has no items, and
    // SetReward refuses every product.
    if (const std::optional<std::string> table = engine::Resources::LoadText(kTableResource)) {
        CarExhibitionUtilities holder;
        // The table is a bare list of rows; the holder reads them as a reply's result.
        if (holder.Fill("{\"result\":" + *table + "}")) carExhibitionCallBack = holder.carExhibitionModel;
    }
    LogManager::Log("Exhibition Result Cache :: " + std::to_string(carExhibitionCallBack.result.size()) +
                    " rows");
    // The products are routed from the first frame on: a purchase may be delivered before the
    // page is built.
    StoreProducts(carExhibitionCallBack.result);
}

// The templates and the container are set after the component wakes, so the page is built at its
// first frame; without a template there is no page to build.
void CarExhibitionHandler::Start() {
    // The flag keeps this from filling the page a second time when LoadExhibitionData has already
    // done so before the first frame.
    if (!pageBuilt_ && carExhibitionPrefabEvent) FillExhibitionPage(carExhibitionCallBack.result);
}

void CarExhibitionHandler::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void CarExhibitionHandler::LoadExhibitionData(const std::vector<CarExhibitionResult>& list) {
    StoreProducts(list);
    FillExhibitionPage(list);
}

void CarExhibitionHandler::StoreProducts(const std::vector<CarExhibitionResult>& list) {
    skulist.clear();
    for (size_t k = 0; k < list.size(); ++k) {
        const CarExhibitionResult& row = list[k];
        LogManager::Log(std::to_string(row.car_level));
        LogManager::Log(row.price);
        LogManager::Log(row.sku);
        // The key is found by adding k to carExhibitionsku1, so row 2 goes to the enumerator two
        // places after it. The six enumerators must stay consecutive and in this order, or the
        // products land under other keys.
        if (k < kStoredProducts)
            UplayerPrefs::SetString(ToString(static_cast<ENUM_prefsKeys>(
                                        static_cast<int>(ENUM_prefsKeys::carExhibitionsku1) + k)),
                                    row.sku);
        // Inserting at the front reverses the list: rows A, B, C end as C, B, A. BuyFromItem
        // depends on that order to turn a page position into a product.
        skulist.insert(skulist.begin(), row.sku);
    }
}

void CarExhibitionHandler::FillExhibitionPage(const std::vector<CarExhibitionResult>& list) {
    pageBuilt_ = true;
    // The sort works on a copy, so the caller's list keeps its file order. Rows of equal level
    // stay in the order the table gives them.
    std::vector<CarExhibitionResult> shown = list;
    std::stable_sort(
        shown.begin(), shown.end(),
        [](const CarExhibitionResult& a, const CarExhibitionResult& b) { return a.car_level > b.car_level; });
    for (size_t i = 0; i < shown.size(); ++i) {
        const int position = static_cast<int>(i);
        // Items from an earlier fill are reused, and new ones are made only past the end of the
        // list. A failed creation is still stored, as an empty reference, so that item i always
        // belongs to row i.
        if (showRoomItems.size() <= i) {
            engine::GameObject* made =
                carExhibitionPrefabEvent
                    ? engine::GameObject::Instantiate(carExhibitionPrefabEvent, instantiationParent.get())
                    : nullptr;
            showRoomItems.emplace_back(made);
        }
        engine::GameObject* item = showRoomItems[i].get();
        auto* model = item ? item->GetComponent<CarExhibitionItemModel>() : nullptr;
        // A broken item costs only its own row: the error is logged and the loop goes on with the
        // next one.
        if (!item || !model) {
            engine::Debug::LogError("Exhibition item is null at index " + std::to_string(position));
            continue;
        }
        engine::GameObject* picture = item->FindChild(kPicturePath);
        if (!picture) {
            engine::Debug::LogError("CarImage transform is null for exhibition item at index " +
                                    std::to_string(position));
            continue;
        }
        // AdjustPicture uses the RectTransform without testing it, so a picture that lacks one has
        // to be stopped here.
        if (!picture->GetComponent<engine::RectTransform>()) {
            engine::Debug::LogError("RectTransform is null for CarImage at index " +
                                    std::to_string(position));
            continue;
        }
        AdjustPicture(*picture, *model, shown[i].car_level);
        item->transform().SetLocalScale({1, 1, 1});
        item->SetActive(true);
        FillItem(*model, position, shown[i]);
    }
    // A shorter list than last time leaves items over. They are hidden and kept, ready for a later
    // fill with more rows.
    for (size_t i = shown.size(); i < showRoomItems.size(); ++i)
        if (showRoomItems[i]) showRoomItems[i]->SetActive(false);
}

void CarExhibitionHandler::AdjustPicture(engine::GameObject& picture, CarExhibitionItemModel& model,
                                         int level) const {
    auto* rect = picture.GetComponent<engine::RectTransform>();
    auto* image = picture.GetComponent<engine::Image>();
    // These levels need a picture position, an outline or a mask of their own; any other level
    // keeps what the template has.
    switch (level) {
        case 33: {
            const engine::Vector3 at = rect->localPosition();
            rect->SetLocalPosition({at.x, 28, 0});
            SetOutline(picture, false);
            break;
        }
        case 63:
            rect->SetAnchoredPosition({rect->anchoredPosition().x, -20});
            SetOutline(picture, true);
            break;
        case 80:
        case 100:
            SetOutline(picture, true);
            break;
        case kLastLevel:
            // The purchase flag, written by SetReward, is tested first and shows the picture in
            // its own colours. Without it the stored LastFreeCar decides: 120 or 135 masks the
            // vehicle, while 136 is past kLastLevel and leaves the picture untouched.
            if (UplayerPrefs::GetInt(ToString(ENUM_prefsKeys::HasPurchasedLastShowroomPlane), 0) == 1) {
                if (image) image->color = engine::Color::White();
            } else if (kLastLevel >= UplayerPrefs::GetInt(ToString(ENUM_prefsKeys::LastFreeCar), 0)) {
                // Masked until it is bought: a black shape under its shine.
                if (image) image->color = engine::Color::Black();
                engine::SetShown(model.shineParticle1, true);
                engine::SetShown(model.shineParticle2, true);
                engine::SetShown(model.startParticle, true);
            }
            break;
        default:
            break;
    }
}

void CarExhibitionHandler::FillItem(CarExhibitionItemModel& item, int position,
                                    const CarExhibitionResult& row) {
    const std::string& sku = row.sku;
    const STRUCT_car car = CarRepository::GetCarByIndex(row.car_level);
    SetText(item.id, std::to_string(position));
    if (item.carImage) item.carImage->SetSprite(car.isometricView);
    // The car's index is one less than the number shown, so index 62 is titled "63. " followed by
    // the name.
    SetText(item.carName, std::to_string(car.index + 1) + ". " + car.name);
    // Earnings are divided by the time that 60 units take at this speed, then rounded down: 100
    // coins at speed 30 give 100 / (60 / 30) = 50. A speed of zero would divide by zero, so it
    // shows 0.
    const double perMinute =
        car.movementSpeed > 0 ? std::floor(car.coinEarning / (60 / car.movementSpeed)) : 0;
    SetText(item.earning, CommonFunctions::GetShowableCoinWithUnit(perMinute));

    const IAPManager* store = IAPManager::Instance;
    // No store at all and a store without a price for this product are treated alike: both give an
    // empty text and lead to the fixed prices.
    const std::string priceText = store ? store->GetProductPriceBySKU(sku) : "";
    if (priceText.empty()) {
        const FixedPrice& fixed = FixedPriceOf(row.car_level);
        SetText(item.price, fixed.price);
        SetText(item.oldPrice, fixed.oldPrice);
        return;
    }
    const std::string currency = store->GetProductISOBySKU(sku);
    const double value = store->GetProductPriceValueBySKU(sku);
    // The old price is not a store value but twice the current one: 4.99 shows as "4.99" against
    // "9.98", each followed by the currency code. If the store has a price text but no positive
    // value, the table's own price is shown and the old price is blank, as there is nothing to
    // double.
    if (value > 0) {
        SetText(item.price, Amount(value) + " " + currency);
        SetText(item.oldPrice, Amount(2 * value) + " " + currency);
    } else {
        SetText(item.price, row.price);
        SetText(item.oldPrice, "");
    }
    SetText(item.description, "Buy this plane and unlock to level " + std::to_string(car.index + 1));
    if (item.buyButton) {
        // A reused item still carries the listener of its previous fill. Without the removal one
        // tap would start a purchase for each time the page was filled.
        item.buyButton->onClick.RemoveAllListeners();
        const engine::Ref<CarExhibitionItemModel> bought(&item);
        const engine::Ref<CarExhibitionHandler> self(this);
        // Both references are tested again at the tap, and nothing is bought unless the handler
        // and the item are still there.
        item.buyButton->onClick.AddListener([self, bought] {
            if (self && bought) self->BuyFromItem(*bought);
        });
    }
}

// The item's position is the last digit of its id; with the six-row table it is the index of its
// product in the reversed list.
void CarExhibitionHandler::BuyFromItem(const CarExhibitionItemModel& item) {
    const std::string text = item.id ? item.id->text : "";
    // The last character is tested before the subtraction below, so an empty or non-numeric id is
    // refused instead of giving a meaningless index.
    if (text.empty() || text.back() < '0' || text.back() > '9') {
        engine::Debug::LogError("Failed to parse id from text: " + text);
        return;
    }
    const int digit = text.back() - '0';
    const int rows = static_cast<int>(carExhibitionCallBack.result.size());
    // With six rows the two terms cancel and id "0" gives index 0, the table's last row. That is
    // also the top item of the page as long as the table lists its levels in ascending order; a
    // table in another order would sell a different product from the one shown.
    const int index = digit + rows - 6;
    LogManager::Log("Calculated final id: " + std::to_string(index) + " (original=" + std::to_string(digit) +
                    ", i=" + std::to_string(rows) + ")");
    OnClickedBuy(index);
}

void CarExhibitionHandler::OnClickedBuy(int id) {
    // The computed index can fall outside the list: with five rows, digit 0 gives 0 + 5 - 6 = -1,
    // which is refused here.
    if (id < 0 || id >= static_cast<int>(skulist.size())) {
        engine::Debug::LogError("No showroom product at " + std::to_string(id));
        return;
    }
    if (StoreManager::ins) StoreManager::ins->BuyItem(skulist[static_cast<size_t>(id)]);
    LogManager::Log("buying item " + std::to_string(id));
}

// The product is looked up in the loaded table rather than in skulist, because the level to grant
// is stored only there. If two rows share a product, the first one counts.
bool CarExhibitionHandler::SetReward(const std::string& sku) {
    const CarExhibitionResult* row = nullptr;
    for (const CarExhibitionResult& entry : carExhibitionCallBack.result)
        if (entry.sku == sku) {
            row = &entry;
            break;
        }
    if (!row) {
        if (GameHudController::ins) GameHudController::ins->ShowMsg("Check your internet connection!");
        return false;
    }
    // AdjustPicture reads this flag at the next fill and then shows the last vehicle unmasked.
    if (sku == kLastProduct) UplayerPrefs::SetInt(ToString(ENUM_prefsKeys::HasPurchasedLastShowroomPlane), 1);
    LogManager::Log("CarExcar index " + std::to_string(row->car_level) + "  " + sku);
    GiveReward(row->car_level);
    if (HudEvenetHandler::ins) HudEvenetHandler::ins->CloseCarExhibition();
    return true;
}

void CarExhibitionHandler::GiveReward(int rewardedCarIndex) {
    if (BoxManager::ins)
        BoxManager::ins->MakingBonusBox(1, static_cast<int>(ENUM_boxMode::_shopBox), rewardedCarIndex);
    // The box above is given for any level, but the unlocking steps run only for a level beyond
    // the last free one. Buying level 63 when 80 is already free adds the vehicle and leaves the
    // progress at 80.
    if (rewardedCarIndex > CarRepository::lastFreeCar) {
        if (newCarPage) {
            if (auto* animator = newCarPage->GetComponent<engine::Animator>()) animator->SetEnabled(false);
            // Child 0 stays as it is; children 1 to 3 are hidden, or fewer when the page has
            // fewer.
            for (size_t child = 1; child <= 3 && child < newCarPage->childCount(); ++child)
                newCarPage->GetChild(child)->SetActive(false);
        }
        if (CarRepository::ins) CarRepository::ins->SetLastFreeCar(rewardedCarIndex);
        FirebaseAnalytics::LogEvent("Unlock_car_", "Level", rewardedCarIndex);
        // The page is given one less than the level, so level 63 passes 62.
        if (UIPagePriorityManager::ins) UIPagePriorityManager::ins->ShowUnlockedPage(rewardedCarIndex - 1);
        if (CarRepository::ins) CarRepository::ins->SetItemState();
    }
    if (currentCarButtonController::ins)
        currentCarButtonController::ins->StartCoroutine(currentCarButtonController::ins->InitButton());
    // This button is refreshed only while its object is active in the hierarchy, whereas the
    // current-car button is refreshed whenever it exists.
    if (VideoCarButtonController::ins && VideoCarButtonController::ins->gameObject().activeInHierarchy())
        VideoCarButtonController::ins->StartCoroutine(VideoCarButtonController::ins->InitButton());
}

nlohmann::json CarExhibitionHandler::DumpState() const {
    nlohmann::json rows = nlohmann::json::array();
    for (const CarExhibitionResult& row : carExhibitionCallBack.result)
        rows.push_back({{"car_level", row.car_level}, {"price", row.price}, {"sku", row.sku}});
    size_t shownItems = 0;
    // Each item counts by its own active flag, so the number stays the same while a parent of the
    // page is hidden.
    for (const engine::Ref<engine::GameObject>& item : showRoomItems)
        shownItems += item && item->activeSelf();
    return {{"rows", rows},
            {"skulist", skulist},
            {"pageBuilt", pageBuilt_},
            {"items", shownItems},
            {"hasPurchasedLastShowroomPlane",
             UplayerPrefs::GetInt(ToString(ENUM_prefsKeys::HasPurchasedLastShowroomPlane), 0) == 1}};
}

}  // namespace CarExhibition
