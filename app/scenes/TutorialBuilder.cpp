#include "app/scenes/TutorialBuilder.h"

#include <algorithm>
#include <cmath>

#include "app/scenes/UiKit.h"
#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "session/GameManager.h"
#include "ui/BlockerManager.h"
#include "ui/CongratulatonManeger.h"
#include "ui/DriverPackController.h"
#include "ui/HudEvenetHandler.h"
#include "ui/TouchController.h"
#include "ui/TourElementHandler.h"
#include "ui/TutorialElementPosition.h"
#include "ui/TutorialManager.h"
#include "ui/TutorialRepository.h"
#include "ui/VideoCarButtonController.h"

namespace {

constexpr engine::Color kShade{0, 0, 0, 0.25f};
constexpr engine::Color kDark{0, 0, 0, 0.6f};
constexpr engine::Color kTapRing{1, 1, 1, 0.55f};
// The spotlight's clear hole before the panel's scale, which is twice a control's factor; a
// control's factor opens the hole a margin wider than the control.
constexpr float kSpotlightHole = 80;
constexpr float kSpotlightMargin = 80;
constexpr engine::Color kClear{0, 0, 0, 0};
constexpr engine::Color kSpeaker{1, 0.85f, 0.3f, 1};
constexpr engine::Color kBottomPanel{0.08f, 0.11f, 0.2f, 0.95f};

// The HUD controls the tutorial points at, by element index and path under the canvas; the
// elements of features not built yet stay empty and their steps pass. Element 11, the first
// race-earning item's buy button, is filled when the tour reaches it.
struct ControlEntry {
    int index;
    const char* path;
};
constexpr ControlEntry kControls[] = {
    {0, "CurrentCarButton"},
    {1, "SpeedBoosterButton"},
    {2, "HalfPages/SpeedXTwoWindow/Box/3 diamonds"},
    {3, "HalfPages/SpeedXTwoWindow/Box/Close"},
    {4, "UfoFreeClaim"},
    {5, "HudButtons/RankButton"},
    {6, "TopBar/TopStatistic/ExchangeButton"},
    {7, "HalfPages/CurrencyExchangeWindow/Box/ExchangeButton"},
    {8, "HalfPages/CurrencyExchangeWindow/Box/Close"},
    {9, "ShopButton"},
    {10, "FullPages/ShopWindow/Box/Tabs/Upgrades"},
    {12, "FullPages/ShopWindow/Box/Close"},
    {13, "HudButtons/LuckySpinButton"},
    {14, "HudButtons/BoostButton"},
    {15, "HudButtons/QuestButton"},
    {17, "FullPages/ShopWindow/Box/Tabs/Boosters"},
    {18, "HudButtons/DailyButton"},
    {19, "HudOfferButtons/ExhibitionButton"},
};
constexpr size_t kEarningItemElement = 11;
constexpr engine::Vector2 kEarningItemButton{280, 120};

engine::Vector3 SpotlightScale(engine::Vector2 size) {
    return {(size.x + kSpotlightMargin) / (2 * kSpotlightHole),
            (size.y + kSpotlightMargin) / (2 * kSpotlightHole), 1};
}

void FillControlTable(engine::GameObject& canvasRoot, TutorialElementPosition& elements) {
    for (const ControlEntry& entry : kControls) {
        engine::GameObject* control = canvasRoot.FindChild(entry.path);
        if (!control) continue;
        STRUCT_tourElementPos& element = elements.elementPosition[static_cast<size_t>(entry.index)];
        element.pos = control->GetComponent<engine::RectTransform>();
        element.scale = SpotlightScale(element.pos->size());
    }
}

// The window hub's page tests and the back key look at the layer the tutorial draws on; the
// pointing hand alone does not count as a page.
void ConnectLayer(engine::GameObject& layer, const TourElementHandler& tour) {
    if (auto* hub = engine::GameObject::FindObjectOfType<HudEvenetHandler>(true))
        hub->tutorialParent = &layer;
    if (auto* touch = engine::GameObject::FindObjectOfType<TouchController>(true)) {
        touch->tutorialCanvas = &layer;
        touch->handObject = &tour.handObject->gameObject();
    }
    // The start-up blocker stays while the guide speaks.
    if (auto* blocker = engine::GameObject::FindObjectOfType<BlockerManager>(true))
        blocker->driverPack = tour.driverPack;
}

engine::GameObject* Hidden(engine::GameObject& object) {
    object.SetActive(false);
    return &object;
}

constexpr float kSlideSeconds = 0.3f;
constexpr float kSlideDistance = 1200;
constexpr float kTalkSeconds = 0.6f;
constexpr float kFigureAnimationSeconds = 1.2f;

float EaseOut(float t) {
    return 1 - (1 - t) * (1 - t);
}

// A panel state that slides the panel's box along x between two offsets.
engine::Animator::Sampler SlideSampler(engine::RectTransform* box, float from, float to) {
    engine::Ref<engine::RectTransform> ref(box);
    return [ref, from, to](float t) {
        if (ref) ref->SetAnchoredPosition({from + (to - from) * EaseOut(std::min(t, 1.f)), 0});
    };
}

// The figure that talks nods: its picture grows and shrinks a little, once a talk cycle. The
// panel stands in its place meanwhile, wherever the last panel's exit left it.
engine::Animator::Sampler TalkSampler(TourElementHandler& tour, engine::RectTransform* box) {
    engine::Ref<TourElementHandler> ref(&tour);
    engine::Ref<engine::RectTransform> panel(box);
    return [ref, panel](float t) {
        if (panel) panel->SetAnchoredPosition({0, 0});
        if (!ref) return;
        const float nod = 1 + 0.06f * std::sin(t * 2 * 3.14159265f);
        for (const engine::Ref<engine::GameObject>& figure : ref->justinFigures)
            if (figure) figure->transform().SetLocalScale({1, nod, 1});
    };
}

engine::Image* PanelBox(engine::GameObject* parent, const char* name) {
    engine::Image* box = uikit::Box(parent, name, uikit::kCenter, {0, 0}, {1000, 380}, uikit::kPanel);
    box->raycastTarget = false;
    return box;
}

void TapToContinue(engine::GameObject* box) {
    uikit::Label(box, "TapToContinue", uikit::kBottomRight, {-30, 20}, {400, 50}, "Tap to continue", 30,
                 engine::TextAnchor::MiddleRight)
        ->raycastTarget = false;
}

// The plain panel: the text alone, sliding in from the right and out to the left.
void BuildPlainPanel(engine::GameObject* pack, TourElementHandler& tour, DriverPackController& controller) {
    engine::Image* box = PanelBox(pack, "Plain");
    tour.infoText =
        uikit::Label(&box->gameObject(), "InfoText", uikit::kCenter, {0, -10}, {920, 220}, "", 44);
    TapToContinue(&box->gameObject());
    auto* animator = box->gameObject().AddComponent<engine::Animator>();
    animator->AddState("Slide", kSlideSeconds, false, 0,
                       SlideSampler(&box->rectTransform(), kSlideDistance, 0));
    animator->AddState("SlideLeft", kSlideSeconds, false, 0,
                       SlideSampler(&box->rectTransform(), 0, -kSlideDistance));
    engine::Ref<DriverPackController> close(&controller);
    animator->AddEvent("SlideLeft", 1, [close] {
        if (close) close->CloseEvent();
    });
    tour.animator = animator;
    box->gameObject().SetActive(false);
}

// The guide figures, standing on the panel's upper left: the one who speaks shows.
void BuildFigures(engine::GameObject* box, TourElementHandler& tour) {
    constexpr const char* kFigures[][2] = {
        {"Guide", "guide_figure"}, {"Mechanic", "mechanic_figure"}, {"Racer", "racer_figure"}};
    for (size_t i = 0; i < tour.justinFigures.size(); ++i) {
        engine::Image* figure = uikit::Box(box, kFigures[i][0], uikit::kTopLeft, {160, -10}, {230, 230},
                                           engine::Color::White(), kFigures[i][1]);
        figure->raycastTarget = false;
        figure->rectTransform().SetPivot({0.5f, 0});
        engine::GameObject* rig = engine::GameObject::Create("Skeleton", &figure->gameObject());
        auto* skeleton = rig->AddComponent<engine::SkeletonAnimation>();
        skeleton->size = {0, 0};
        skeleton->skeletonData.AddAnimation("animation", kFigureAnimationSeconds);
        tour.justinFigures[i] = &figure->gameObject();
        figure->gameObject().SetActive(false);
    }
}

// The figure's panel: the speaker's name and words, sliding in from the left; the figures talk
// while "JustinTalk" plays. Its trigger, set by a tap on the first step, makes the guide say a
// last word before the panel goes.
void BuildFigurePanel(engine::GameObject* pack, TourElementHandler& tour, DriverPackController& controller) {
    engine::Image* box = PanelBox(pack, "JustinBox");
    engine::GameObject* panel = &box->gameObject();
    BuildFigures(panel, tour);
    tour.speakerText = uikit::Label(panel, "Speaker", uikit::kTopLeft, {300, -20}, {600, 60}, "", 40,
                                    engine::TextAnchor::MiddleLeft, kSpeaker);
    tour.justinText = uikit::Label(panel, "JustinText", uikit::kCenter, {0, -10}, {920, 220}, "", 44);
    TapToContinue(panel);
    auto* animator = panel->AddComponent<engine::Animator>();
    engine::RectTransform* rect = &box->rectTransform();
    animator->AddState("JustinSlide", kSlideSeconds, false, 0, SlideSampler(rect, -kSlideDistance, 0));
    animator->AddState("JustinTalk", kTalkSeconds, true, 0, TalkSampler(tour, rect));
    animator->AddState("JustinTalkOnce", kTalkSeconds, false, 0, TalkSampler(tour, rect));
    animator->AddState("JustinOut", kSlideSeconds, false, 0, SlideSampler(rect, 0, kSlideDistance));
    animator->AddParameter("JustinTalk", engine::AnimatorParameterType::Trigger);
    using Condition = engine::AnimatorCondition;
    animator->AddTransition({"JustinSlide", "JustinTalkOnce", {{"JustinTalk", Condition::Mode::If}}});
    animator->AddTransition({"JustinTalkOnce", "JustinOut", {}, true, 1});
    engine::Ref<DriverPackController> close(&controller);
    animator->AddEvent("JustinOut", 1, [close] {
        if (close) close->CloseEvent();
    });
    tour.justinAnimator = animator;
    controller.justinBox = panel;
    panel->SetActive(false);
}

// The tap area of the speech panel over its two panels.
void BuildSpeechPanel(engine::GameObject* layer, TourElementHandler& tour) {
    engine::Button* tap =
        uikit::ButtonBox(layer, "DriverPack", uikit::kBottom, {0, 300}, {1000, 380}, "", kClear);
    engine::GameObject* pack = &tap->gameObject();
    auto* controller = pack->AddComponent<DriverPackController>();
    controller->driverPack = pack;
    BuildPlainPanel(pack, tour, *controller);
    BuildFigurePanel(pack, tour, *controller);
    tap->onClick.AddListener([&tour] { tour.ClickEventerWindow(); });
    tour.driverPack = Hidden(*pack);
}

// A dark sheet the size of the layer with a clear round hole at its centre: four strips round a
// square, and the square's corners outside the circle.
void BuildSpotlight(engine::GameObject* layer, TourElementHandler& tour) {
    engine::RectTransform* panel = uikit::Fill(layer, "DarkPanel");
    const float half = kSpotlightHole / 2;
    struct Strip {
        const char* name;
        engine::Vector2 anchorMin, anchorMax, offsetMin, offsetMax;
    };
    const Strip strips[] = {
        {"Top", {0, 0.5f}, {1, 1}, {0, half}, {0, 0}},
        {"Bottom", {0, 0}, {1, 0.5f}, {0, 0}, {0, -half}},
        {"Left", {0, 0.5f}, {0.5f, 0.5f}, {0, -half}, {-half, half}},
        {"Right", {0.5f, 0.5f}, {1, 0.5f}, {half, -half}, {0, half}},
    };
    for (const Strip& strip : strips) {
        engine::Image* dark =
            uikit::Box(&panel->gameObject(), strip.name, uikit::kCenter, {0, 0}, {0, 0}, kDark);
        dark->raycastTarget = false;
        engine::RectTransform& rect = dark->rectTransform();
        rect.SetAnchors(strip.anchorMin, strip.anchorMax);
        rect.SetOffsetMin(strip.offsetMin);
        rect.SetOffsetMax(strip.offsetMax);
    }
    // The hole's corners: the hole is round (or, for a control wider than tall, rounded).
    engine::Image* corners = uikit::Box(&panel->gameObject(), "Round", uikit::kCenter, {0, 0},
                                        {kSpotlightHole, kSpotlightHole}, kDark);
    corners->raycastTarget = false;
    corners->roundHole = true;
    panel->transform().SetLocalScale({TourElementHandler::kDarkRestScale, TourElementHandler::kDarkRestScale,
                                      TourElementHandler::kDarkRestScale});
    tour.darkPanel = panel;
    Hidden(panel->gameObject());
}

constexpr float kHandSize = 150;
constexpr engine::Vector2 kFingertip{0.6f, 0.07f};
// The left-pointing hand's fingertip: at its left edge, a little above its middle.
constexpr engine::Vector2 kLeftFingertip{0.04f, 0.6f};

// The hand's place, an empty point; its picture hangs above it with the fingertip on the point,
// and the tap mark lies under the fingertip.
void BuildPointer(engine::GameObject* layer, TourElementHandler& tour) {
    engine::RectTransform* place = uikit::Rect(layer, "Pointer", uikit::kCenter, {0, 0}, {0, 0});
    engine::Image* picture = uikit::Box(&place->gameObject(), "Hand", uikit::kCenter, {0, 0},
                                        {kHandSize, kHandSize}, engine::Color::White(), "pointer");
    picture->raycastTarget = false;
    // The picture's fingertip, right of its middle and a little above its lower edge, is its pivot.
    picture->rectTransform().SetPivot(kFingertip);
    engine::Image* tap = uikit::Box(&picture->gameObject(), "Tap", uikit::kBottom,
                                    {(kFingertip.x - 0.5f) * kHandSize, kFingertip.y * kHandSize}, {90, 90},
                                    kTapRing, "tapRing");
    tap->raycastTarget = false;
    tap->rectTransform().SetPivot({0.5f, 0.5f});
    tour.handObject = place;
    tour.handPicture = &picture->rectTransform();
    tour.handDown = {"pointer", kFingertip};
    tour.handFromRight = {"pointer_left", kLeftFingertip};
    tour.pointerTap = Hidden(tap->gameObject());
    Hidden(place->gameObject());

    // The idle hints' quick-buy hand: a picture that presses (scaled from 0.35 to 0.25 and back)
    // and a tap mark that grows under it.
    engine::RectTransform* idle = uikit::Rect(layer, "IdleHand", uikit::kCenter, {0, 0}, {0, 0});
    engine::Image* self = uikit::Box(&idle->gameObject(), "HandSelf", uikit::kCenter, {0, 0}, {430, 430},
                                     engine::Color::White(), "pointer");
    self->raycastTarget = false;
    self->rectTransform().SetPivot({0.5f, 0});
    engine::RectTransform* tapSelf =
        uikit::Rect(&idle->gameObject(), "TapSelf", uikit::kCenter, {0, 0}, {0, 0});
    engine::Image* ring = uikit::Box(&tapSelf->gameObject(), "TapRing", uikit::kCenter, {0, 0}, {260, 260},
                                     kTapRing, "tapRing");
    ring->raycastTarget = false;
    tour.handObjectTween = idle;
    tour.handObjectSelfTween = &self->rectTransform();
    tour.pointerTapSelfTween = tapSelf;
    tour.pointerTapTween = Hidden(ring->gameObject());
    Hidden(idle->gameObject());

    engine::Image* catcher = uikit::Box(layer, "ButtonHandler", uikit::kCenter, {0, 0}, {200, 200}, kClear);
    tour.buttonHandler = catcher->gameObject().AddComponent<engine::Button>();
    Hidden(catcher->gameObject());
}

void BuildHint(engine::GameObject* layer, TourElementHandler& tour) {
    engine::Image* strip = uikit::Box(layer, "StepHint", uikit::kTop, {0, -260}, {1000, 150}, uikit::kPanel);
    strip->raycastTarget = false;
    tour.stepHintText =
        uikit::Label(&strip->gameObject(), "HintText", uikit::kCenter, {0, 0}, {960, 140}, "", 40);
    // The strip narrows beside the skip control on some pages: the text follows it, smaller if it must.
    engine::RectTransform& text = tour.stepHintText->rectTransform();
    text.SetAnchors({0, 0}, {1, 1});
    text.SetSizeDelta({-40, -10});
    tour.stepHintText->resizeTextForBestFit = true;
    tour.stepHintText->resizeTextMinSize = 28;
    tour.stepHintText->resizeTextMaxSize = 40;
    tour.stepHint = Hidden(strip->gameObject());
}

TutorialManager* BuildManagers(engine::GameObject& canvasRoot, engine::GameObject* layer) {
    engine::GameObject* managers = engine::GameObject::Create("TutorialManagers");
    managers->AddComponent<TutorialRepository>();
    auto* tutorial = managers->AddComponent<TutorialManager>();
    auto* elements = managers->AddComponent<TutorialElementPosition>();
    FillControlTable(canvasRoot, *elements);
    // The spotlight of the earning item's buy button, whose object the others shop makes later.
    elements->elementPosition[kEarningItemElement].scale = SpotlightScale(kEarningItemButton);
    elements->tutorialAchievementIds = {"tutorial_first_race", "tutorial_lucky_spin", "tutorial_exchange"};

    engine::Image* bottom =
        uikit::Box(layer, "BottomPanel", uikit::kBottom, {0, 0}, {1080, 260}, kBottomPanel);
    tutorial->bottomPanel = Hidden(bottom->gameObject());
    engine::Button* skip = uikit::ButtonBox(layer, "SkipButton", uikit::kTopRight, {-30, -430}, {200, 90},
                                            "Skip", uikit::kButton, 40);
    skip->onClick.AddListener([] {
        if (TutorialManager::ins) TutorialManager::ins->SkipTutorialStep();
    });
    tutorial->skipButton = Hidden(skip->gameObject());
    return tutorial;
}

// The elements that a step or a level shows: speed x2, rank, gold exchange, shop, lucky spin, time
// warp, quests, daily reward and showroom.
constexpr int kRevealedElements[] = {1, 5, 6, 9, 13, 14, 15, 18, 19};
constexpr int kDailyElement = 18;

}  // namespace

void HideUntilRevealed() {
    TutorialElementPosition* elements = engine::GameObject::FindObjectOfType<TutorialElementPosition>(true);
    if (!elements) return;
    if (auto* hub = engine::GameObject::FindObjectOfType<HudEvenetHandler>(true))
        if (engine::RectTransform* daily = elements->ElementRect(kDailyElement))
            hub->dailyRewardsIcon = &daily->gameObject();
    if (auto* video = engine::GameObject::FindObjectOfType<VideoCarButtonController>(true))
        elements->VideoButton = &video->gameObject();
    // The event race shows its HUD as built, and its video button at once.
    if (!GameManager::IsMainRace()) return;
    for (int index : kRevealedElements)
        if (engine::RectTransform* control = elements->ElementRect(index))
            control->gameObject().SetActive(false);
    if (elements->VideoButton) elements->VideoButton->SetActive(false);
}

void BuildTutorial(engine::GameObject& canvasRoot) {
    engine::GameObject* layer = &uikit::Fill(&canvasRoot, "Tutorial")->gameObject();
    auto* tour = layer->AddComponent<TourElementHandler>();
    for (const char* pages : {"HalfPages", "FullPages"})
        if (engine::GameObject* found = canvasRoot.FindChild(pages)) tour->pageLayers.emplace_back(found);
    engine::Image* blocker = uikit::Box(layer, "Blocker", uikit::kCenter, {0, 0}, {1080, 1920}, kShade);
    blocker->rectTransform().StretchToParent();
    tour->blocker = Hidden(blocker->gameObject());
    TutorialManager* tutorial = BuildManagers(canvasRoot, layer);
    BuildSpotlight(layer, *tour);
    BuildPointer(layer, *tour);
    BuildHint(layer, *tour);
    BuildSpeechPanel(layer, *tour);
    ConnectLayer(*layer, *tour);
    // The idle hints' hand is no page of the tutorial: it stands over the HUD beside the layer.
    tour->handObjectTween->gameObject().SetParent(&canvasRoot, false);
    // The skip control stays above the panel and the pointer.
    tutorial->skipButton->SetAsLastSibling();
    // A reward page stays above the tutorial: the step after the speed tour waits, its blocker
    // up, until the player has claimed the tour's reward.
    if (auto* rewards = engine::GameObject::FindObjectOfType<CongratulatonManeger>(true))
        if (rewards->congratulatonPage) rewards->congratulatonPage->SetAsLastSibling();
}
