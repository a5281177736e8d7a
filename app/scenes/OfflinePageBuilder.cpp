/*
 * Builds the offline-earnings page in code: a shaded object over the whole canvas that carries the
 * OfflineEarningManager component, and on it a centred panel with the widgets. Each section
 * builder makes its part of the panel and stores the widgets the manager works with in the
 * manager's public fields, while the buttons call back into its methods. The page object is
 * switched off before that component is added and is still off when the build ends. As the last
 * step the manager is handed to the HUD manager, which must therefore exist by then to receive it.
 */
#include "app/scenes/OfflinePageBuilder.h"

#include <functional>

#include "app/scenes/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/FitInParent.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "session/OfflineEarningManager.h"
#include "ui/GameHudManager.h"

namespace {

using engine::GameObject;
using engine::TextAnchor;

constexpr engine::Color kShade{0, 0, 0, 0.65f};
constexpr engine::Color kGold{1, 0.81f, 0, 1};
constexpr engine::Color kTrack{0.2f, 0.25f, 0.35f, 1};
constexpr engine::Color kBarFill{0.4f, 0.85f, 0.35f, 1};
constexpr engine::Color kVideo{0.3f, 0.75f, 0.3f, 1};
constexpr engine::Color kOffer{0.55f, 0.35f, 0.9f, 1};
constexpr engine::Color kBadge{0.85f, 0.2f, 0.25f, 1};
constexpr engine::Color kNoVideo{0.1f, 0.1f, 0.1f, 0.6f};

// The margin below is worked out from this size: (1080 - 960) / 2 = 60 at either side and (1920 -
// 1400) / 2 = 260 above and below. A larger panel leaves less clearance by itself.
constexpr engine::Vector2 kPanelSize{960, 1400};
// The clearance the panel has on the reference phone canvas: below the top bar and above the
// bottom buttons. A shorter canvas (a tablet's, matched on width) shrinks the panel to keep it.
constexpr engine::Vector2 kPanelMargin{(1080 - kPanelSize.x) / 2, (1920 - kPanelSize.y) / 2};

// Until membership, the page tells the two-hour limit.
constexpr const char* kPlainDescription =
    "Your offline earning limit will be <color=#FFCF00>full after 2 hours</color>,\n"
    "claim it every 2 hours to avoid losing your money";

// Ties a button to one of the page's member functions. The listener keeps an engine::Ref instead
// of the raw pointer and tests it at each click, so a click with an empty reference does nothing.
void OnClick(engine::Button* button, OfflineEarningManager* page, void (OfflineEarningManager::*action)()) {
    engine::Ref<OfflineEarningManager> ref(page);
    button->onClick.AddListener([ref, action] {
        if (ref) (ref.get()->*action)();
    });
}

void BuildPrize(GameObject* panel, OfflineEarningManager* page) {
    uikit::Label(panel, "Title", uikit::kTop, {0, -40}, {900, 100}, "OFFLINE EARNINGS", 64);
    uikit::Box(panel, "CoinIcon", uikit::kTop, {-300, -190}, {120, 120}, engine::Color::White(), "coin");
    // The amount starts at size 96 and may shrink down to 48, so that a long sum stays on one line
    // in its 560 of width beside the coin.
    page->offlineEarning =
        uikit::ShrinkToOneLine(uikit::Label(panel, "Prize", uikit::kTop, {60, -180}, {560, 140}, "+0", 96,
                                            TextAnchor::MiddleLeft, kGold),
                               48);
    engine::Image* badge = uikit::Box(panel, "BonusBadge", uikit::kTopRight, {-30, -150}, {190, 80}, kBadge);
    // The badge is decoration, so it must not catch pointer hits meant for what lies under it.
    badge->raycastTarget = false;
    page->IncrementPercentage =
        uikit::Label(&badge->gameObject(), "IncrementPercentage", uikit::kCenter, {0, 0}, {190, 80}, "", 40);
    page->description = uikit::Label(panel, "Description", uikit::kTop, {0, -330}, {900, 180},
                                     kPlainDescription, 30, TextAnchor::MiddleCenter);
}

void BuildAbsenceBar(GameObject* panel, OfflineEarningManager* page) {
    engine::Image* track = uikit::Box(panel, "AbsenceBar", uikit::kTop, {0, -540}, {820, 50}, kTrack);
    auto* bar = track->gameObject().AddComponent<engine::Slider>();
    engine::Image* fill =
        uikit::Box(&track->gameObject(), "Fill", uikit::kCenter, {0, 0}, {820, 50}, kBarFill);
    // The fill covers the whole track, and being a Filled image it shows progress by how much of
    // it is drawn from side to side. The slider needs this rectangle before it can show a value.
    fill->rectTransform().StretchToParent();
    fill->type = engine::ImageType::Filled;
    fill->fillMethod = engine::FillMethod::Horizontal;
    fill->raycastTarget = false;
    bar->SetFillRect(&fill->rectTransform());
    // It shows the absence; the player does not drag it.
    bar->SetTransition(engine::Transition::None);
    bar->SetInteractable(false);
    track->raycastTarget = false;
    page->slider = bar;
    // The two labels mark places on the bar. The first is centred under its middle; the second is
    // right-aligned in a box that ends at 290 + 120 = 410, which is the bar's right end (820 / 2).
    page->sliderTime1 = uikit::Label(panel, "SliderTime1", uikit::kTop, {0, -600}, {240, 50}, "1:00 H", 32);
    page->sliderTime2 = uikit::Label(panel, "SliderTime2", uikit::kTop, {290, -600}, {240, 50}, "2:00 H", 32,
                                     TextAnchor::MiddleRight);
}

void BuildVideoButton(GameObject* panel, OfflineEarningManager* page) {
    GameObject* box =
        &uikit::Box(panel, "AdsButton", uikit::kTop, {0, -700}, {640, 170}, kVideo)->gameObject();
    auto* video = box->AddComponent<engine::Button>();
    uikit::Label(box, "VideoIcon", uikit::kCenter, {-240, 0}, {110, 110}, "\u25B6", 80);
    page->adsButtenText = uikit::ShrinkToOneLine(
        uikit::Label(box, "AdsButtenText", uikit::kCenter, {20, 20}, {400, 90}, "0", 64), 32);
    uikit::Label(box, "Claim", uikit::kCenter, {20, -50}, {400, 50}, "CLAIM", 34);
    // The ratio hangs over the button's top right corner, partly off the green, so it gets an
    // outline to stay readable on both backgrounds.
    page->ratioText = uikit::Label(box, "RatioText", uikit::kTopRight, {10, 30}, {130, 80}, "x2", 52,
                                   TextAnchor::MiddleCenter, kGold);
    page->ratioText->outline = true;
    // This cover is made after the icon and the labels so that it lies over them. The manager gets
    // the whole object as adsCheck, and switching it shows or hides the dimming and the loading
    // line together.
    engine::Image* noVideo = uikit::Box(box, "AdsCheck", uikit::kCenter, {0, 0}, {640, 170}, kNoVideo);
    noVideo->rectTransform().StretchToParent();
    // The loading line stands over the claim word, on a dark strip that clears the play icon.
    engine::Image* strip = uikit::Box(&noVideo->gameObject(), "LoadingStrip", uikit::kBottom, {50, 0},
                                      {460, 70}, kNoVideo.WithAlpha(1));
    // The strip is 460 wide and centred at 50, so it runs from -180 to 280, while the play icon
    // ends at -240 + 55 = -185. Its colour is made opaque so that the claim word does not show
    // through.
    strip->raycastTarget = false;
    uikit::Label(&strip->gameObject(), "Loading", uikit::kCenter, {0, 0}, {460, 40}, "video loading...", 28);
    page->adsButton = video;
    page->adsCheck = &noVideo->gameObject();
    OnClick(video, page, &OfflineEarningManager::AdsButton);
}

void BuildOffers(GameObject* panel, OfflineEarningManager* page) {
    page->OfferDescription =
        uikit::Label(panel, "OfferDescription", uikit::kTop, {0, -910}, {880, 60},
                     "+ Extra 20% Offline Earnings", 38, TextAnchor::MiddleCenter, kGold);
    engine::Button* member = uikit::ButtonBox(panel, "MembershipButton", uikit::kTop, {0, -1000}, {560, 110},
                                              "MEMBERSHIP", kOffer);
    engine::Button* diamonds = uikit::ButtonBox(panel, "DiamondShopButton", uikit::kTop, {0, -1000},
                                                {560, 110}, "DIAMOND SHOP", kOffer);
    // Both buttons have the same place and size, so one of them has to be inactive at any time.
    // The page starts with membership showing, and the manager holds both objects to swap them.
    diamonds->gameObject().SetActive(false);
    page->membershipBUtton = &member->gameObject();
    page->diamondShopButton = &diamonds->gameObject();
    OnClick(member, page, &OfflineEarningManager::OpenMemberShipButton);
    OnClick(diamonds, page, &OfflineEarningManager::OpenDiamondShopButton);
}

void BuildClose(GameObject* panel, OfflineEarningManager* page) {
    engine::Button* close = uikit::ButtonBox(panel, "CloseButton", uikit::kBottom, {0, 50}, {400, 100},
                                             "No, thanks", {0.45f, 0.5f, 0.6f, 1}, 40);
    OnClick(close, page, &OfflineEarningManager::CloseButton);
}

}  // namespace

void BuildOfflineEarningPage(GameObject& canvasRoot) {
    engine::RectTransform* root = uikit::Fill(&canvasRoot, "OfflineEarningPage");
    GameObject* pageObject = &root->gameObject();
    // Hidden before the page component exists, so it wakes with its references set.
    pageObject->SetActive(false);
    pageObject->AddComponent<engine::Image>()->color = kShade;
    auto* page = pageObject->AddComponent<OfflineEarningManager>();

    GameObject* panel =
        &uikit::Box(pageObject, "Panel", uikit::kCenter, {0, -20}, kPanelSize, uikit::kPanel)->gameObject();
    panel->AddComponent<engine::FitInParent>()->margin = kPanelMargin;
    BuildPrize(panel, page);
    BuildAbsenceBar(panel, page);
    BuildVideoButton(panel, page);
    BuildOffers(panel, page);
    BuildClose(panel, page);

    // Without a HUD manager the page is still built, but nothing here passes its reference on. The
    // one-time offer's builder finds this page through the same HUD field, so this has to run
    // before it.
    if (auto* hud = GameObject::FindObjectOfType<GameHudManager>(true)) hud->offlineEarningManager = page;
}
