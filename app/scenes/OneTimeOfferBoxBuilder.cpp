/*
 * Sets up the one-time offer box: a manager with its table of packs and two popup templates, one
 * for tall and one for wide screens. A template is a function that fills a given object with a
 * complete popup, so no popup exists until one is run. Both run BuildPopup on the same shared
 * table and differ in the Layout they pass. BuildPopup leaves amounts and prices blank, stores
 * their widgets in the SpecialOfferPopup component, and routes the buttons to that component's
 * methods.
 */
#include "app/scenes/OneTimeOfferBoxBuilder.h"

#include <memory>

#include "app/scenes/SceneKit.h"
#include "app/scenes/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "playfield/CarProgressGuiController.h"
#include "store/NewOneTimeOfferManager.h"
#include "store/SpecialOfferPopup.h"

namespace {

using engine::GameObject;
using engine::TextAnchor;

constexpr engine::Color kOldPrice{0.8f, 0.8f, 0.85f, 1};
constexpr engine::Color kBuy{0.3f, 0.75f, 0.35f, 1};
constexpr engine::Color kRow{0, 0, 0, 0.25f};

// The measures in which the two popups differ. Widths and heights inside the box are derived from
// them, so a new screen shape needs a new Layout and no other change, provided the rows still fit
// above the buy button.
struct Layout {
    engine::Vector2 panel;
    float planeSize;
};
constexpr Layout kTall{{900, 1500}, 380};
constexpr Layout kWide{{1000, 1400}, 300};
// The rows are 100 tall, so this step leaves a gap of 15 between them.
constexpr float kRowStep = 115;

// Takes a text out of pointer hits and returns it, so that the call can wrap the making of a label
// in one expression.
engine::Text* Quiet(engine::Text* text) {
    text->raycastTarget = false;
    return text;
}

// A box with the two settings the plane pictures share: it takes no pointer hits, and it keeps the
// sprite's proportions, so planes of different shapes are not stretched to the square.
engine::Image* Picture(GameObject* parent, const char* name, uikit::Anchor anchor, engine::Vector2 at,
                       engine::Vector2 size, const char* sprite = "") {
    engine::Image* image = uikit::Box(parent, name, anchor, at, size, engine::Color::White(), sprite);
    image->raycastTarget = false;
    image->preserveAspect = true;
    return image;
}

// One line of the pack: its picture and its amount.
engine::Text* PrizeRow(GameObject* box, const char* name, float y, float width, const char* sprite) {
    // Icon and amount are placed from the row's centre. With a box 900 wide the row is 740, the
    // icon's centre is at -290, which is 80 from the left edge, and the amount starts at 60 - 250
    // = -190, clear of the icon's end at -245.
    GameObject* row = &uikit::Box(box, name, uikit::kTop, {0, y}, {width - 160, 100}, kRow)->gameObject();
    uikit::Box(row, "Icon", uikit::kCenter, {-(width - 160) / 2 + 80, 0}, {90, 90}, engine::Color::White(),
               sprite)
        ->raycastTarget = false;
    return Quiet(uikit::Label(row, "Amount", uikit::kCenter, {60, 0}, {width - 400, 100}, "", 56,
                              TextAnchor::MiddleLeft));
}

SpecialOfferPopup* BuildPopup(GameObject& root, const NewOneTimeOfferTriple& table, Layout layout) {
    root.SetName("SpecialOfferPopup");
    engine::RectTransform::Require(root).StretchToParent();
    root.AddComponent<engine::Image>()->color = uikit::kShade;
    auto* popup = root.AddComponent<SpecialOfferPopup>();
    popup->offers = table;
    const float width = layout.panel.x;
    engine::Image* panel = uikit::Box(&root, "Box", uikit::kCenter, {0, 0}, layout.panel, uikit::kPanel);
    GameObject* box = &panel->gameObject();
    popup->bgImage = panel;
    popup->bannerImage = uikit::Box(box, "Banner", uikit::kTop, {0, 0}, {width, 130}, uikit::kTitleBar);
    uikit::Label(box, "Title", uikit::kTop, {0, -20}, {width - 260, 90}, "Special Offer", 60);
    // The listeners hold a Ref to the popup and test it first, so a click with an empty reference
    // is ignored.
    uikit::CloseControl(box)->onClick.AddListener([ref = engine::Ref<SpecialOfferPopup>(popup)] {
        if (ref) ref->ClosePopup();
    });
    uikit::ButtonBox(box, "Info", uikit::kTopLeft, {25, -25}, {100, 100}, "i", uikit::kTitleBar, 52)
        ->onClick.AddListener([ref = engine::Ref<SpecialOfferPopup>(popup)] {
            if (ref) ref->OpenWarning();
        });

    const float plane = layout.planeSize;
    // The trail is made before the plane so that it lies behind it. Its place and height follow
    // the plane's size: for 380 it is 114 high at -303, for 300 it is 90 high at -275.
    popup->trailImage = uikit::Box(box, "Trail", uikit::kTop, {0, -170 - plane * 0.35f},
                                   {width - 120, plane * 0.3f}, engine::Color::White());
    popup->trailImage->raycastTarget = false;
    // The outline is 16 larger than the plane and starts 8 higher, which leaves a dark rim of 8
    // around it. It has to be made first to lie underneath.
    popup->planeOutline = Picture(box, "PlaneOutline", uikit::kTop, {0, -160}, {plane + 16, plane + 16});
    popup->planeOutline->color = {0, 0, 0, 0.35f};
    popup->plane = Picture(box, "Plane", uikit::kTop, {0, -168}, {plane, plane});
    popup->planeLevelText =
        Quiet(uikit::Label(box, "PlaneLevel", uikit::kTop, {0, -180 - plane}, {500, 80}, "", 58));
    engine::Image* badge =
        uikit::Box(box, "Badge", uikit::kTop, {width / 2 - 140, -160}, {200, 110}, uikit::kOfferBadge);
    popup->badge = &badge->gameObject();
    Quiet(uikit::Label(&badge->gameObject(), "Text", uikit::kCenter, {0, 0}, {190, 100}, "-50%", 52));

    // The rows hang below the plane, so they move with its size. For 380 the vehicle is at -670
    // and each later row first takes off 115: -785, -900 and -1015. For 300 the rows run from -590
    // to -935.
    float y = -290 - plane;
    // The vehicle's own row, then diamonds, speed and boxes.
    GameObject* vehicle =
        &uikit::Box(box, "Vehicle", uikit::kTop, {0, y}, {width - 160, 100}, kRow)->gameObject();
    popup->planeIconOutline =
        Picture(vehicle, "IconOutline", uikit::kCenter, {-(width - 160) / 2 + 80, 0}, {100, 100});
    popup->planeIconOutline->color = {0, 0, 0, 0.35f};
    popup->planeIcon = Picture(vehicle, "Icon", uikit::kCenter, {-(width - 160) / 2 + 80, 0}, {90, 90});
    Quiet(uikit::Label(vehicle, "Amount", uikit::kCenter, {60, 0}, {width - 400, 100}, "1 plane", 56,
                       TextAnchor::MiddleLeft));
    popup->gemText = PrizeRow(box, "Diamonds", y -= kRowStep, width, "diamond");
    popup->speedText = PrizeRow(box, "Speed", y -= kRowStep, width, "congrats_speedboost");
    popup->ultimateBoxText = PrizeRow(box, "UltimateBoxes", y -= kRowStep, width, "box_ultimate");

    // The plain form, and the sale form the popup shows: the old price struck through.
    engine::Button* buy =
        uikit::ButtonBox(box, "BuyButton", uikit::kBottom, {0, 50}, {460, 130}, "", kBuy, 60);
    popup->buyButton = &buy->gameObject();
    // ButtonBox has to give the button a child named "Text" with a Text component, as the result
    // is used without a test. The sale button below relies on the same.
    popup->priceText = buy->gameObject().FindChild("Text")->GetComponent<engine::Text>();
    engine::Button* sale =
        uikit::ButtonBox(box, "EventBuyButton", uikit::kBottom, {0, 50}, {460, 130}, "", kBuy, 60);
    popup->eventBuyButton = &sale->gameObject();
    popup->eventPrice = sale->gameObject().FindChild("Text")->GetComponent<engine::Text>();
    popup->eventOldPrice = Quiet(uikit::Label(box, "EventOldPrice", uikit::kBottom, {0, 200}, {300, 70}, "",
                                              48, TextAnchor::MiddleCenter, kOldPrice));
    // The line is a child of the old price, so it moves, shows and hides with it.
    uikit::Box(&popup->eventOldPrice->gameObject(), "Strike", uikit::kCenter, {0, 0}, {190, 6},
               uikit::kStrike)
        ->raycastTarget = false;
    for (engine::Button* button : {buy, sale})
        button->onClick.AddListener([ref = engine::Ref<SpecialOfferPopup>(popup)] {
            if (ref) ref->BuyItem();
        });

    // The warning hangs from the root and not from the box, and is made last, so it lies over the
    // whole panel.
    engine::Image* warning =
        uikit::Box(&root, "WarningMsg", uikit::kCenter, {0, 0}, {820, 460}, uikit::kTitleBar);
    popup->warningMsg = &warning->gameObject();
    uikit::Label(&warning->gameObject(), "Text", uikit::kTop, {0, -30}, {760, 260},
                 "This pack is offered once. Close the popup and it is gone until the next offer box.", 44);
    uikit::ButtonBox(&warning->gameObject(), "OK", uikit::kBottom, {0, 40}, {260, 110}, "OK")
        ->onClick.AddListener([ref = engine::Ref<SpecialOfferPopup>(popup)] {
            if (ref) ref->CloseWarning();
        });
    return popup;
}

}  // namespace

void BuildOneTimeOfferBox(GameObject& canvasRoot) {
    auto* manager = scenekit::Own<NewOneTimeOfferManager>(canvasRoot, "NewOneTimeOfferManager");
    NewOneTimeOfferTriple table = NewOneTimeOfferTriple::Load();
    // The pictures go in before the table is handed out, because the manager and the templates
    // take it as it stands at that moment.
    for (NewOneTimeOffer& band : table.offers)
        for (NewOneTimeOfferItem& pack : band.rewards)
            pack.plane = CarProgressGuiController::ParkedSprite(pack.planeLevel);
    manager->offers = table;
    manager->windowParent = canvasRoot.FindChild("FullPages");
    // The manager's assignment has to come before this move, which may leave the local table
    // empty. The const copy is owned jointly by both templates and lives as long as either of them
    // does.
    auto shared = std::make_shared<const NewOneTimeOfferTriple>(std::move(table));
    manager->specialOfferPopupPrefab = [shared](GameObject& root) { BuildPopup(root, *shared, kTall); };
    manager->specialOfferPopupPrefabTablet = [shared](GameObject& root) { BuildPopup(root, *shared, kWide); };
}
