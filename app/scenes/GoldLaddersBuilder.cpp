/*
 * Builds two gold screens in code: a page that trades coins for gold, and a shop list whose rows
 * are bought with gold. The builders create the widgets and store them in fields of a manager
 * component, which has to be added first. Buttons and the input field hold no amounts or prices;
 * they forward each event to the manager, looked up anew through its static pointer, or to the
 * row's own controller. The shop side creates no rows itself, but hands the manager two prefab
 * functions that build a row on demand.
 */
#include "app/scenes/GoldLaddersBuilder.h"

#include <functional>
#include <string>
#include <type_traits>

#include "app/scenes/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "session/GoldHudManager.h"
#include "store/DiscountShopItemController.h"
#include "store/EarningIncreaseShopItemController.h"
#include "store/OthersShopManager.h"

namespace {

using engine::GameObject;
using engine::TextAnchor;

constexpr engine::Color kFieldBack{0.08f, 0.1f, 0.17f, 1};
constexpr engine::Color kStepButton{0.3f, 0.45f, 0.8f, 1};
constexpr engine::Color kGreen{65 / 255.f, 201 / 255.f, 77 / 255.f, 1};
// Shared by the discount badge beside the exchange rate and the tag on discount rows, so a change
// here recolours both.
constexpr engine::Color kOffBadge{0.9f, 0.25f, 0.3f, 1};
constexpr engine::Color kItemBack{0.2f, 0.26f, 0.4f, 1};
constexpr engine::Color kSubtle{0.8f, 0.85f, 0.95f, 1};
// All three points sit on the same edge, so an x offset is the gap from that edge: {12, 0} stands
// 12 units in from the left. With kRightMiddle the offset must be negative to stay inside, as in
// {-14, 0}.
constexpr uikit::Anchor kLeftMiddle{{0, 0.5f}, {0, 0.5f}, {0, 0.5f}};
constexpr uikit::Anchor kRightMiddle{{1, 0.5f}, {1, 0.5f}, {1, 0.5f}};
// One press of the add or reduce control changes the amount by this many gold.
constexpr double kStepRatio = 1;
// The width also sets the width of the scroll column in BuildOthersShop, so rows and column stay
// equal.
constexpr engine::Vector2 kItemSize{920, 210};

// Null while no page exists, so callers test it before use. The callbacks ask for it at each event
// instead of keeping a pointer from build time.
GoldHudManager* Page() {
    return GoldHudManager::ins;
}

// Press and release of a hold control; it acts only while its button takes taps.
class HoldRelay final : public engine::Component,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler {
  public:
    std::function<void()> down;
    engine::Ref<engine::Button> button;

    // A button that is switched off still receives pointer events on its object, so the check is
    // made here, at the moment of the press.
    void OnPointerDown(engine::PointerEventData&) override {
        if (down && button && button->interactable()) down();
    }
    // Unlike the press, the release is not tied to the button's state: a button switched off in
    // the middle of a hold must still end that hold.
    void OnPointerUp(engine::PointerEventData&) override {
        if (Page()) Page()->PointerUp();
    }
};

engine::Button* Control(GameObject* box, const char* name, engine::Vector2 at, engine::Vector2 size,
                        const char* caption, engine::Color color, int fontSize, std::function<void()> click) {
    engine::Button* button = uikit::ButtonBox(box, name, uikit::kCenter, at, size, caption, color, fontSize);
    button->onClick.AddListener(std::move(click));
    return button;
}

// The relay sits on the button's own object, beside the Button component, so both get the same
// touch. A short tap therefore runs the hold's start and end as well as the button's click.
void Hold(engine::Button* button, std::function<void()> down) {
    auto* relay = button->gameObject().AddComponent<HoldRelay>();
    relay->button = button;
    relay->down = std::move(down);
}

// The rate line: "(10000" coins a gold, and the upgrade's discount in a badge.
void BuildRate(GameObject* box, GoldHudManager& page) {
    uikit::Label(box, "RateTitle", uikit::kTop, {0, -150}, {800, 60}, "Exchange rate", 40,
                 TextAnchor::MiddleCenter, kSubtle)
        ->raycastTarget = false;
    uikit::Box(box, "RateGold", uikit::kTop, {-160, -225}, {70, 70}, engine::Color::White(), "gold")
        ->raycastTarget = false;
    uikit::Label(box, "RateEquals", uikit::kTop, {-95, -220}, {80, 80}, "=", 48)->raycastTarget = false;
    // The opening bracket is part of this text while the closing one is a label of its own after
    // the coin, so code that rewrites the rate has to write the bracket too. Right alignment keeps
    // the last digit next to the coin as the number grows.
    page.ExchangeRateText = uikit::Label(box, "ExchangeRate", uikit::kTop, {10, -220}, {260, 80}, "(10000",
                                         48, TextAnchor::MiddleRight);
    page.ExchangeRateText->raycastTarget = false;
    uikit::Box(box, "RateCoin", uikit::kTop, {180, -225}, {70, 70}, engine::Color::White(), "coin")
        ->raycastTarget = false;
    uikit::Label(box, "RateClose", uikit::kTop, {245, -220}, {40, 80}, ")", 48)->raycastTarget = false;
    engine::Image* badge = uikit::Box(box, "OffBadge", uikit::kTopRight, {-30, -150}, {150, 150}, kOffBadge);
    badge->raycastTarget = false;
    page.ExchangeRateOffRate =
        uikit::Label(&badge->gameObject(), "Text", uikit::kCenter, {0, 0}, {150, 150}, "0%\nOFF", 34);
    page.ExchangeRateOffRate->raycastTarget = false;
}

// MIN, -, the amount of gold, +, MAX.
void BuildAmount(GameObject* box, GoldHudManager& page) {
    uikit::Label(box, "AmountTitle", uikit::kCenter, {0, 200}, {800, 60}, "Gold to buy", 40,
                 TextAnchor::MiddleCenter, kSubtle)
        ->raycastTarget = false;
    engine::Image* back = uikit::Box(box, "Amount", uikit::kCenter, {0, 120}, {300, 120}, kFieldBack);
    uikit::Box(&back->gameObject(), "Icon", kLeftMiddle, {12, 0}, {80, 80}, engine::Color::White(), "gold")
        ->raycastTarget = false;
    auto* field = back->gameObject().AddComponent<engine::InputField>();
    engine::Text* shown = uikit::Label(&back->gameObject(), "Text", kRightMiddle, {-14, 0}, {190, 110}, "1",
                                       52, TextAnchor::MiddleCenter);
    // An amount too wide for its 190 units is drawn smaller, from size 52 down to 24, instead of
    // wrapping.
    uikit::ShrinkToOneLine(shown, 24);
    shown->raycastTarget = false;
    field->SetTextComponent(shown);
    // Twelve characters allow at most 999999999999 to be typed.
    field->characterLimit = 12;
    // Runs on each change of the text, while onEndEdit below runs once when editing finishes, so a
    // half-typed amount reaches only OnValueChange.
    field->onValueChanged.AddListener([](const std::string&) {
        if (Page()) Page()->OnValueChange();
    });
    field->onEndEdit.AddListener([](const std::string&) {
        if (Page()) Page()->EndTriggerInputField();
    });
    page.goldToExchangeText = field;

    // The row mirrors around the amount box, which spans -150 to 150: the step buttons stand at
    // 240 on either side and MIN and MAX at 375. Widening one means moving its neighbours.
    page.minButton = Control(box, "MinButton", {-375, 120}, {120, 110}, "MIN", kStepButton, 34, [] {
        if (Page()) Page()->SetMin();
    });
    page.reduceButton = Control(box, "ReduceButton", {-240, 120}, {110, 110}, "-", kStepButton, 64, [] {
        if (Page()) Page()->ReduceOne(kStepRatio);
    });
    // Needs the button made just above, since the relay is added to its object.
    Hold(page.reduceButton.get(), [] {
        if (Page()) Page()->HoldReduceKey();
    });
    page.addButton = Control(box, "AddButton", {240, 120}, {110, 110}, "+", kStepButton, 64, [] {
        if (Page()) Page()->AddOne(kStepRatio);
    });
    Hold(page.addButton.get(), [] {
        if (Page()) Page()->HoldAddKey();
    });
    page.maxButton = Control(box, "MaxButton", {375, 120}, {120, 110}, "MAX", kStepButton, 34, [] {
        if (Page()) Page()->SetMax();
    });
}

// What the amount costs, and the exchange control.
void BuildCost(GameObject* box, GoldHudManager& page) {
    uikit::Label(box, "CostTitle", uikit::kCenter, {0, -30}, {800, 60}, "Costs", 40, TextAnchor::MiddleCenter,
                 kSubtle)
        ->raycastTarget = false;
    uikit::Box(box, "CostCoin", uikit::kCenter, {-150, -120}, {80, 80}, engine::Color::White(), "coin")
        ->raycastTarget = false;
    // The starting texts agree with each other: 1 gold at 10000 coins costs 10K.
    page.coinNeededText = uikit::Label(box, "CoinNeeded", uikit::kCenter, {60, -120}, {320, 100}, "10K", 56,
                                       TextAnchor::MiddleLeft);
    page.coinNeededText->raycastTarget = false;
    page.ExchangeButton = Control(box, "ExchangeButton", {0, -330}, {460, 140}, "Exchange", kGreen, 52, [] {
        if (Page()) Page()->Exchange();
    });
}

// One rung's item: picture, title and description on the left, the buy button on the right.
template <class Controller>
engine::Prefab ItemPrefab() {
    // The prefab is a function, not a stored object: it runs on an empty cell and fills it, so
    // every row gets its own widgets and controller.
    return [](GameObject& cell) {
        engine::RectTransform::Require(cell).SetSizeDelta(kItemSize);
        cell.AddComponent<engine::Image>()->color = kItemBack;
        auto* item = cell.AddComponent<Controller>();
        // Placed on the row's root, so the group covers the picture, texts and button together.
        item->buyItem = cell.AddComponent<engine::CanvasGroup>();
        item->img = uikit::Box(&cell, "Picture", kLeftMiddle, {20, 0}, {160, 160}, engine::Color::White());
        item->img->raycastTarget = false;
        item->title = uikit::Label(&cell, "Title", uikit::kTopLeft, {200, -20}, {380, 70}, "", 44,
                                   TextAnchor::MiddleLeft);
        uikit::ShrinkToOneLine(item->title.get(), 26)->raycastTarget = false;
        item->descripiton = uikit::Label(&cell, "Description", uikit::kTopLeft, {200, -95}, {400, 100}, "",
                                         32, TextAnchor::UpperLeft, kSubtle);
        item->descripiton->raycastTarget = false;
        // The caption stays empty because the gold picture and the Price label below take its
        // place.
        engine::Button* buy =
            uikit::ButtonBox(&cell, "BuyButton", kRightMiddle, {-20, 0}, {280, 120}, "", kGreen, 20);
        item->buyButton = buy;
        engine::Image* gold = uikit::Box(&buy->gameObject(), "Gold", kLeftMiddle, {14, 0}, {70, 70},
                                         engine::Color::White(), "gold");
        gold->raycastTarget = false;
        item->goldImageOnButton = &gold->gameObject();
        item->price = uikit::Label(&buy->gameObject(), "Price", uikit::kCenter, {66, 0}, {200, 100}, "", 44);
        uikit::ShrinkToOneLine(item->price.get(), 24)->raycastTarget = false;
        // Captures a checked reference to this row's controller, so a click after the row is gone
        // does nothing.
        buy->onClick.AddListener([ref = engine::Ref<Controller>(item)] {
            if (ref) ref->BuyThisItem();
        });
        // Decided at compile time for each controller type: the earning version skips this block
        // entirely, so its controller needs no offDiscount field.
        if constexpr (std::is_same_v<Controller, DiscountShopItemController>) {
            engine::Image* tag = uikit::Box(&cell, "OffTag", uikit::kTopLeft, {10, -8}, {120, 50}, kOffBadge);
            tag->raycastTarget = false;
            item->offDiscount =
                uikit::Label(&tag->gameObject(), "Text", uikit::kCenter, {0, 0}, {120, 50}, "", 26);
            item->offDiscount->raycastTarget = false;
        }
    };
}

}  // namespace

void GoldLaddersBuilder::BuildExchangePage(GameObject& window) {
    GameObject* box = window.FindChild("Box");
    if (!box) return;
    // The window's plain Body gives way to the exchange controls; it is hidden, not destroyed.
    if (GameObject* body = box->FindChild("Body")) body->SetActive(false);
    // Added only once Box is found, so a window without that panel gets no manager, and before the
    // three builders, which write into its fields.
    auto* page = window.AddComponent<GoldHudManager>();
    BuildRate(box, *page);
    BuildAmount(box, *page);
    BuildCost(box, *page);
}

void GoldLaddersBuilder::BuildOthersShop(GameObject& page) {
    auto* shop = page.AddComponent<OthersShopManager>();
    shop->shopContent = uikit::ScrollColumn(&page, "Items", {0, 0}, {1, 1}, {20, 20}, {-20, -20}, kItemSize.x,
                                            14, {0, 0, 0, 0.15f});
    // Both ladders share one row layout and differ in the controller type and the discount tag.
    shop->earningIncreaseShopItemPrefab = ItemPrefab<EarningIncreaseShopItemController>();
    shop->discountShopItemPrefab = ItemPrefab<DiscountShopItemController>();
}
