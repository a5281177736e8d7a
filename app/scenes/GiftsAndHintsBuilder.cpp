/*
 * Builds the gift, booster and offer controls on the canvas and hands their images, texts and bars
 * to the controllers that drive them. BuildGiftsAndHints creates the managers first and then each
 * group of controls. Windows, page layers and other managers are looked up by path or type, so
 * they have to exist beforehand; a builder that misses one skips the work that depends on it.
 * Buttons reach their controllers through references tested at the tap. Popup rows, the gift glow
 * and the delivery box are left as templates, functions that fill a new object when one is needed.
 */
#include "app/scenes/GiftsAndHintsBuilder.h"

#include <cmath>
#include <numbers>
#include <string>

#include "app/scenes/SceneKit.h"
#include "app/scenes/UiKit.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/world/BoxCollider2D.h"
#include "engine/world/SpriteRenderer.h"
#include "session/BoosterPopupController.h"
#include "session/FreeDeliveryBoxController.h"
#include "session/FreeDeliveryGuiController.h"
#include "session/FreeDeliveryManager.h"
#include "session/FreeUpgradeHudManager.h"
#include "session/FreeUpgradeManager.h"
#include "session/PopupItemController.h"
#include "session/SpeedBoosterGuiManager.h"
#include "session/SpeedRewardController.h"
#include "session/SpeedRewardRepository.h"
#include "ui/AllPlanesSpeedHudController.h"
#include "ui/EarningBoosterTimerHud.h"
#include "ui/HudEvenetHandler.h"
#include "ui/InGameNotificationGuiController.h"
#include "ui/ParentsRepository.h"
#include "ui/ParticleManager.h"
#include "ui/VideoCarButtonController.h"
#include "ui/VideoVariablesContainer.h"
#include "ui/animationEventScript.h"

namespace {

using engine::GameObject;

constexpr engine::Color kGift{0.2f, 0.26f, 0.4f, 1};
constexpr engine::Color kGlow{1, 0.9f, 0.35f, 0.9f};
constexpr engine::Color kFill{0, 0, 0, 0.55f};
constexpr engine::Color kVideo{0.3f, 0.75f, 0.45f, 1};
constexpr engine::Color kPopup{0.08f, 0.1f, 0.18f, 0.95f};
// The gifts are laid out from these two numbers and not from the bar's own rectangle, so they have
// to follow whenever the bar is moved or resized.
constexpr float kSpeedBarWidth = 700;
constexpr float kSpeedBarY = 110;
// How long the delivered state lasts, and with it how long the vehicle's picture stays away from
// the video button.
constexpr float kDeliveredSeconds = 0.6f;

// Adds the action to those the button already has, so a second call on the same button makes one
// tap run both. The target is held by a reference tested at the tap, and a target destroyed in the
// meantime is skipped. The button itself must not be null.
template <class T>
void OnClick(engine::Button* button, T* target, void (T::*action)()) {
    engine::Ref<T> ref(target);
    button->onClick.AddListener([ref, action] {
        if (ref) (ref.get()->*action)();
    });
}

void BuildManagers() {
    GameObject* managers = GameObject::Create("GiftManagers");
    auto* gifts = scenekit::Own<SpeedRewardRepository>(*managers, "SpeedRewardRepository");
    // Despite the field's name this is a path of the same form as the vehicle tables in
    // GameSprites, not a web address.
    gifts->giftAssetsUrl = "Jsons/REPO_speedRewards";
    scenekit::Own<FreeUpgradeManager>(*managers, "FreeUpgradeManager");
    scenekit::Own<AllPlanesSpeedHudController>(*managers, "AllPlanesSpeedHudController");
    // Kept across scene loads; a reload's copy removes itself.
    GameObject::Create("VideoVariablesContainer")->AddComponent<VideoVariablesContainer>();
}

// Three gifts under the speed window's bar, each at the bar value it needs.
void BuildSpeedGifts(GameObject& canvas) {
    // The window, its controller and its Box are all needed. If one is missing the function
    // returns early, and the glow template at its end is not set either.
    GameObject* window = canvas.FindChild("HalfPages/SpeedXTwoWindow");
    if (!window) return;
    auto* gui = window->GetComponent<SpeedBoosterGuiManager>();
    GameObject* box = window->FindChild("Box");
    if (!gui || !box) return;
    // Moves the window's text out of the gifts' way; their plates reach down to 110 - 95 - 55 =
    // -40.
    if (auto* body = box->FindChild("Body"))
        body->GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, -130});
    // Shares of the bar's width, measured from its left end. They have to agree with the values at
    // which the gifts are earned, or the marks point at the wrong place.
    const float margins[] = {0.17f, 0.5f, 0.85f};
    for (int i = 0; i < 3; ++i) {
        // The bar is centred on 0, so its left end is -350. The shares give -350 + 119 = -231,
        // then 0, then 245. With plates 214 wide, that leaves gaps of 17 and 31 units between
        // them.
        const float x = -kSpeedBarWidth / 2 + margins[i] * kSpeedBarWidth;
        uikit::Box(box, "GiftMark" + std::to_string(i), uikit::kCenter, {x, kSpeedBarY}, {6, 56}, kGlow)
            ->raycastTarget = false;
        // The plate is centred at 15 and ends at 70, while the mark above it starts at 110 - 28 =
        // 82, so the two do not touch.
        engine::Button* button = uikit::ButtonBox(box, "RewardItem" + std::to_string(i), uikit::kCenter,
                                                  {x, kSpeedBarY - 95}, {214, 110}, "", kGift, 34);
        GameObject* item = &button->gameObject();
        auto* controller = item->AddComponent<SpeedRewardController>();
        // Tells the controller which gift it stands for, counted from 0 at the left.
        controller->index = i;
        controller->particleParent = &uikit::Rect(item, "Glow", uikit::kCenter, {0, 0}, {0, 0})->gameObject();
        // Under the coin and the amount.
        controller->particleParent->SetSiblingIndex(0);
        uikit::Box(item, "Coin", uikit::kCenter, {-72, 0}, {60, 60}, engine::Color::White(), "coin")
            ->raycastTarget = false;
        engine::Text* amount = item->FindChild("Text")->GetComponent<engine::Text>();
        // The caption stretches over the button; the amount takes the room right of the coin.
        amount->rectTransform().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        // With a centred pivot the amount spans -40 to 104. The coin ends at -42 and the plate at
        // 107, so there is hardly room to widen either one.
        amount->rectTransform().SetAnchoredPosition({32, 0});
        amount->rectTransform().SetSizeDelta({144, 60});
        // Later levels' gifts ("472,000K") shrink to one line on their plate.
        amount->resizeTextForBestFit = true;
        amount->resizeTextMinSize = 18;
        amount->resizeTextMaxSize = 34;
        controller->coinReward = amount;
        OnClick(button, controller, &SpeedRewardController::GetRewardButton);
        // Pushed in index order, so a list that starts empty has the item with controller index i
        // at position i.
        gui->rewardItem.push_back(item);
        item->SetActive(false);
    }
    // The singleton pointer comes first, and the search covers the case where the manager exists
    // but has not set it yet.
    if (auto* particles =
            ParticleManager::ins ? ParticleManager::ins : GameObject::FindObjectOfType<ParticleManager>(true))
        particles->speedBoosterRewardFx = [](GameObject& glow) {
            // Runs for each new glow. The shine is 210 by 130 against a plate of 214 by 110, so it
            // shows 10 units above and below the plate.
            glow.SetName("SpeedRewardGlow");
            uikit::Box(&glow, "Shine", uikit::kCenter, {0, 0}, {210, 130}, {1, 0.85f, 0.2f, 0.55f})
                ->raycastTarget = false;
        };
}

// Returns a function that fills a row when one is needed; nothing is created by this call. The
// function keeps the three pointers and not copies of the texts, so pass string literals or text
// that lives as long as the template.
engine::Prefab PopupRow(const char* name, const char* sprite, const char* info) {
    return [name, sprite, info](GameObject& row) {
        row.SetName(name);
        auto* rect = row.AddComponent<engine::RectTransform>();
        // The height comes from the controller's constant, so the rows and the controller's own
        // use of that height cannot drift apart.
        rect->SetSizeDelta({420, BoosterPopupController::kRowHeight});
        auto* item = row.AddComponent<PopupItemController>();
        item->icon =
            uikit::Box(&row, "Icon", uikit::kCenter, {-180, 0}, {36, 36}, engine::Color::White(), sprite);
        item->icon->raycastTarget = false;
        item->info = uikit::Label(&row, "Info", uikit::kCenter, {10, 0}, {300, 40}, info, 26,
                                  engine::TextAnchor::MiddleLeft);
        item->level = uikit::Label(&row, "Level", uikit::kCenter, {175, 0}, {80, 40}, "", 26,
                                   engine::TextAnchor::MiddleRight, {1, 0.85f, 0.3f, 1});
    };
}

// The booster icons between the race path and the bottom row, and the popup they open above the
// icon tapped.
void BuildBoosterPopup(GameObject& canvas) {
    // This icon and the speed icon are 100 wide and start at 140 and 30, so 10 units stay free
    // between them.
    engine::Image* earning =
        uikit::Box(&canvas, "EarningBoostIcon", uikit::kBottomLeft, {140, 243}, {100, 100}, uikit::kPanel);
    uikit::Box(&earning->gameObject(), "Icon", uikit::kCenter, {0, 0}, {72, 72}, engine::Color::White(),
               "gold")
        ->raycastTarget = false;
    engine::Text* earningTimer = uikit::Label(&earning->gameObject(), "Timer", uikit::kBottom, {0, 0},
                                              {100, 32}, "", 26, engine::TextAnchor::MiddleCenter);
    earningTimer->raycastTarget = false;
    // The timer starts hidden. The component added below keeps a reference to it and so does not
    // have to search for an inactive object.
    earningTimer->gameObject().SetActive(false);
    earning->gameObject().AddComponent<EarningBoosterTimerHud>()->timer = earningTimer;
    engine::Image* speed =
        uikit::Box(&canvas, "SpeedBoostIcon", uikit::kBottomLeft, {30, 243}, {100, 100}, uikit::kPanel);
    uikit::Box(&speed->gameObject(), "Icon", uikit::kCenter, {0, 0}, {72, 72}, engine::Color::White(),
               "nitro")
        ->raycastTarget = false;

    // The root has no size of its own and serves as the point the list is placed from.
    GameObject* root = &uikit::Rect(&canvas, "BoosterPopup", uikit::kCenter, {0, 0}, {0, 0})->gameObject();
    auto* popup = root->AddComponent<BoosterPopupController>();
    popup->popup = root;
    // From the icon's left edge to the right, growing upwards from just above it: the icons stand
    // at the screen's left edge.
    engine::Image* list = uikit::Box(root, "OneLinePopup", uikit::kCenter, {-20, 80}, {440, 40}, kPopup);
    list->raycastTarget = false;
    // With the pivot in the lower left corner, the position (-20, 80) names that corner, and any
    // height added later goes upwards only.
    list->rectTransform().SetPivot({0, 0});
    popup->oneLinePopup = &list->gameObject();
    list->gameObject().SetActive(false);
    popup->speedBoosterIcon = &speed->gameObject();
    popup->earningIncreaseIcon = &earning->gameObject();
    // These five are templates, so the popup starts without rows.
    popup->watchVideoItem = PopupRow("WatchVideoItem", "watchAd", "Speed Booster x2");
    popup->tycoonBoosterItem = PopupRow("TycoonBoosterItem", "tab_upgrades", "Tycoon Booster");
    popup->spineItem = PopupRow("SpineItem", "congrats_earning5x", "Lucky Spin x5");
    popup->helicopterItem = PopupRow("HelicopterItem", "congrats_earning5x", "UFO Bonus x5");
    popup->raceLineItem = PopupRow("RaceLineItem", "race_line", "Race Line Path");
    auto* anim = root->AddComponent<engine::Animator>();
    // Neither state has a function that moves anything; here they only give opening a quarter of a
    // second and closing half a second.
    anim->AddState("OpenPopup", 0.25f, false);
    anim->AddState("ClosePopup", 0.5f, false);
    popup->anim = anim;
    OnClick(speed->gameObject().AddComponent<engine::Button>(), popup,
            &BoosterPopupController::SpeedBoosterButton);
    OnClick(earning->gameObject().AddComponent<engine::Button>(), popup,
            &BoosterPopupController::EarningIncreaseButton);
    // Later siblings are drawn on top, so this puts the icons and the popup under the full pages.
    // The index is read again for each move because every insertion pushes the pages back. With
    // the pages at 5 and the new objects behind them, the earning icon goes to 5, the speed icon
    // to 6 and the popup to 7, and the pages end at 8. The popup comes last so that it covers the
    // icons.
    if (GameObject* pages = canvas.FindChild("FullPages")) {
        earning->gameObject().SetSiblingIndex(pages->GetSiblingIndex());
        speed->gameObject().SetSiblingIndex(pages->GetSiblingIndex());
        root->SetSiblingIndex(pages->GetSiblingIndex());
    }
}

// Between the race path's corner and the speed booster.
void BuildVideoCarButton(GameObject& canvas) {
    engine::Image* box =
        uikit::Box(&canvas, "VideoCarButton", uikit::kBottomRight, {-30, 222}, {170, 146}, uikit::kPanel);
    GameObject* object = &box->gameObject();
    auto* video = object->AddComponent<VideoCarButtonController>();
    video->buyButton = object->AddComponent<engine::Button>();
    video->carImg = uikit::Box(object, "Car", uikit::kCenter, {10, 18}, {96, 96}, engine::Color::White());
    video->carImg->raycastTarget = false;
    video->carIndexTxt = uikit::Label(object, "Level", uikit::kTopLeft, {8, -4}, {60, 44}, "1", 32,
                                      engine::TextAnchor::MiddleLeft);
    video->adsIcon = uikit::Box(object, "AdsIcon", uikit::kBottomLeft, {8, 4}, {44, 44},
                                engine::Color::White(), "watchAd");
    video->adsIcon->raycastTarget = false;
    video->txtWatch = uikit::Label(object, "Watch", uikit::kBottomRight, {-8, 4}, {110, 44}, "Free", 32,
                                   engine::TextAnchor::MiddleRight, kVideo);
    video->gemIcon = uikit::Box(object, "GemIcon", uikit::kBottomLeft, {10, 8}, {48, 48},
                                engine::Color::White(), "diamond");
    video->gemIcon->raycastTarget = false;
    video->txtGemCount = uikit::Label(object, "GemCount", uikit::kBottomRight, {-8, 8}, {110, 48}, "", 32,
                                      engine::TextAnchor::MiddleRight);
    // The video icon with its caption and the gem icon with its count share the button's bottom
    // strip. The gem pair starts hidden so that they do not overlap.
    video->gemIcon->gameObject().SetActive(false);
    video->txtGemCount->gameObject().SetActive(false);
    engine::Image* fill = uikit::Box(object, "CoolDown", uikit::kCenter, {0, 0}, {170, 146}, kFill);
    // Stretching ties the shade to the button's rectangle, so it follows if the button is resized.
    fill->rectTransform().StretchToParent();
    fill->type = engine::ImageType::Filled;
    fill->fillMethod = engine::FillMethod::Radial360;
    fill->fillOrigin = 2;
    // The shade covers the whole button and must let taps through. It follows that the shade alone
    // does not stop a tap during the countdown.
    fill->raycastTarget = false;
    // An amount of 0 draws nothing, so the button starts without a countdown showing.
    fill->SetFillAmount(0);
    video->animationImage = fill;
    OnClick(video->buyButton.get(), video, &VideoCarButtonController::BuyCar);
    // The badge the button hides while it counts down.
    constexpr uikit::Anchor kCorner{{1, 1}, {1, 1}, {0.5f, 0.5f}};
    // Centred 14 units inside the corner and 23 from its own centre to each edge, the badge sticks
    // out 9 units above and to the right of the button.
    engine::Image* tag =
        uikit::Box(object, "VideoCarTag", kCorner, {-14, -14}, {46, 46}, {0.9f, 0.2f, 0.25f, 1});
    tag->raycastTarget = false;
    uikit::Label(&tag->gameObject(), "Text", uikit::kCenter, {0, 0}, {46, 46}, "!", 34);
    tag->gameObject().SetActive(false);
    // The tag was hidden just above, and this reference is the one handed out for showing it.
    // Without the notification controller it stays hidden.
    if (auto* badges = GameObject::FindObjectOfType<InGameNotificationGuiController>(true))
        badges->videoButtonTag = &tag->gameObject();
    // A delivered vehicle leaves the button: its picture is gone for a moment and comes back
    // with the next offer.
    auto* events = object->AddComponent<animationEventScript>();
    // Only the picture is listed, so the level, the price and the countdown stay in view while a
    // vehicle is delivered.
    events->obj = {&video->carImg->gameObject()};
    auto* animator = object->AddComponent<engine::Animator>();
    animator->AddState("Idle", 0, false);
    // The state's name is the controller's constant, which both events below use too; a different
    // name in one place would leave the picture untouched.
    animator->AddState(VideoCarButtonController::kDeliveredState, kDeliveredSeconds, false);
    engine::Ref<animationEventScript> script(events);
    // One event sits at the state's start and the other at its end, so the time between them is
    // kDeliveredSeconds. Both test the script, which may be gone by the time they fire.
    animator->AddEvent(VideoCarButtonController::kDeliveredState, 0, [script] {
        if (script) script->CheckAtstart();
    });
    animator->AddEvent(VideoCarButtonController::kDeliveredState, 1, [script] {
        if (script) script->ActiveObject();
    });
    // Takes the pages' place and pushes them one back, so open pages cover the button. Without the
    // pages it stays the last child.
    if (GameObject* pages = canvas.FindChild("FullPages")) object->SetSiblingIndex(pages->GetSiblingIndex());
}

// Returns the full-screen shade, which is the window's root, and not the panel; callers fetch the
// panel as its child "Box". The window comes back inactive, so what callers add to it stays out of
// sight until it is opened.
GameObject* WindowFrame(GameObject* parent, const std::string& name, const std::string& title,
                        engine::Vector2 size) {
    engine::Image* dim = uikit::Box(parent, name, uikit::kCenter, {0, 0}, {0, 0}, uikit::kShade);
    // Replaces the zero size given above, so the shade covers the whole parent.
    dim->rectTransform().StretchToParent();
    engine::Image* box = uikit::Box(&dim->gameObject(), "Box", uikit::kCenter, {0, 0}, size, uikit::kPanel);
    uikit::TitleBar(&box->gameObject(), size.x, title);
    dim->gameObject().SetActive(false);
    return &dim->gameObject();
}

// The delivery box: a parcel the size of a parked vehicle that bobs once it has landed, with a
// glow under it.
engine::Prefab FreeDeliveryBoxTemplate() {
    // Given in world units. The picture is made 80 by 56 pixels at 100 pixels per unit, which
    // brings it back to 0.8 by 0.56, the size of the collider.
    constexpr engine::Vector2 kSize{0.8f, 0.56f};
    constexpr float kPixelsPerUnit = 100;
    constexpr float kBob = 0.06f;
    return [=](GameObject& box) {
        box.SetName("FreeDeliveryBox");
        // The picture gets its own child so that the bob moves it alone. The box, with its
        // collider and the place it was dropped at, stays still.
        GameObject* art = GameObject::Create("Art", &box);
        auto* sprite = art->AddComponent<engine::SpriteRenderer>();
        sprite->sprite = engine::SpriteRef{
            "box_delivery", kSize * kPixelsPerUnit, {0.45f, 0.75f, 0.95f, 1}, "$", kPixelsPerUnit};
        sprite->sortingOrder = 6;
        box.AddComponent<engine::BoxCollider2D>()->size = kSize;
        auto* animator = box.AddComponent<engine::Animator>();
        animator->AddState("Idle", 0, false);
        engine::Ref<GameObject> bobbing(art);
        // One loop lasts a second. The height is 0 at t = 0, 0.06 at 0.25, -0.06 at 0.75 and 0
        // again at 1, so the loop closes without a jump.
        animator->AddState("UpAndDown", 1, true, 0, [bobbing](float t) {
            if (!bobbing) return;
            engine::Transform& at = bobbing->transform();
            const engine::Vector3 local = at.localPosition();
            // The height is set outright and not added to the last one, so nothing builds up over
            // many loops; x and z keep their values.
            at.SetLocalPosition({local.x, kBob * std::sin(2 * std::numbers::pi_v<float> * t), local.z});
        });
        auto* controller = box.AddComponent<FreeDeliveryBoxController>();
        controller->_animator = animator;
        // The glow is 1.3 times the parcel, 1.04 by 0.728 units, and is sorted at 5 against the
        // parcel's 6, so it shows as a rim around it.
        controller->boxParticle = [=](GameObject& glow) {
            glow.SetName("DeliveryGlow");
            auto* halo = glow.AddComponent<engine::SpriteRenderer>();
            halo->sprite = engine::SpriteRef{
                "star", kSize * kPixelsPerUnit * 1.3f, {1, 0.9f, 0.4f, 0.5f}, "", kPixelsPerUnit};
            halo->sortingOrder = 5;
        };
    };
}

// Opened by a delivery box's tap; the manager drops the box on the board every cycle.
void BuildFreeDelivery(GameObject& canvas) {
    // Without the half pages there is no window, and the delivery manager gets neither its window
    // nor its box template.
    GameObject* half = canvas.FindChild("HalfPages");
    if (!half) return;
    GameObject* window = WindowFrame(half, "FreeDeliveryWindow", "Free Delivery", {900, 800});
    GameObject* box = window->FindChild("Box");
    auto* gui = window->AddComponent<FreeDeliveryGuiController>();
    uikit::Label(box, "Body", uikit::kCenter, {0, 120}, {800, 120}, "Your planes' earnings came in a box!",
                 40);
    uikit::Box(box, "Coin", uikit::kCenter, {-190, -20}, {100, 100}, engine::Color::White(), "coin")
        ->raycastTarget = false;
    gui->deliveryCoin = uikit::Label(box, "DeliveryCoin", uikit::kCenter, {60, -20}, {300, 100}, "0", 60,
                                     engine::TextAnchor::MiddleLeft);
    OnClick(uikit::ButtonBox(box, "AdsButton", uikit::kBottom, {0, 70}, {420, 120}, "Watch video", kVideo),
            gui, &FreeDeliveryGuiController::AdsButton);
    OnClick(uikit::CloseControl(box), gui, &FreeDeliveryGuiController::CloseFreeDeliveryPage);

    // The window is complete by now; without a manager it merely stays closed, as nothing else
    // here is given a reference to it.
    auto* delivery = GameObject::FindObjectOfType<FreeDeliveryManager>(true);
    if (!delivery) return;
    delivery->deliveryWindow = gui;
    delivery->boxTemplate = FreeDeliveryBoxTemplate();
    // Beside the parked vehicles, so that the board's fitting moves them together.
    auto* parents = GameObject::FindObjectOfType<ParentsRepository>(true);
    // The new holder becomes a sibling of the parked vehicles' holder and not its child, so code
    // that goes through the vehicles does not meet the boxes. If the repository or the holder is
    // missing, boxParent is left as it was.
    if (parents && parents->instantiatedCarsInParking)
        delivery->boxParent =
            GameObject::Create("FreeDeliveryBoxes", parents->instantiatedCarsInParking->parent());
}

// A bar for display only: the slider turns a value into the length of the coloured fill and takes
// no input. It keeps the slider's default range, so callers with other values must set a maximum.
engine::Slider* Bar(GameObject* parent, const std::string& name, engine::Vector2 position,
                    engine::Color color) {
    engine::Image* back =
        uikit::Box(parent, name, uikit::kCenter, position, {360, 30}, {0.2f, 0.25f, 0.35f, 1});
    auto* slider = back->gameObject().AddComponent<engine::Slider>();
    engine::Image* fill = uikit::Box(&back->gameObject(), "Fill", uikit::kCenter, {0, 0}, {360, 30}, color);
    fill->rectTransform().StretchToParent();
    fill->type = engine::ImageType::Filled;
    fill->fillMethod = engine::FillMethod::Horizontal;
    slider->SetFillRect(&fill->rectTransform());
    slider->SetInteractable(false);
    return slider;
}

// Opened by its HUD button, which asks for an offer on the quick-buy level first.
void BuildFreeUpgradeWindow(GameObject& canvas) {
    GameObject* half = canvas.FindChild("HalfPages");
    if (!half) return;
    GameObject* window = WindowFrame(half, "FreeUpgradeWindow", "Free Upgrade", {900, 1100});
    GameObject* box = window->FindChild("Box");
    // The close button goes through the HUD handler, looked up at the tap, while the "No, thanks"
    // button below goes to this window's own controller.
    uikit::CloseControl(box)->onClick.AddListener([] {
        if (HudEvenetHandler::ins) HudEvenetHandler::ins->CloseFreeUpgradeWindow();
    });
    auto* hud = window->AddComponent<FreeUpgradeHudManager>();
    // Offer and Purchase are empty groups of the panel's full size, so positions inside them read
    // as positions on the panel and each group can be hidden as one. The message and the refusal
    // button belong to neither and stay visible when both are hidden.
    GameObject* offer = &uikit::Rect(box, "Offer", uikit::kCenter, {0, 0}, {900, 1100})->gameObject();
    hud->offerParts = offer;
    hud->currentCar =
        uikit::Box(offer, "CurrentCar", uikit::kCenter, {-220, 250}, {240, 240}, engine::Color::White());
    hud->newCar = uikit::Box(offer, "NewCar", uikit::kCenter, {220, 250}, {240, 240}, engine::Color::White());
    uikit::Label(offer, "Arrow", uikit::kCenter, {0, 250}, {120, 100}, ">>", 60);
    hud->currentCarName =
        uikit::Label(offer, "CurrentCarName", uikit::kCenter, {-220, 90}, {400, 60}, "", 32);
    hud->newCarName = uikit::Label(offer, "NewCarName", uikit::kCenter, {220, 90}, {400, 60}, "", 32);
    uikit::Label(offer, "SpeedLabel", uikit::kCenter, {-250, -20}, {200, 50}, "Speed", 34,
                 engine::TextAnchor::MiddleLeft);
    hud->speedSlider = Bar(offer, "SpeedSlider", {120, -20}, {0.3f, 0.8f, 1, 1});
    uikit::Label(offer, "EarningsLabel", uikit::kCenter, {-250, -90}, {200, 50}, "Earnings", 34,
                 engine::TextAnchor::MiddleLeft);
    hud->EarningsSlider = Bar(offer, "EarningsSlider", {120, -90}, {1, 0.8f, 0.2f, 1});
    // Earnings have their own scale: with a minimum of 0, a value of 54 fills 54 / 135 = 40
    // percent of the bar. Larger values need a larger maximum here.
    hud->EarningsSlider->SetMaxValue(135);
    hud->message = uikit::Label(box, "Message", uikit::kCenter, {0, -190}, {820, 110}, "", 36);
    auto* animator = window->AddComponent<engine::Animator>();
    // Only the two triggers are declared, so that the controller can set them by name; no state is
    // added that would answer them.
    animator->AddParameter("Changed", engine::AnimatorParameterType::Trigger);
    animator->AddParameter("NotPurchase", engine::AnimatorParameterType::Trigger);
    hud->animator = animator;
    GameObject* purchase = &uikit::Rect(box, "Purchase", uikit::kCenter, {0, 0}, {900, 1100})->gameObject();
    hud->purchaseButtons = purchase;
    OnClick(uikit::ButtonBox(purchase, "PurchaseByDiamond", uikit::kBottom, {-220, 180}, {380, 120},
                             "3 diamonds"),
            hud, &FreeUpgradeHudManager::PurchaseByDiamond);
    OnClick(uikit::ButtonBox(purchase, "PurchaseByAd", uikit::kBottom, {220, 180}, {380, 120}, "Watch video",
                             kVideo),
            hud, &FreeUpgradeHudManager::PurchaseByAd);
    // The background is fully transparent, so the button shows as plain text below the two
    // purchase buttons.
    engine::Button* refuse = uikit::ButtonBox(box, "NotPurchase", uikit::kBottom, {0, 50}, {500, 90},
                                              "No, thanks", {0, 0, 0, 0}, 36);
    // The controller gets the caption as well as the tap, which lets it change the wording.
    hud->notPurchaseLabel = refuse->gameObject().FindChild("Text")->GetComponent<engine::Text>();
    OnClick(refuse, hud, &FreeUpgradeHudManager::NotPurchase);
    // The handler receives the root with the shade, so switching it on or off takes the panel
    // along.
    if (HudEvenetHandler* hub = GameObject::FindObjectOfType<HudEvenetHandler>(true))
        hub->freeUpgradeWindow = window;
}

}  // namespace

// Expects the canvas to hold its page layers already. Without HalfPages the gifts, the delivery
// window and the upgrade window are left out; without FullPages the icons and the video button are
// still built but stay on top as the last children.
void BuildGiftsAndHints(GameObject& canvas) {
    BuildManagers();
    BuildSpeedGifts(canvas);
    BuildBoosterPopup(canvas);
    BuildVideoCarButton(canvas);
    BuildFreeDelivery(canvas);
    BuildFreeUpgradeWindow(canvas);
}
