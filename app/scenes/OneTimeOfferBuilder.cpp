/*
 * Builds the one-time offer's page and connects it to its OneTimeNotificationManager. The manager
 * first gets the objects of the other start-up pages, then the page is built under "FullPages",
 * its widgets are stored in the manager's fields, and it is left inactive. The other pages are
 * looked up once, during the build, so they must have been created earlier; one that is not found
 * leaves its field as it was.
 */
#include "app/scenes/OneTimeOfferBuilder.h"

#include "app/scenes/OffersBuilder.h"
#include "app/scenes/SceneKit.h"
#include "app/scenes/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "session/OfflineEarningManager.h"
#include "store/OneTimeNotificationManager.h"
#include "ui/CongratulatonManeger.h"
#include "ui/GameHudManager.h"
#include "ui/HudEvenetHandler.h"
#include "ui/TouchController.h"

namespace {

using engine::GameObject;

constexpr engine::Color kWarning{0.1f, 0.12f, 0.2f, 1};
constexpr engine::Vector2 kPanel{900, 1400};

// The listeners ask for the manager at each click instead of capturing it, and do nothing while
// the static pointer is null.
OneTimeNotificationManager* Manager() {
    return OneTimeNotificationManager::ins;
}

void BuildPage(OneTimeNotificationManager& manager, GameObject& full) {
    engine::Image* dim = uikit::Box(&full, "OneTimeOffer", uikit::kCenter, {0, 0}, {0, 0}, uikit::kShade);
    dim->rectTransform().StretchToParent();
    GameObject* page = &dim->gameObject();
    GameObject* box = &uikit::Box(page, "Box", uikit::kCenter, {0, 0}, kPanel, uikit::kPanel)->gameObject();
    uikit::TitleBar(box, kPanel.x, "One-Time Offer");
    uikit::CloseControl(box)->onClick.AddListener([] {
        if (Manager()) Manager()->CloseWindow();
    });

    uikit::Box(box, "DiamondIcon", uikit::kTop, {-170, -200}, {110, 110}, engine::Color::White(), "diamond");
    manager.diamondCount = uikit::Label(box, "DiamondCount", uikit::kTop, {60, -200}, {340, 110}, "", 70,
                                        engine::TextAnchor::MiddleLeft);
    engine::Image* badge =
        uikit::Box(box, "Badge", uikit::kTopRight, {-40, -170}, {190, 110}, uikit::kOfferBadge);
    manager.discountPercent =
        uikit::Label(&badge->gameObject(), "Text", uikit::kCenter, {0, 0}, {180, 100}, "", 50);

    // The column starts at 340 and is 560 tall, so it ends at 900, which leaves 60 above the price
    // line at 960. A change to one of these three numbers has to respect the others.
    manager.parentOfPrizes = OfferPrizeColumn(box, -340, 560);
    manager.prizePrefab = OfferPrizeRow;
    // Both lists go by bundle type, so the picture and the line of a type must stand at the same
    // index.
    manager.prizesSprites = OfferPrizeSprites();
    manager.prizesDescription = OfferPrizeDescriptions();

    const float priceY = -960;
    manager.oldPrice = uikit::Label(box, "OldPrice", uikit::kTop, {-200, priceY}, {300, 80}, "", 50,
                                    engine::TextAnchor::MiddleCenter, uikit::kOldPrice);
    // As a child of the old price, the strike line shows and hides together with it.
    uikit::Box(&manager.oldPrice->gameObject(), "Strike", uikit::kCenter, {0, 0}, {230, 8}, uikit::kStrike);
    manager.discountPrice = uikit::Label(box, "Price", uikit::kTop, {150, priceY}, {300, 90}, "", 64);

    uikit::ButtonBox(box, "BuyButton", uikit::kBottom, {-110, 90}, {420, 130}, "Buy")
        ->onClick.AddListener([] {
            if (Manager()) Manager()->OnClickedBuy();
        });
    uikit::ButtonBox(box, "InfoButton", uikit::kBottom, {220, 90}, {130, 130}, "?", uikit::kTitleBar, 60)
        ->onClick.AddListener([] {
            if (Manager()) Manager()->OpenWarningMsg();
        });
    // The warning is made after the box's other content so that it lies over the prizes and
    // buttons, and it starts hidden.
    engine::Image* warning = uikit::Box(box, "WarningMessage", uikit::kCenter, {0, 0}, {800, 420}, kWarning);
    uikit::Label(&warning->gameObject(), "Text", uikit::kTop, {0, -30}, {740, 260},
                 "This offer comes once. Once the page is closed it does not come back in this session.", 42);
    uikit::ButtonBox(&warning->gameObject(), "OkButton", uikit::kBottom, {0, 30}, {260, 100}, "OK")
        ->onClick.AddListener([] {
            if (Manager()) Manager()->CloseWarningMsg();
        });
    manager.warningMessage = &warning->gameObject();
    warning->gameObject().SetActive(false);

    manager.oneTimeOfferObject = page;
    page->SetActive(false);
}

// The pages the offer waits out before it shows.
void ConnectStartPages(OneTimeNotificationManager& manager) {
    // The offline page is reached through the HUD manager's field, so it is found only if
    // BuildOfflineEarningPage has already filled that field.
    if (auto* hud = GameObject::FindObjectOfType<GameHudManager>(true); hud && hud->offlineEarningManager)
        manager.offlineEarningObject = &hud->offlineEarningManager->gameObject();
    if (HudEvenetHandler::ins) manager.dailyRewardObject = HudEvenetHandler::ins->dailyRewardsWindow;
    if (auto* congrats = GameObject::FindObjectOfType<CongratulatonManeger>(true))
        manager.congratAnimationObject = congrats->congratulatonPage;
    if (auto* touch = GameObject::FindObjectOfType<TouchController>(true)) {
        manager.tutorialCanvasObject = touch->tutorialCanvas;
        manager.tutorialHandObject = touch->handObject;
    }
}

}  // namespace

void BuildOneTimeOffer(GameObject& canvasRoot) {
    auto* manager = scenekit::Own<OneTimeNotificationManager>(canvasRoot, "OneTimeNotificationManager");
    ConnectStartPages(*manager);
    // Without a "FullPages" child the manager still exists, but its page and widget fields stay
    // unset.
    if (GameObject* full = canvasRoot.FindChild("FullPages")) BuildPage(*manager, *full);
}
