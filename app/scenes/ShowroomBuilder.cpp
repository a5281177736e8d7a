/*
 * Builds the showroom's list page and the sale pop-up under the canvas's "FullPages" object.
 * Widgets are created here once, and pointers to them are stored in the row model, the showroom
 * handler and the sale object, which hold them from then on. Rows are not built here: the handler
 * is given a function that turns an empty object into a row. The hub's pages and the handler have
 * to exist before the entry point at the end runs, while a missing sale object is created there.
 */
#include "app/scenes/ShowroomBuilder.h"

#include "app/scenes/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Text.h"
#include "store/CarExhibitionHandler.h"
#include "store/CarExhibitionItemModel.h"
#include "store/ShowRoomOffer.h"

namespace {

using engine::GameObject;

constexpr engine::Color kRow{0.2f, 0.25f, 0.38f, 1};
constexpr engine::Color kPictureBack{0.3f, 0.36f, 0.52f, 1};
constexpr engine::Color kEarning{1, 0.85f, 0.35f, 1};
constexpr engine::Color kOutline{1, 0.85f, 0.35f, 0.9f};
constexpr engine::Vector2 kItem{940, 240};
constexpr engine::Vector2 kSalePanel{900, 1250};
// Added on all four sides of the pop-up's dimming: over a 1080 x 1920 page it measures 1560 x
// 2400, so it still covers that area when scaled about its centre down to 0.8.
constexpr float kDimMargin = 240;

// Hides a freshly built part and hands back its address, so it can be built, switched off and
// stored in a field in one expression.
GameObject* Hidden(GameObject& object) {
    object.SetActive(false);
    return &object;
}

// One vehicle of the page: its picture (with the shine of a masked one), name, earning, what
// buying it unlocks, the old and new price and the buy button.
void ShowroomItem(GameObject& item) {
    item.SetName("ShowroomItem");
    // The list's column takes its width from kItem.x too, but the positions inside the row are
    // fixed numbers and do not follow a change of kItem.
    engine::RectTransform::Require(item).SetSizeDelta(kItem);
    item.AddComponent<engine::Image>()->color = kRow;
    auto* model = item.AddComponent<CarExhibition::CarExhibitionItemModel>();
    GameObject* layout = &uikit::Fill(&item, "Layout")->gameObject();
    GameObject* left = &uikit::Rect(layout, "left", uikit::kBottomLeft, {10, 10}, {240, 220})->gameObject();
    GameObject* car =
        &uikit::Box(left, "Car", uikit::kCenter, {0, 0}, {220, 200}, kPictureBack)->gameObject();
    engine::Image* picture =
        uikit::Box(car, "CarImage", uikit::kCenter, {0, 0}, {180, 160}, engine::Color::White());
    picture->preserveAspect = true;
    // The outline starts switched off and the model gets no pointer to it, so code that turns it
    // on has to look it up on the picture's object.
    auto* outline = picture->gameObject().AddComponent<engine::Outline>();
    outline->effectColor = kOutline;
    outline->effectDistance = 5;
    outline->SetEnabled(false);
    model->carImage = picture;
    // The three stars straddle corners of the 180 x 160 picture: this one spans x -105 to -55 and
    // y 45 to 95, around the corner at (-90, 80).
    model->shineParticle1 =
        Hidden(uikit::Box(left, "Shine1", uikit::kCenter, {-80, 70}, {50, 50}, engine::Color::White(), "star")
                   ->gameObject());
    model->shineParticle2 =
        Hidden(uikit::Box(left, "Shine2", uikit::kCenter, {85, -65}, {40, 40}, engine::Color::White(), "star")
                   ->gameObject());
    model->startParticle =
        Hidden(uikit::Box(left, "Sparkle", uikit::kCenter, {80, 75}, {36, 36}, engine::Color::White(), "star")
                   ->gameObject());

    model->id = uikit::Label(&item, "Id", uikit::kTopLeft, {14, -6}, {60, 40}, "", 26,
                             engine::TextAnchor::UpperLeft, uikit::kOldPrice);
    model->carName = uikit::ShrinkToOneLine(uikit::Label(&item, "CarName", uikit::kTopLeft, {270, -16},
                                                         {640, 60}, "", 44, engine::TextAnchor::MiddleLeft),
                                            28);
    // Centred on the earning beside it: 86 + 22 and 80 + 28 both give 108 below the row's top.
    uikit::Box(&item, "CoinIcon", uikit::kTopLeft, {270, -86}, {44, 44}, engine::Color::White(), "coin");
    model->earning = uikit::Label(&item, "Earning", uikit::kTopLeft, {324, -80}, {330, 56}, "", 38,
                                  engine::TextAnchor::MiddleLeft, kEarning);
    uikit::Label(&item, "PerSecond", uikit::kTopLeft, {560, -80}, {120, 56}, "/sec", 32,
                 engine::TextAnchor::MiddleLeft, uikit::kOldPrice);
    // Ends at x = 690, exactly where the price column starts (940 - 20 - 230), so longer text
    // needs more height or a smaller font, not more width.
    model->description = uikit::Label(&item, "Description", uikit::kTopLeft, {270, -140}, {420, 90}, "", 30,
                                      engine::TextAnchor::UpperLeft, uikit::kOldPrice);
    // Store prices carry their currency code: each stays on its line.
    model->oldPrice =
        uikit::ShrinkToOneLine(uikit::Label(&item, "OldPrice", uikit::kTopRight, {-20, -20}, {230, 50}, "",
                                            34, engine::TextAnchor::MiddleCenter, uikit::kOldPrice),
                               22);
    // Strikes through the middle of the old price, both centred 45 below the top and 135 from the
    // right edge. Move the two together.
    uikit::Box(&item, "RedLine", uikit::kTopRight, {-40, -42}, {190, 6}, uikit::kStrike);
    model->price = uikit::ShrinkToOneLine(
        uikit::Label(&item, "Price", uikit::kTopRight, {-20, -72}, {230, 60}, "", 44), 26);
    model->buyButton = uikit::ButtonBox(&item, "BuyButton", uikit::kBottomRight, {-20, 20}, {230, 90}, "Buy");
}

// The hub's showroom window becomes a tall page whose list holds the vehicles.
void BuildShowroomPage(GameObject& full, CarExhibition::CarExhibitionHandler& showroom) {
    GameObject* window = full.FindChild("CarExhibitionPage");
    GameObject* box = window ? uikit::TallPanel(*window, 1000, 240, 20) : nullptr;
    // Without the hub's window the handler's fields stay as they were.
    if (!box) return;
    showroom.instantiationParent =
        uikit::ScrollColumn(box, "Scroll", {0, 0}, {1, 1}, {20, 20}, {-20, -150}, kItem.x, 20, uikit::kPanel);
    // Both fields take the same function, so a change to ShowroomItem reaches the rows made
    // through either.
    showroom.carExhibitionPrefab = ShowroomItem;
    showroom.carExhibitionPrefabEvent = ShowroomItem;
}

// Returns the object for showing and hiding; a caller that also has to write the amount passes
// `text` to receive the label.
GameObject* Price(GameObject* box, const char* name, float x, int size, engine::Color color,
                  engine::Ref<engine::Text>* text = nullptr) {
    engine::Text* label = uikit::Label(box, name, uikit::kBottom, {x, 400}, {340, 100}, "", size,
                                       engine::TextAnchor::MiddleCenter, color);
    if (text) *text = label;
    return &label->gameObject();
}

// The sale's pop-up: the vehicle, the level it unlocks to, the discount, the crossed-out double
// price and the store price, buy and decline.
void BuildSalePopup(GameObject& full, ShowRoomOffer& sale) {
    GameObject* page = &uikit::Fill(&full, "ShowOfferSales")->gameObject();
    // Wider than the screen: the pop-up is shrunk on a wide screen and its dimming still covers it.
    engine::Image* dim = uikit::Box(page, "Dim", uikit::kCenter, {0, 0}, {0, 0}, uikit::kShade);
    // Stretch first: the offsets below are measured from the stretched anchors, and negative
    // minimum with positive maximum pushes the edges outwards.
    dim->rectTransform().StretchToParent();
    dim->rectTransform().SetOffsetMin({-kDimMargin, -kDimMargin});
    dim->rectTransform().SetOffsetMax({kDimMargin, kDimMargin});
    // The name "Box" and the centred anchors let FitPagesToShortScreens pick this panel up when it
    // runs afterwards. On a 1080 x 1920 reference its margins come to 90 at the sides and 260
    // above and below, the latter cut from 335.
    GameObject* box =
        &uikit::Box(page, "Box", uikit::kCenter, {0, 0}, kSalePanel, uikit::kPanel)->gameObject();
    uikit::TitleBar(box, kSalePanel.x, "Showroom Sale");
    sale.imageObjects =
        uikit::Box(box, "CarImage", uikit::kTop, {0, -180}, {420, 330}, engine::Color::White());
    sale.imageObjects->preserveAspect = true;
    engine::Image* discount =
        uikit::Box(box, "DiscountImage", uikit::kTop, {320, -190}, {190, 110}, uikit::kOfferBadge);
    // The percentage is a child of this badge, so switching the badge off hides both.
    sale.discountImage = &discount->gameObject();
    sale.discountText =
        uikit::Label(&discount->gameObject(), "Text", uikit::kCenter, {0, 0}, {180, 100}, "", 50);
    sale.badge = &uikit::Label(box, "Badge", uikit::kTop, {-320, -200}, {200, 80}, "SALE", 46,
                               engine::TextAnchor::MiddleCenter, uikit::kOfferBadge)
                      ->gameObject();
    sale.levelUpText = uikit::Label(box, "LevelUpText", uikit::kTop, {0, -540}, {820, 90}, "", 56);
    uikit::Label(box, "Message", uikit::kTop, {0, -640}, {820, 100},
                 "A plane far above your best, at half its price.", 38, engine::TextAnchor::MiddleCenter,
                 uikit::kOldPrice);

    // The plain prices and their sale twins; the sale shows its own.
    sale.oldPriceobject = Hidden(*Price(box, "OldPrice", -200, 50, uikit::kOldPrice));
    // Each plain price occupies the same place as its twin below, so showing both would print one
    // over the other.
    sale.newPriceobject = Hidden(*Price(box, "NewPrice", 200, 64, uikit::kText));
    sale.line =
        Hidden(uikit::Box(box, "Line", uikit::kBottom, {-200, 448}, {230, 8}, uikit::kStrike)->gameObject());
    sale.oldPriceEvent = Price(box, "OldPriceEvent", -200, 50, uikit::kOldPrice, &sale.oldPriceEventText);
    sale.newPriceEvent = Price(box, "NewPriceEvent", 200, 64, uikit::kText, &sale.newPriceEventText);
    sale.LineEvent =
        &uikit::Box(box, "LineEvent", uikit::kBottom, {-200, 448}, {230, 8}, uikit::kStrike)->gameObject();
    // Aliases, not extra widgets: hiding redLine hides LineEvent, and writing oldPriceText changes
    // the sale's old price. The second copy has to come after Price has filled oldPriceEventText.
    sale.redLine = sale.LineEvent;
    sale.oldPriceText = sale.oldPriceEventText;

    engine::Button* buy = uikit::ButtonBox(box, "BuyButton", uikit::kBottom, {0, 230}, {460, 130}, "Buy");
    buy->onClick.AddListener([] {
        // Looks the sale up at the moment of the tap instead of capturing it, so a tap with no
        // instance does nothing.
        if (ShowRoomOffer::ins) ShowRoomOffer::ins->BuyCar();
    });
    sale.buyButton = &buy->gameObject();
    engine::Button* decline = uikit::ButtonBox(box, "NoThanks", uikit::kBottom, {0, 125}, {360, 90},
                                               "No Thanks", uikit::kTitleBar, 40);
    decline->onClick.AddListener([] {
        if (ShowRoomOffer::ins) ShowRoomOffer::ins->CloseSaleCarPage();
    });
    sale.noThanks = &decline->gameObject();
    // A new pop-up: its buttons have not been moved for a wide screen yet.
    sale.changedSizeToIpad = false;
    sale.showOfferSalesObj = page;
    // Hidden last, once the sale holds every part it needs to fill and show the page.
    page->SetActive(false);
}

}  // namespace

void BuildShowroom(GameObject& canvasRoot) {
    GameObject* full = canvasRoot.FindChild("FullPages");
    // Without this layer neither page is built and no sale object is created.
    if (!full) return;
    if (auto* showroom = GameObject::FindObjectOfType<CarExhibition::CarExhibitionHandler>(true))
        BuildShowroomPage(*full, *showroom);
    // The sale outlives the scene; each scene's pop-up is handed to it.
    ShowRoomOffer* sale = GameObject::FindObjectOfType<ShowRoomOffer>(true);
    if (!sale) sale = GameObject::Create("ShowRoomOffer")->AddComponent<ShowRoomOffer>();
    // Each call adds another pop-up and points the sale at it, so call this once per canvas.
    BuildSalePopup(*full, *sale);
}
