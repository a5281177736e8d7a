/*
 * Builds the special-offer box and the free-diamond button into the diamond shop's window and
 * hands their parts to the scene's SpecialOfferManager. BuildSpecialOffer finds the manager and
 * the shop, resizes the shop, lowers its packs, then runs the two section builders. Those fill the
 * manager's fields with the objects they create, while a tap goes back through the manager's
 * static ins. The packs move relative to where they stand, so a second run on the same shop would
 * lower them again.
 */
#include "app/scenes/SpecialOfferBuilder.h"

#include "app/scenes/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "store/SpecialOfferManager.h"
#include "ui/HudEvenetHandler.h"

namespace {

using DiamondShop::Special::SpecialOfferManager;
using DiamondShop::Special::SpecialPrefabModel;
using engine::GameObject;

constexpr float kShopHeight = 1760;
// The packs' grid moves down by the offer's height.
constexpr float kOfferHeight = 410;
constexpr engine::Vector2 kOfferBox{620, 360};
// Shares the offer box's height of 360 and its top offset of -210, so the two stand level.
constexpr engine::Vector2 kFreeButton{260, 360};
// Two items with the row's spacing take 175 + 6 + 175 = 356 of the row's 380 width; a third would
// not fit.
constexpr engine::Vector2 kItem{175, 270};
constexpr engine::Color kOfferBack{0.32f, 0.2f, 0.45f, 1};
constexpr engine::Color kItemBack{0.22f, 0.27f, 0.42f, 1};
constexpr engine::Color kFree{0.25f, 0.65f, 0.35f, 1};
constexpr engine::Color kSpark{1, 0.9f, 0.35f, 1};

// Read at the moment of the tap rather than captured at build time, so a listener does nothing
// while no manager is registered.
SpecialOfferManager* Offer() {
    return SpecialOfferManager::ins;
}

// One bundle item: its picture over its line.
void OfferItem(GameObject& item) {
    item.SetName("SpecialItem");
    engine::RectTransform::Require(item).SetSizeDelta(kItem);
    item.AddComponent<engine::Image>()->color = kItemBack;
    auto* view = item.AddComponent<SpecialPrefabModel>();
    // Picture and line fit the item's height of 270: 15 + 150 from the top and 15 + 80 from the
    // bottom leave 10 between them.
    view->offerImage = uikit::Box(&item, "Image", uikit::kTop, {0, -15}, {150, 150}, engine::Color::White());
    view->details = uikit::ShrinkToOneLine(
        uikit::Label(&item, "Details", uikit::kBottom, {0, 15}, {kItem.x - 10, 80}, "", 40), 24);
}

// The price forms of the buy button: the sale form (old price struck through over the new one)
// and the plain form with its discount line, hidden.
void BuildPrices(SpecialOfferManager& offer, GameObject& box, GameObject& buy) {
    engine::Text* old = uikit::Label(&box, "OldPriceEvent", uikit::kBottomRight, {-30, 130}, {220, 56}, "",
                                     40, engine::TextAnchor::MiddleCenter, uikit::kOldPrice);
    offer.oldPriceEvent = &old->gameObject();
    // Crosses the old price at its middle: the label spans 130 to 186 above the bottom edge, the
    // bar 156 to 161. It is a separate object, so it has to be shown and hidden along with the
    // label.
    offer.lineEvent =
        &uikit::Box(&box, "LineEvent", uikit::kBottomRight, {-60, 156}, {160, 5}, uikit::kStrike)
             ->gameObject();
    offer.newPriceEvent =
        &uikit::Label(&buy, "NewPriceEvent", uikit::kCenter, {0, 0}, {220, 100}, "", 50)->gameObject();
    // One label behind two fields: specialPrice for its text, price for its object. It shares the
    // button's centre with NewPriceEvent, so the two would overlap if shown together.
    offer.specialPrice = uikit::Label(&buy, "Price", uikit::kCenter, {0, 0}, {220, 100}, "", 50);
    offer.price = &offer.specialPrice->gameObject();
    offer.specialDiscount = uikit::Label(&box, "Discount", uikit::kTopRight, {-10, -10}, {150, 90}, "", 30);
    offer.discount = &offer.specialDiscount->gameObject();
    // Stands in the same corner as the discount line and is added after it, so it draws over that
    // line when both are active.
    engine::Image* badge = uikit::Box(&box, "Badge", uikit::kTopRight, {-10, -10}, {150, 80}, uikit::kBadge);
    uikit::Label(&badge->gameObject(), "Text", uikit::kCenter, {0, 0}, {150, 80}, "50% OFF", 30);
    offer.badge = &badge->gameObject();
}

void BuildOfferBox(SpecialOfferManager& offer, GameObject& shop) {
    offer.specialOfferTitle =
        &uikit::Label(&shop, "SpecialOfferTitle", uikit::kTopLeft, {30, -150}, {kOfferBox.x, 56},
                      "SPECIAL OFFER", 44, engine::TextAnchor::MiddleLeft)
             ->gameObject();
    engine::Image* box =
        uikit::Box(&shop, "SpecialOfferBox", uikit::kTopLeft, {30, -210}, kOfferBox, kOfferBack);
    GameObject* panel = &box->gameObject();
    offer.specialOfferBox = panel;
    offer.specialTimer = uikit::Label(panel, "Timer", uikit::kTopLeft, {20, -8}, {380, 56}, "", 40,
                                      engine::TextAnchor::MiddleLeft);
    engine::RectTransform* items = uikit::Rect(panel, "Items", uikit::kBottomLeft, {10, 10}, {380, 290});
    auto* row = items->gameObject().AddComponent<engine::HorizontalLayoutGroup>();
    row->spacing = 6;
    row->childControlWidth = false;
    row->childControlHeight = false;
    row->childForceExpandWidth = false;
    row->childAlignment = engine::TextAnchor::MiddleCenter;
    offer.items = &items->gameObject();
    offer.specialPrefab = OfferItem;
    // Lines up by position with specialDetails: index 3 is "diamond" here and "diamonds" there.
    // Both lists have eight entries; add, remove or reorder in both at once.
    offer.specialSprites = {"RewardBox_Earning", "congrats_speedboost", "box_ultimate",  "diamond", "",
                            "congrats_x4h",      "congrats_coins",      "congrats_coins"};
    offer.specialDetails = {"min x5",
                            "min x2",
                            "boxes",
                            "diamonds",
                            "planes",
                            "4 hours of income",
                            "24 hours of income",
                            "48 hours of income"};
    engine::Button* buy =
        uikit::ButtonBox(panel, "BuyButton", uikit::kBottomRight, {-15, 15}, {220, 100}, "", uikit::kButton);
    // The price labels take the place of the button's own caption.
    if (GameObject* caption = buy->gameObject().FindChild("Text")) caption->SetActive(false);
    buy->onClick.AddListener([] {
        if (Offer()) Offer()->OnClickedBuy();
    });
    offer.specialOfferButton = buy;
    BuildPrices(offer, *panel, buy->gameObject());
    // The title is a child of the shop, not of the panel, so each needs its own switch.
    offer.specialOfferTitle->SetActive(false);
    panel->SetActive(false);
}

void BuildFreeButton(SpecialOfferManager& offer, GameObject& shop) {
    engine::Button* free =
        uikit::ButtonBox(&shop, "FreeDiamondButton", uikit::kTopRight, {-30, -210}, kFreeButton, "", kFree);
    GameObject* button = &free->gameObject();
    if (GameObject* caption = button->FindChild("Text")) caption->SetActive(false);
    free->onClick.AddListener([] {
        if (Offer()) Offer()->ClaimFreeDiamonds();
    });
    // Stays closed to taps until something enables it through freeDiamondButton.
    free->SetInteractable(false);
    offer.freeDiamondButton = free;
    uikit::Label(button, "Title", uikit::kTop, {0, -10}, {240, 60}, "FREE", 44);
    uikit::Box(button, "Diamond", uikit::kCenter, {-40, 10}, {110, 110}, engine::Color::White(), "diamond")
        ->raycastTarget = false;
    offer.freeCount = uikit::Label(button, "FreeCount", uikit::kCenter, {60, 10}, {90, 90}, "", 60);
    offer.freeTimer = uikit::Label(button, "FreeTimer", uikit::kBottom, {0, 20}, {240, 70}, "", 44);
    offer.particle1 =
        &uikit::Box(button, "Particle1", uikit::kTopLeft, {10, -10}, {40, 40}, kSpark)->gameObject();
    offer.particle2 =
        &uikit::Box(button, "Particle2", uikit::kBottomRight, {-10, 100}, {30, 30}, kSpark)->gameObject();
    for (const auto* spark : {&offer.particle1, &offer.particle2}) {
        (*spark)->GetComponent<engine::Image>()->raycastTarget = false;
        (*spark)->SetActive(false);
    }
}

}  // namespace

void BuildSpecialOffer(GameObject& canvasRoot) {
    auto* offer = GameObject::FindObjectOfType<SpecialOfferManager>(true);
    auto* hub = canvasRoot.GetComponentInChildren<HudEvenetHandler>(true);
    if (!hub) hub = GameObject::FindObjectOfType<HudEvenetHandler>(true);
    GameObject* window = hub ? hub->DiamondShopWindow.get() : nullptr;
    GameObject* shop = window ? window->FindChild("Box") : nullptr;
    // Checked before the first change, so a scene without the manager or the shop keeps its
    // layout.
    if (!offer || !shop) return;
    auto& rect = engine::RectTransform::Require(*shop);
    rect.SetSizeDelta({rect.sizeDelta().x, kShopHeight});
    // Subtracting moves the grid down: from -150 it would go to -560. The search runs before
    // BuildOfferBox adds an "Items" of its own inside the offer's box.
    if (GameObject* packs = shop->FindChild("Items")) {
        auto& grid = engine::RectTransform::Require(*packs);
        grid.SetAnchoredPosition({grid.anchoredPosition().x, grid.anchoredPosition().y - kOfferHeight});
    }
    BuildOfferBox(*offer, *shop);
    BuildFreeButton(*offer, *shop);
}
