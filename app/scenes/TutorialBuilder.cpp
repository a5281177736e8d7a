#include "app/scenes/TutorialBuilder.h"

#include "app/scenes/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/TourElementHandler.h"
#include "ui/TutorialElementPosition.h"
#include "ui/TutorialManager.h"
#include "ui/TutorialRepository.h"

namespace {

constexpr engine::Color kShade{0, 0, 0, 0.25f};
constexpr engine::Color kPointer{1, 0.85f, 0.1f, 1};
constexpr engine::Color kClear{0, 0, 0, 0};
constexpr engine::Color kSpeaker{1, 0.85f, 0.3f, 1};
constexpr engine::Color kBottomPanel{0.08f, 0.11f, 0.2f, 0.95f};

engine::GameObject* Hidden(engine::GameObject& object) {
    object.SetActive(false);
    return &object;
}

void BuildSpeechPanel(engine::GameObject* layer, TourElementHandler& tour) {
    engine::Button* panel =
        uikit::ButtonBox(layer, "DriverPack", uikit::kBottom, {0, 300}, {1000, 380}, "", uikit::kPanel);
    engine::GameObject* pack = &panel->gameObject();
    tour.speakerText = uikit::Label(pack, "Speaker", uikit::kTopLeft, {40, -20}, {600, 60}, "", 40,
                                    engine::TextAnchor::MiddleLeft, kSpeaker);
    tour.infoText = uikit::Label(pack, "InfoText", uikit::kCenter, {0, -10}, {920, 220}, "", 44);
    uikit::Label(pack, "TapToContinue", uikit::kBottomRight, {-30, 20}, {400, 50}, "Tap to continue", 30,
                 engine::TextAnchor::MiddleRight);
    panel->onClick.AddListener([&tour] { tour.CloseEvent(); });
    tour.driverPack = Hidden(*pack);
}

void BuildPointer(engine::GameObject* layer, TourElementHandler& tour) {
    engine::Image* hand =
        uikit::Box(layer, "Pointer", uikit::kCenter, {0, 0}, {110, 110}, kPointer, "pointer");
    hand->raycastTarget = false;
    uikit::Label(&hand->gameObject(), "Arrow", uikit::kCenter, {0, 0}, {110, 110}, "\u2193", 80,
                 engine::TextAnchor::MiddleCenter, {0.1f, 0.1f, 0.1f, 1});
    tour.handObject = &hand->rectTransform();
    Hidden(hand->gameObject());

    engine::Image* catcher = uikit::Box(layer, "ButtonHandler", uikit::kCenter, {0, 0}, {200, 200}, kClear);
    tour.buttonHandler = catcher->gameObject().AddComponent<engine::Button>();
    Hidden(catcher->gameObject());
}

void BuildHint(engine::GameObject* layer, TourElementHandler& tour) {
    engine::Image* strip = uikit::Box(layer, "StepHint", uikit::kTop, {0, -260}, {1000, 150}, uikit::kPanel);
    strip->raycastTarget = false;
    tour.stepHintText =
        uikit::Label(&strip->gameObject(), "HintText", uikit::kCenter, {0, 0}, {960, 140}, "", 40);
    tour.stepHint = Hidden(strip->gameObject());
}

TutorialManager* BuildManagers(engine::GameObject* layer) {
    engine::GameObject* managers = engine::GameObject::Create("TutorialManagers");
    managers->AddComponent<TutorialRepository>();
    auto* tutorial = managers->AddComponent<TutorialManager>();
    auto* elements = managers->AddComponent<TutorialElementPosition>();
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

}  // namespace

void BuildTutorial(engine::GameObject& canvasRoot) {
    engine::GameObject* layer = &uikit::Fill(&canvasRoot, "Tutorial")->gameObject();
    auto* tour = layer->AddComponent<TourElementHandler>();
    engine::Image* blocker = uikit::Box(layer, "Blocker", uikit::kCenter, {0, 0}, {1080, 1920}, kShade);
    blocker->rectTransform().StretchToParent();
    tour->blocker = Hidden(blocker->gameObject());
    TutorialManager* tutorial = BuildManagers(layer);
    BuildPointer(layer, *tour);
    BuildHint(layer, *tour);
    BuildSpeechPanel(layer, *tour);
    // The skip control stays above the panel and the pointer.
    tutorial->skipButton->SetAsLastSibling();
}
