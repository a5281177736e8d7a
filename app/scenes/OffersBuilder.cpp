/*
 * Builds the limited-time offer page and fills the big-sale window, then starts the builders of
 * the other offer pages. The widgets are made here, but their references go to two owners: the
 * scene-wide LimitedTimeOfferHandler and the manager or controller sitting on the page itself.
 * Taps reach the managers through their static ins pointers, looked up at the moment of the tap.
 * The prize row, column and tables are free functions outside the anonymous namespace. BuildOffers
 * needs the canvas to hold FullPages, and BigSaleWindow within it, before it runs.
 */
#include "app/scenes/OffersBuilder.h"

#include <string>

#include "app/scenes/OneTimeOfferBoxBuilder.h"
#include "app/scenes/OneTimeOfferBuilder.h"
#include "app/scenes/PowerUpShopBuilder.h"
#include "app/scenes/SceneKit.h"
#include "app/scenes/ShowroomBuilder.h"
#include "app/scenes/SpecialOfferBuilder.h"
#include "app/scenes/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "store/BigSaleGuiController.h"
#include "store/LimitedTimeOfferHandler.h"
#include "store/LimitedTimeOfferManager.h"
#include "ui/EventHandleManager.h"
#include "ui/HudEvenetHandler.h"

namespace {

using engine::GameObject;

constexpr engine::Color kRow{0.2f, 0.25f, 0.38f, 1};
constexpr engine::Vector2 kPanel{900, 1500};
constexpr engine::Vector2 kPrizeRow{780, 150};

// Closing takes two steps, the page first and then the mouse handling. Each is skipped on its own
// if its singleton is absent, so one missing manager does not block the other.
void CloseSecondPage() {
    if (HudEvenetHandler::ins) HudEvenetHandler::ins->CloseNewLimitedTimeOffer();
    if (EventHandleManager::ins) EventHandleManager::ins->ActiveMouse();
}

// The page the check opens: the vehicle, the diamonds, the bundle, the old and new price and the
// time left.
void BuildLimitedOfferPage(LimitedTimeOfferHandler& handler, GameObject& full) {
    // The zero size is only a start value, as StretchToParent then makes the shade fill the
    // parent. This shade is the page's root, so switching it off hides everything built below.
    engine::Image* dim =
        uikit::Box(&full, "NewLimitedTimeOffer", uikit::kCenter, {0, 0}, {0, 0}, uikit::kShade);
    dim->rectTransform().StretchToParent();
    GameObject* page = &dim->gameObject();
    GameObject* box = &uikit::Box(page, "Box", uikit::kCenter, {0, 0}, kPanel, uikit::kPanel)->gameObject();
    auto* manager = box->AddComponent<LimitedTimeOffer::LimitedTimeOfferManager>();
    manager->title = uikit::TitleBar(box, kPanel.x, "Limited Offer");
    uikit::CloseControl(box)->onClick.AddListener([] { CloseSecondPage(); });

    handler.planeIcon =
        uikit::Box(box, "PlaneIcon", uikit::kTop, {0, -190}, {300, 200}, engine::Color::White());
    uikit::Box(box, "DiamondIcon", uikit::kTop, {-170, -400}, {100, 100}, engine::Color::White(), "diamond");
    manager->diamondCount = uikit::Label(box, "DiamondCount", uikit::kTop, {60, -400}, {340, 110}, "", 70,
                                         engine::TextAnchor::MiddleLeft);

    // The column starts at -500 and is 500 high, so it ends at -1000, 80 above the price row's
    // offset. Three rows take 3 * 150 + 2 * 14 = 478 and fit; a fourth would bring it to 642.
    manager->parentOfPrizes = OfferPrizeColumn(box, -500, 500);
    // The prefab is a function: it is given an object and dresses it as a row, so no template
    // object has to be kept in the scene.
    manager->prizePrefab = OfferPrizeRow;
    // Both tables are indexed by the same prize number and must stay the same length and in the
    // same order.
    manager->prizesSprites = OfferPrizeSprites();
    manager->prizesDescription = OfferPrizeDescriptions();

    // Plain prices and their sale twins; the handler shows the sale look.
    const float priceY = -1080;
    handler.newoldPrice = &uikit::Label(box, "OldPrice", uikit::kTop, {-200, priceY}, {300, 80}, "", 50,
                                        engine::TextAnchor::MiddleCenter, uikit::kOldPrice)
                               ->gameObject();
    handler.newnewPrice =
        &uikit::Label(box, "NewPrice", uikit::kTop, {150, priceY}, {300, 90}, "", 64)->gameObject();
    // The strike line shares the old price's x and sits 40 lower, at -1120 against -1080, which is
    // half the label's height of 80.
    handler.newredLine =
        &uikit::Box(box, "RedLine", uikit::kTop, {-200, priceY - 40}, {230, 8}, uikit::kStrike)->gameObject();
    handler.newDiscount =
        &uikit::Label(box, "Discount", uikit::kTop, {330, -210}, {200, 80}, "", 44)->gameObject();
    engine::Text* oldEvent = uikit::Label(box, "OldPriceEvent", uikit::kTop, {-200, priceY}, {300, 80}, "",
                                          50, engine::TextAnchor::MiddleCenter, uikit::kOldPrice);
    engine::Text* newEvent =
        uikit::Label(box, "NewPriceEvent", uikit::kTop, {150, priceY}, {300, 90}, "", 64);
    // The sale labels have two users: the handler gets their objects, to switch them, and the
    // manager gets the same labels as Text further down, to write the amounts.
    handler.newoldPriceEvent = &oldEvent->gameObject();
    handler.newnewPriceEvent = &newEvent->gameObject();
    handler.newredLineEvent =
        &uikit::Box(box, "RedLineEvent", uikit::kTop, {-200, priceY - 40}, {230, 8}, uikit::kStrike)
             ->gameObject();
    engine::Image* badge = uikit::Box(box, "Badge", uikit::kTop, {320, -200}, {190, 110}, uikit::kOfferBadge);
    handler.newbadge = &badge->gameObject();
    manager->discountPercent =
        uikit::Label(&badge->gameObject(), "Text", uikit::kCenter, {0, 0}, {180, 100}, "", 50);
    manager->oldPrice = oldEvent;
    manager->discountPrice = newEvent;
    // The plain set shares its place with the sale set, so it is switched off here to keep the two
    // from being drawn over each other.
    for (GameObject* plain : {handler.newoldPrice.get(), handler.newnewPrice.get(), handler.newredLine.get(),
                              handler.newDiscount.get()})
        plain->SetActive(false);

    manager->remainingTime = uikit::Label(box, "RemainingTime", uikit::kTop, {0, -1180}, {600, 70}, "", 46);
    // The lambda captures nothing and asks for the manager when tapped, so a tap does nothing if
    // there is no manager by then.
    uikit::ButtonBox(box, "BuyButton", uikit::kBottom, {0, 90}, {420, 130}, "Buy")->onClick.AddListener([] {
        if (LimitedTimeOffer::LimitedTimeOfferManager::ins)
            LimitedTimeOffer::LimitedTimeOfferManager::ins->OnClickedBuy();
    });
    // This button hangs on the page, outside the box, and starts hidden with its reference left to
    // the handler. The close control on the box runs the same function and is there from the
    // start.
    engine::Button* noThanks = uikit::ButtonBox(page, "NoThanks", uikit::kBottom, {0, 80}, {360, 100},
                                                "No Thanks", uikit::kPanel, 40);
    noThanks->onClick.AddListener([] { CloseSecondPage(); });
    handler.noThanksLimitedTimeOffer = &noThanks->gameObject();
    noThanks->gameObject().SetActive(false);

    handler.limitedTimeOffer2 = page;
    // The page is hidden last, after its widgets and references are in place, and stays so until
    // something activates it.
    page->SetActive(false);
}

// The big-sale window the hub built: the vehicle, its count badge, the offer line and the three
// ways out.
void BuildBigSaleWindow(GameObject& full) {
    GameObject* window = full.FindChild("BigSaleWindow");
    GameObject* box = window ? window->FindChild("Box") : nullptr;
    // Without the window or its Box nothing is added, so no BigSaleGuiController is created by
    // this function either.
    if (!box) return;
    // The Body already in the box is hidden to make room for the offer's own widgets; a window
    // without one is fine.
    if (GameObject* body = box->FindChild("Body")) body->SetActive(false);
    auto* gui = window->AddComponent<BigSaleGuiController>();
    gui->carImage = uikit::Box(box, "CarImage", uikit::kCenter, {0, 220}, {380, 300}, engine::Color::White());
    engine::Image* brooch =
        uikit::Box(box, "Brooch", uikit::kCenter, {280, 330}, {170, 110}, uikit::kOfferBadge);
    gui->broochText = uikit::Label(&brooch->gameObject(), "Text", uikit::kCenter, {0, 0}, {160, 100}, "", 56);
    gui->carName = uikit::Label(box, "CarName", uikit::kCenter, {0, 20}, {800, 80}, "", 54);
    gui->message = uikit::Label(box, "Message", uikit::kCenter, {0, -90}, {820, 100}, "", 48);
    // The text is fixed here and sets no price, as the tap just calls PurchaseByDiamond. A change
    // of cost has to be made in both places.
    uikit::ButtonBox(box, "DiamondButton", uikit::kBottom, {-210, 230}, {380, 120}, "3 Diamonds")
        ->onClick.AddListener([] {
            if (BigSaleGuiController::ins) BigSaleGuiController::ins->PurchaseByDiamond();
        });
    uikit::ButtonBox(box, "VideoButton", uikit::kBottom, {210, 230}, {380, 120}, "Watch Video")
        ->onClick.AddListener([] {
            if (BigSaleGuiController::ins) BigSaleGuiController::ins->PurchaseByAd();
        });
    uikit::ButtonBox(box, "NoThanks", uikit::kBottom, {0, 80}, {380, 100}, "No Thanks", uikit::kTitleBar, 40)
        ->onClick.AddListener([] {
            if (BigSaleGuiController::ins) BigSaleGuiController::ins->NotPurchase();
        });
}

}  // namespace

// One bundle item: its picture and its line.
void OfferPrizeRow(GameObject& row) {
    row.SetName("Prize");
    // The row must bring its own size because the column does not control its children's width or
    // height.
    engine::RectTransform::Require(row).SetSizeDelta(kPrizeRow);
    row.AddComponent<engine::Image>()->color = kRow;
    auto* prize = row.AddComponent<LimitedTimeOffer::LimitedTimeOfferModel>();
    prize->offerImage =
        uikit::Box(&row, "Image", uikit::kCenter, {-300, 0}, {90, 90}, engine::Color::White());
    prize->description = uikit::Label(&row, "Description", uikit::kCenter, {90, 0}, {560, 130}, "", 44,
                                      engine::TextAnchor::MiddleLeft);
}

GameObject* OfferPrizeColumn(GameObject* panel, float top, float height) {
    // The width comes from kPrizeRow, so the column and its rows stay equally wide when that
    // constant changes.
    GameObject* prizes =
        &uikit::Rect(panel, "Prizes", uikit::kTop, {0, top}, {kPrizeRow.x, height})->gameObject();
    auto* column = prizes->AddComponent<engine::VerticalLayoutGroup>();
    column->spacing = 14;
    column->childControlWidth = false;
    column->childControlHeight = false;
    column->childForceExpandHeight = false;
    column->childAlignment = engine::TextAnchor::UpperCenter;
    return prizes;
}

// The position is the prize number: index 4 pairs congrats_x4h with "4 hours of income", while 5
// and 6 share congrats_coins and differ only in their description.
std::vector<std::string> OfferPrizeSprites() {
    return {"RewardBox_Earning", "congrats_speedboost", "box_ultimate",  "",
            "congrats_x4h",      "congrats_coins",      "congrats_coins"};
}

std::vector<std::string> OfferPrizeDescriptions() {
    return {"min x5 earnings",   "min x2 speed",       "ultimate boxes",    "planes",
            "4 hours of income", "24 hours of income", "48 hours of income"};
}

void BuildOffers(GameObject& canvasRoot) {
    auto* handler = scenekit::Own<LimitedTimeOfferHandler>(canvasRoot, "LimitedTimeOfferHandler");
    // This takes whatever the hub's field holds now, so the hub's page must be assigned before
    // BuildOffers is called.
    if (HudEvenetHandler::ins) handler->limitedTimeOffer = HudEvenetHandler::ins->LimitedTimeOfferObject;
    GameObject* full = canvasRoot.FindChild("FullPages");
    // The handler already exists at this point, but without FullPages none of the builders below
    // run, including those that take only the canvas.
    if (!full) return;
    BuildLimitedOfferPage(*handler, *full);
    BuildBigSaleWindow(*full);
    BuildOneTimeOfferBox(canvasRoot);
    BuildPowerUpShop(canvasRoot);
    BuildShowroom(canvasRoot);
    BuildOneTimeOffer(canvasRoot);
    BuildSpecialOffer(canvasRoot);
}
