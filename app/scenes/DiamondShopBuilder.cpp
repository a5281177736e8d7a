/*
 * Turns the hub's diamond window into the shop page and supplies the shop's default catalogue.
 * BuildDiamondShopPage resizes the existing box, adds a DiamondShopNewHud with its grid,
 * membership button and warning, and then puts a manager on the window that points to that page.
 * The items are not built here: the page gets a callback that dresses each new item through
 * BuildItem. FillGemShop is separate and only loads the table into the server API object.
 */
#include "app/scenes/DiamondShopBuilder.h"

#include <memory>
#include <string>

#include "app/scenes/BigOfferBuilder.h"
#include "app/scenes/UiKit.h"
#include "backend/ServerApi.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "store/DiamondShopItemsModel.h"
#include "store/DiamondShopNewHud.h"
#include "store/DiamondShopNewManager.h"
#include "ui/HudEvenetHandler.h"

namespace {

using engine::GameObject;

constexpr uikit::Anchor kLeft{{0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}};
constexpr engine::Vector2 kBoxSize{960, 1400};
constexpr engine::Vector2 kItemSize{430, 250};
constexpr engine::Color kItem{0.2f, 0.27f, 0.42f, 1};
constexpr engine::Color kPriceTag{0.3f, 0.75f, 0.35f, 1};
constexpr engine::Color kOldPrice{0.7f, 0.72f, 0.78f, 1};
constexpr engine::Color kGold{0.55f, 0.36f, 0.85f, 1};

// Turns a bare object into a shop item. Counts and prices start empty and are reached through the
// DiamondShopItemsModel fields.
void BuildItem(GameObject& item, int position) {
    // Named by position ("DiamondItem0" first), so each item has its own path.
    item.SetName("DiamondItem" + std::to_string(position));
    auto* view = item.AddComponent<DiamondShopItemsModel>();
    auto* back = item.AddComponent<engine::Image>();
    back->color = kItem;
    // The button sits on the item itself, so the whole card is the buy area; the picture, badge
    // and price tag ignore raycasts to leave touches to it.
    view->buyButton = item.AddComponent<engine::Button>();
    engine::RectTransform::Require(item).SetSizeDelta(kItemSize);
    engine::Image* picture =
        uikit::Box(&item, "Picture", kLeft, {95, 20}, {120, 120}, engine::Color::White(), "diamond");
    picture->raycastTarget = false;
    view->itemSprite = picture;
    view->diamondCount = uikit::Label(&item, "DiamondCount", uikit::kCenter, {75, 55}, {250, 80}, "", 60);
    engine::Image* badge = uikit::Box(&item, "Badge", uikit::kTopLeft, {8, -8}, {120, 46}, uikit::kBadge);
    badge->raycastTarget = false;
    view->discount =
        uikit::Label(&badge->gameObject(), "Discount", uikit::kCenter, {0, 0}, {120, 46}, "50% OFF", 26);
    view->price = uikit::Label(&item, "OldPrice", uikit::kCenter, {75, -5}, {200, 44}, "", 30,
                               engine::TextAnchor::MiddleCenter, kOldPrice);
    // The old price is struck through.
    uikit::Box(&view->price->gameObject(), "Strike", uikit::kCenter, {0, 0}, {120, 4}, kOldPrice)
        ->raycastTarget = false;
    engine::Image* tag = uikit::Box(&item, "PriceTag", uikit::kBottom, {75, 16}, {240, 70}, kPriceTag);
    tag->raycastTarget = false;
    view->newprice = uikit::Label(&tag->gameObject(), "Price", uikit::kCenter, {0, 0}, {240, 70}, "", 40);
    view->id = uikit::Label(&item, "Id", uikit::kCenter, {0, 0}, {10, 10}, "", 10);
    // The id is kept in a label that is never drawn while inactive, but its text can still be set
    // and read through the model.
    view->id->gameObject().SetActive(false);
}

}  // namespace

// If the table resource cannot be loaded, "[]" is parsed instead, which gives the parser an empty
// list rather than no text.
void FillGemShop(ServerApi& api) {
    api.GemShop = DiamondShopResult::FromTableText(
        engine::Resources::LoadText(DiamondShopNewHud::kDefaultTable).value_or("[]"));
}

void BuildDiamondShopPage(GameObject& canvasRoot) {
    // The hub under this canvas is preferred; the wider search is used only when there is none.
    auto* hub = canvasRoot.GetComponentInChildren<HudEvenetHandler>(true);
    if (!hub) hub = GameObject::FindObjectOfType<HudEvenetHandler>(true);
    GameObject* window = hub ? hub->DiamondShopWindow.get() : nullptr;
    GameObject* box = window ? window->FindChild("Box") : nullptr;
    // A missing hub, window or "Box" child all end here, and then neither the manager nor the big
    // offer is built.
    if (!box) return;
    engine::RectTransform::Require(*box).SetSizeDelta(kBoxSize);
    // Widens the header to fit the new box and keeps each part's height: TitleBar becomes 960
    // wide, Title 960 - 260 = 700. A part that is absent is skipped.
    for (const char* part : {"TitleBar", "Title"})
        if (GameObject* bar = box->FindChild(part)) {
            auto& rect = engine::RectTransform::Require(*bar);
            rect.SetSizeDelta(
                {std::string(part) == "TitleBar" ? kBoxSize.x : kBoxSize.x - 260, rect.sizeDelta().y});
        }
    if (GameObject* body = box->FindChild("Body")) body->SetActive(false);

    auto* page = box->AddComponent<DiamondShopNewHud>();
    // Two columns take 2 * 430 + 30 = 890 of the 900 width, and three rows take 3 * 250 + 2 * 25 =
    // 800, the full height. This fits six items; more would run past the bottom.
    engine::RectTransform* items = uikit::Rect(box, "Items", uikit::kTop, {0, -180}, {900, 800});
    auto* grid = items->gameObject().AddComponent<engine::GridLayoutGroup>();
    grid->cellSize = kItemSize;
    grid->spacing = {30, 25};
    grid->constraint = engine::GridConstraint::FixedColumnCount;
    grid->constraintCount = 2;
    page->diamondShop = &items->gameObject();
    page->parentOfItems = &items->gameObject();
    // The page builds its items once, in catalogue order.
    page->itemsPrefabEvent = [built = std::make_shared<int>(0)](GameObject& item) {
        // The count is held by a shared pointer, so copies of the callback continue the same
        // numbering. The first item gets 0, the next 1, and the count never goes back, so names do
        // not repeat.
        BuildItem(item, (*built)++);
    };
    // Six sprites and six scales, matched by index. The scale grows by 0.08 a step, from 0.7 to
    // 1.1, so later items show a larger diamond.
    page->diamondShopSprites = {"diamond", "diamond", "diamond", "diamond", "diamond", "diamond"};
    page->diamondShopSpritesScale = {0.7f, 0.78f, 0.86f, 0.94f, 1.02f, 1.1f};

    engine::Button* member =
        uikit::ButtonBox(box, "MemberShipButton", uikit::kBottom, {0, 210}, {860, 150}, "", kGold, 40);
    member->onClick.AddListener([] {
        // The page is looked up through its static pointer at click time, and a click with no page
        // set does nothing.
        if (DiamondShopNewHud::ins) DiamondShopNewHud::ins->MemberShipButton();
    });
    // The button's own caption is switched off because the title on the left and the two price
    // labels on the right take its place.
    if (GameObject* caption = member->gameObject().FindChild("Text")) caption->SetActive(false);
    uikit::Label(&member->gameObject(), "Title", uikit::kCenter, {-200, 0}, {400, 120}, "GOLD MEMBERSHIP",
                 40);
    page->memberShipButton = &member->gameObject();
    page->memberShipButtonPriceText =
        uikit::Label(&member->gameObject(), "PriceText", uikit::kCenter, {200, 20}, {420, 60}, "", 36);
    page->memberShipButtonPriceDetailText =
        uikit::Label(&member->gameObject(), "PriceDetailText", uikit::kCenter, {200, -35}, {420, 50}, "", 30);
    page->warningMsg = &uikit::Label(box, "WarningMsg", uikit::kCenter, {0, 0}, {800, 100},
                                     "The shop is not available right now.", 40)
                            ->gameObject();
    page->warningMsg->SetActive(false);

    // Added to the window, not to the box, once the page's fields are filled in, so the manager is
    // given a complete page.
    auto* manager = window->AddComponent<DiamondShopNewManager>();
    manager->diamondHud = page;
    BuildBigOffer(canvasRoot);
}
