/*
 * Fills the hub's power-up window with a scrolling column and gives the shop's manager the
 * functions that make its content. No section or item is created here: Section, TopItem and
 * BottomItem are stored as templates, and each turns the object it is given into a finished cell
 * and fills that cell's component fields. The manager holds Section, and every section made by it
 * carries the two item templates in turn. The hub and the manager are looked up, not made, so both
 * must be in the scene before BuildPowerUpShop runs.
 */
#include "app/scenes/PowerUpShopBuilder.h"

#include "app/scenes/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "store/PowerUpShop.h"
#include "store/PowerUpShopItem.h"
#include "store/PowerUpShopManager.h"
#include "ui/HudEvenetHandler.h"

namespace {

using engine::GameObject;
using engine::TextAnchor;

constexpr float kSectionWidth = 940;
// Three of these with the row's spacing of 20 take 3 x 290 + 2 x 20 = 910 of the section's 940
// units; a fourth would not fit.
constexpr engine::Vector2 kTopItem{290, 400};
constexpr engine::Vector2 kBottomItem{900, 190};
constexpr engine::Color kSection{0.18f, 0.23f, 0.36f, 1};
constexpr engine::Color kItem{0.25f, 0.31f, 0.47f, 1};
constexpr engine::Color kBuy{0.3f, 0.75f, 0.35f, 1};
// Anchor and pivot share one edge, so an offset is the gap to that edge: {25, 0} leaves 25 units
// at the left, {-25, 0} leaves 25 at the right.
constexpr uikit::Anchor kLeft{{0, 0.5f}, {0, 0.5f}, {0, 0.5f}};
constexpr uikit::Anchor kRight{{1, 0.5f}, {1, 0.5f}, {1, 0.5f}};

// Takes a label out of pointer hits and returns it, so that it can be made and stored in one
// expression.
engine::Text* Quiet(engine::Text* text) {
    text->raycastTarget = false;
    return text;
}

// The old price with its strike line, and the buy button whose caption is the new price.
void PriceParts(GameObject& cell, PowerShop::PowerUpShopItem& item, uikit::Anchor oldAnchor,
                engine::Vector2 oldAt, uikit::Anchor buyAnchor, engine::Vector2 buyAt) {
    item.oldPrice = Quiet(uikit::Label(&cell, "OldPrice", oldAnchor, oldAt, {240, 60}, "", 36,
                                       TextAnchor::MiddleCenter, uikit::kOldPrice));
    // A child of the old price, so hiding that label's object hides the line too.
    uikit::Box(&item.oldPrice->gameObject(), "Strike", uikit::kCenter, {0, 0}, {150, 5}, uikit::kStrike)
        ->raycastTarget = false;
    engine::Button* buy = uikit::ButtonBox(&cell, "BuyButton", buyAnchor, buyAt, {250, 100}, "", kBuy, 40);
    item.action = buy;
    // ButtonBox returns the button alone, so its caption is fetched by child name; with no such
    // child newPrice stays null and the shrinking is skipped.
    GameObject* caption = buy->gameObject().FindChild("Text");
    item.newPrice = caption ? caption->GetComponent<engine::Text>() : nullptr;
    if (item.newPrice) uikit::ShrinkToOneLine(item.newPrice.get(), 24);
}

void TopItem(GameObject& cell) {
    cell.SetName("Item");
    engine::RectTransform::Require(cell).SetSizeDelta(kTopItem);
    cell.AddComponent<engine::Image>()->color = kItem;
    auto* item = cell.AddComponent<PowerShop::PowerUpShopItem>();
    item->itemSprite =
        uikit::Box(&cell, "Picture", uikit::kTop, {0, -20}, {140, 140}, engine::Color::White());
    item->itemSprite->raycastTarget = false;
    item->quantity = Quiet(uikit::Label(&cell, "Quantity", uikit::kTop, {0, -170}, {270, 60}, "", 40));
    PriceParts(cell, *item, uikit::kTop, {0, -235}, uikit::kBottom, {0, 20});
}

void BottomItem(GameObject& cell) {
    cell.SetName("Item");
    engine::RectTransform::Require(cell).SetSizeDelta(kBottomItem);
    cell.AddComponent<engine::Image>()->color = kItem;
    auto* item = cell.AddComponent<PowerShop::PowerUpShopItem>();
    item->itemSprite = uikit::Box(&cell, "Picture", kLeft, {25, 0}, {140, 140}, engine::Color::White());
    item->itemSprite->raycastTarget = false;
    item->quantity =
        Quiet(uikit::Label(&cell, "Quantity", kLeft, {185, 0}, {250, 80}, "", 44, TextAnchor::MiddleLeft));
    // In the 900-wide row the button covers 625 to 875 and the old price ends at 600, 25 units
    // before it.
    PriceParts(cell, *item, kRight, {-300, 0}, kRight, {-25, 0});
}

void Section(GameObject& section) {
    section.SetName("Section");
    engine::RectTransform::Require(section).SetSizeDelta({kSectionWidth, 750});
    section.AddComponent<engine::Image>()->color = kSection;
    auto* shop = section.AddComponent<PowerShop::PowerUpShop>();
    shop->title =
        Quiet(uikit::Label(&section, "Title", uikit::kTop, {0, -15}, {kSectionWidth - 40, 80}, "", 50));
    GameObject* top =
        &uikit::Rect(&section, "TopItems", uikit::kTop, {0, -110}, {kSectionWidth, kTopItem.y})->gameObject();
    auto* row = top->AddComponent<engine::HorizontalLayoutGroup>();
    row->spacing = 20;
    row->childAlignment = TextAnchor::MiddleCenter;
    // The row only places its items: with size control and expansion off they keep the size
    // TopItem sets and stay grouped in the middle.
    row->childControlWidth = row->childControlHeight = false;
    row->childForceExpandWidth = row->childForceExpandHeight = false;
    shop->itemsTopParentTransform = top;
    // Exactly as large as one bottom item, and given no layout group here.
    shop->itemsBottomParentTransform =
        &uikit::Rect(&section, "BottomItems", uikit::kBottom, {0, 20}, kBottomItem)->gameObject();
    shop->itemPrefab = TopItem;
    shop->bottomItemPrefab = BottomItem;
}

}  // namespace

void BuildPowerUpShop(GameObject& /*canvasRoot*/) {
    HudEvenetHandler* hub = GameObject::FindObjectOfType<HudEvenetHandler>(true);
    auto* shop = GameObject::FindObjectOfType<PowerShop::PowerUpShopManager>(true);
    if (!hub || !hub->PowerUpShop || !shop) return;
    GameObject* box = uikit::TallPanel(*hub->PowerUpShop, 1000, 260, 0);
    if (!box) return;
    // The offsets leave 20 units free at the sides and bottom and 150 at the top.
    shop->shopsParentTransform = uikit::ScrollColumn(box, "Sections", {0, 0}, {1, 1}, {20, 20}, {-20, -150},
                                                     kSectionWidth, 30, {0, 0, 0, 0.15f});
    // The manager makes its sections when it starts, so parent and template must both be set
    // before then.
    shop->shopPrefab = Section;
}
