/*
 * Builds three views that sell diamonds: a festival page laid over the diamond shop's box, the
 * big-offer page, and an offer line on the UFO page. Each builder creates the widgets and stores
 * them in the fields and lists of the component that runs the page. Click handlers hold a Ref to
 * that component and call it only while the Ref is set. The hub and its shop window must exist
 * before BuildBigOffer runs, whereas the big-offer page is made later, through a function left
 * with the shop manager.
 */
#include "app/scenes/BigOfferBuilder.h"

#include <array>
#include <functional>
#include <string>

#include "app/scenes/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "session/UfoGuiManager.h"
#include "store/BigOfferGuiController.h"
#include "store/DiamondShopHudManager.h"
#include "store/DiamondShopManager.h"
#include "ui/HudEvenetHandler.h"

namespace {

using engine::Color;
using engine::GameObject;

constexpr Color kDim{0, 0, 0, 0.7f};
constexpr Color kPack{0.2f, 0.27f, 0.42f, 1};
constexpr Color kPriceTag{0.3f, 0.75f, 0.35f, 1};
constexpr Color kFestival{0.85f, 0.45f, 0.1f, 1};
constexpr Color kGold{0.55f, 0.36f, 0.85f, 1};
constexpr Color kOffer{0.95f, 0.75f, 0.1f, 1};
constexpr engine::Vector2 kPackSize{270, 200};

// One pack button: diamonds, price and a hidden discount badge whose child text gets the discount.
struct PackViews {
    engine::Text* count = nullptr;
    engine::Text* price = nullptr;
    GameObject* badge = nullptr;
};

// Returns the views instead of storing them, so the same button serves two page types. The caption
// made by ButtonBox is switched off because the pack brings its own labels.
PackViews PackButton(GameObject* grid, const std::string& name, Color color, std::function<void()> buy) {
    engine::Button* button = uikit::ButtonBox(grid, name, uikit::kCenter, {0, 0}, kPackSize, "", color);
    if (GameObject* caption = button->gameObject().FindChild("Text")) caption->SetActive(false);
    button->onClick.AddListener(std::move(buy));
    GameObject& pack = button->gameObject();
    // The decorations give up raycasts, which leaves taps to the button's own image.
    uikit::Box(&pack, "Icon", uikit::kTop, {0, -15}, {70, 70}, Color::White(), "diamond")->raycastTarget =
        false;
    PackViews views;
    views.count = uikit::Label(&pack, "DiamondCount", uikit::kCenter, {0, 0}, {250, 60}, "", 44);
    engine::Image* tag = uikit::Box(&pack, "PriceTag", uikit::kBottom, {0, 10}, {230, 56}, kPriceTag);
    tag->raycastTarget = false;
    views.price = uikit::Label(&tag->gameObject(), "Price", uikit::kCenter, {0, 0}, {230, 56}, "", 34);
    engine::Image* badge = uikit::Box(&pack, "OffItem", uikit::kTopLeft, {0, 0}, {110, 44}, uikit::kBadge);
    badge->raycastTarget = false;
    uikit::Label(&badge->gameObject(), "Text", uikit::kCenter, {0, 0}, {110, 44}, "", 26);
    views.badge = &badge->gameObject();
    // Only the badge object is switched off; its label stays active and so appears together with
    // it.
    views.badge->SetActive(false);
    return views;
}

// Three columns of 270 with two gaps of 20 make 850, and two rows of 200 with one gap make 420:
// the size both callers pass. A change to the pack size or spacing has to be carried over to them.
GameObject* PackGrid(GameObject* parent, engine::Vector2 position, engine::Vector2 size) {
    engine::RectTransform* area = uikit::Rect(parent, "Packs", uikit::kTop, position, size);
    auto* grid = area->gameObject().AddComponent<engine::GridLayoutGroup>();
    grid->cellSize = kPackSize;
    grid->spacing = {20, 20};
    grid->constraint = engine::GridConstraint::FixedColumnCount;
    grid->constraintCount = 3;
    return &area->gameObject();
}

template <class Page>
void Keep(Page& page, const PackViews& views) {
    // The three lists run in parallel: entry i of each belongs to the same pack, so a pack is
    // added to all of them at once.
    page.diamondCount.push_back(views.count);
    page.price.push_back(views.price);
    page.offItems.push_back(views.badge);
}

// The six diamond packs of both pages, in catalogue order, each with its fixed store call.
template <class Page>
void SixPacks(Page& page, GameObject* grid) {
    // The table's order fixes both the cells in the grid and the indices in the page's lists. Any
    // Page type used here must offer all six methods with these names.
    const std::array<std::pair<const char*, void (Page::*)()>, 6> packs{{
        {"_30DiamondButton", &Page::Get30Diamond},
        {"_180DiamondButton", &Page::Get180Diamond},
        {"_420DiamondButton", &Page::Get420Diamond},
        {"_960DiamondButton", &Page::Get960Diamond},
        {"_2550DiamondButton", &Page::Get2550Diamond},
        {"_5700DiamondButton", &Page::Get5700Diamond},
    }};
    engine::Ref<Page> self(&page);
    for (const auto& [name, call] : packs) {
        // A copy for the lambda to hold by value, since the table is gone when this function
        // returns.
        auto buy = call;
        Keep(page, PackButton(grid, name, kPack, [self, buy] {
                 if (self) ((*self).*buy)();
             }));
    }
}

// ---------------------------------------------------------------- the festival tab

void BuildFestivalTab(GameObject& box) {
    engine::Image* back =
        uikit::Box(&box, "FestivalPage", uikit::kTop, {0, -150}, {960, 1250}, uikit::kPanel);
    GameObject& tab = back->gameObject();
    auto* page = tab.AddComponent<DiamondShopHudManager>();
    GameObject* grid = PackGrid(&tab, {0, -40}, {850, 420});
    page->diamondShop = grid;
    // Has to run before the festival pack is added below: the six packs take the first entries of
    // the lists, 0 to 5 when they start empty, and the festival pack's count, price and badge then
    // take entry 6.
    SixPacks(*page, grid);

    engine::Button* festival =
        uikit::ButtonBox(&tab, "FestivalPack", uikit::kTop, {0, -500}, {850, 340}, "", kFestival);
    if (GameObject* caption = festival->gameObject().FindChild("Text")) caption->SetActive(false);
    engine::Ref<DiamondShopHudManager> self(page);
    // The Ref is tested at the click, so a tap that comes after the page is destroyed does
    // nothing.
    festival->onClick.AddListener([self] {
        if (self) self->GetLimitedOfferButton();
    });
    GameObject& pack = festival->gameObject();
    uikit::Label(&pack, "Title", uikit::kTop, {0, -15}, {800, 60}, "FESTIVAL PACK", 44);
    page->diamondCount.push_back(
        uikit::Label(&pack, "DiamondCount", uikit::kCenter, {-200, 20}, {360, 70}, "", 52));
    page->timeWarpDays = uikit::Label(&pack, "TimeWarpDays", uikit::kCenter, {200, 20}, {360, 70}, "", 44);
    page->expirationDate = uikit::Label(&pack, "ExpirationDate", uikit::kCenter, {0, -50}, {600, 60}, "", 44);
    engine::Image* tag = uikit::Box(&pack, "PriceTag", uikit::kBottom, {0, 12}, {300, 60}, kPriceTag);
    tag->raycastTarget = false;
    page->price.push_back(
        uikit::Label(&tag->gameObject(), "Price", uikit::kCenter, {0, 0}, {300, 60}, "", 36));
    engine::Image* badge = uikit::Box(&pack, "OffItem", uikit::kTopLeft, {0, 0}, {130, 48}, uikit::kBadge);
    badge->raycastTarget = false;
    uikit::Label(&badge->gameObject(), "Text", uikit::kCenter, {0, 0}, {130, 48}, "", 28);
    badge->gameObject().SetActive(false);
    // Completes the festival pack's set: a count and a price were appended above, and leaving out
    // the badge would make the lists differ in length.
    page->offItems.push_back(&badge->gameObject());

    engine::Button* member = uikit::ButtonBox(&tab, "MemberShipButton", uikit::kBottom, {0, 60}, {850, 140},
                                              "GOLD MEMBERSHIP", kGold, 44);
    member->onClick.AddListener([self] {
        if (self) self->MemberShipButton();
    });
    page->memberShipButton = &member->gameObject();
    page->warningMsg = &uikit::Label(&tab, "WarningMsg", uikit::kCenter, {0, 0}, {800, 200},
                                     "No internet connection!\nConnect to see the festival pack.", 44)
                            ->gameObject();
    page->warningMsg->SetActive(false);
    // Switched off once everything is wired, so the shop window starts on its ordinary packs.
    tab.SetActive(false);

    // The tab button in the title bar's free corner: the festival page over the packs, or back.
    engine::Button* toggle = uikit::ButtonBox(&box, "FestivalTab", uikit::kTopLeft, {25, -25}, {220, 100},
                                              "Festival", kFestival, 40);
    engine::Ref<GameObject> shown(&tab);
    engine::Ref<engine::Button> button(toggle);
    toggle->onClick.AddListener([shown, button] {
        if (!shown) return;
        // The page's own active flag is the only record of which side shows. The first tap finds
        // it off, turns it on and sets the caption to "Diamonds", the place the next tap leads to.
        // The page still switches if the caption cannot be found.
        const bool festival = !shown->activeSelf();
        shown->SetActive(festival);
        if (GameObject* caption = button ? button->gameObject().FindChild("Text") : nullptr)
            if (auto* text = caption->GetComponent<engine::Text>())
                text->text = festival ? "Diamonds" : "Festival";
    });
}

// ---------------------------------------------------------------- the big-offer page

void BuildBigOfferPage(GameObject& page) {
    page.SetName("BigOfferPage");
    engine::RectTransform::Require(page).StretchToParent();
    page.AddComponent<engine::Image>()->color = kDim;
    auto* group = page.AddComponent<engine::CanvasGroup>();
    // Starts invisible and deaf to input. Alpha and the two flags belong together: raising alpha
    // alone would show a page whose buttons do not react.
    group->alpha = 0;
    group->interactable = false;
    group->blocksRaycasts = false;
    auto* controller = page.AddComponent<BigOfferGuiController>();
    controller->canvasGroup = group;
    GameObject* box =
        &uikit::Box(&page, "Box", uikit::kCenter, {0, 0}, {960, 1300}, uikit::kPanel)->gameObject();
    uikit::TitleBar(box, 960, "Big Offer");
    engine::Ref<BigOfferGuiController> self(controller);
    uikit::CloseControl(box)->onClick.AddListener([self] {
        if (self) self->CloseWindow();
    });
    controller->offerImg = uikit::Box(box, "OfferImage", uikit::kTop, {0, -170}, {840, 468}, Color::White());
    controller->offerImg->raycastTarget = false;
    engine::Button* offer =
        uikit::ButtonBox(box, "OfferButton", uikit::kTop, {0, -660}, {600, 120}, "Get the offer", kOffer, 48);
    offer->onClick.AddListener([self] {
        if (self) self->GetOfferbutton();
    });
    // The same six packs as on the festival page, but this builder appends no seventh entry to the
    // lists.
    SixPacks(*controller, PackGrid(box, {0, -810}, {850, 420}));
}

}  // namespace

void BuildBigOffer(GameObject& canvasRoot) {
    // A hub under the given canvas is preferred; one elsewhere is taken only when the canvas has
    // none.
    auto* hub = canvasRoot.GetComponentInChildren<HudEvenetHandler>(true);
    if (!hub) hub = GameObject::FindObjectOfType<HudEvenetHandler>(true);
    GameObject* window = hub ? hub->DiamondShopWindow.get() : nullptr;
    GameObject* box = window ? window->FindChild("Box") : nullptr;
    // Reached with null when the hub, its window or the window's Box is missing; then no tab, page
    // function or opener is set up.
    if (!box) return;
    BuildFestivalTab(*box);
    // The manager gets a function that fills in a page rather than a finished page. It captures
    // nothing, so it can run long after this builder has returned.
    if (auto* shop = GameObject::FindObjectOfType<DiamondShopManager>(true))
        shop->bigOfferPrefab = [](GameObject& page) { BuildBigOfferPage(page); };
    // Added whether or not a shop manager was found above.
    window->AddComponent<BigOfferOpener>();
}

void AddUfoOfferForm(GameObject& page, UfoGuiManager& gui) {
    const DiamondShopManager* shop = DiamondShopManager::ins;
    // Without a stored offer the page gains no children and gui.vsOffer keeps its value.
    if (!shop || !shop->HasStoredOffer()) return;
    gui.vsOffer = true;
    // Children 2 and 3 of the page are the offer line and its button, in a strip above the panel
    // (which short screens lower below it).
    uikit::Box(&page, "OfferStrip", uikit::kTop, {0, -365}, {900, 235}, uikit::kPanel)->raycastTarget = false;
    GameObject* line = &uikit::Rect(&page, "OfferLine", uikit::kTop, {0, -378}, {860, 80})->gameObject();
    uikit::Box(line, "Icon", uikit::kCenter, {-330, 0}, {70, 70}, Color::White(), "diamond")->raycastTarget =
        false;
    // The right-aligned count ends where the left-aligned price begins: -150 + 130 and 140 - 160
    // both give -20. The two texts therefore meet at one point and grow away from it.
    gui.offerDiamondText = uikit::Label(line, "OfferDiamondText", uikit::kCenter, {-150, 0}, {260, 80}, "",
                                        48, engine::TextAnchor::MiddleRight);
    gui.offerPriceText = uikit::Label(line, "OfferPriceText", uikit::kCenter, {140, 0}, {320, 80}, "", 48,
                                      engine::TextAnchor::MiddleLeft);
    engine::Button* buy = uikit::ButtonBox(&page, "OfferButton", uikit::kTop, {0, -470}, {520, 110},
                                           "Get the offer", kOffer, 44);
    engine::Ref<UfoGuiManager> self(&gui);
    buy->onClick.AddListener([self] {
        if (self) self->OfferButton();
    });
}
