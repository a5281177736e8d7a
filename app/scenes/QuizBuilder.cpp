#include "app/scenes/QuizBuilder.h"

#include <array>
#include <string>
#include <vector>

#include "app/scenes/SceneKit.h"
#include "app/scenes/UiKit.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "minigames/quiz/AdManager.h"
#include "minigames/quiz/LocalizationManager.h"
#include "minigames/quiz/QuestManager.h"
#include "minigames/quiz/RewardManager.h"
#include "minigames/quiz/UIManager.h"
#include "minigames/quiz/VuraDezMiniGameManager.h"
#include "ui/GameHudController.h"
#include "ui/HudEvenetHandler.h"
#include "ui/TutorialElementPosition.h"

namespace {
constexpr int kStories = 4;
}  // namespace

void BuildQuiz(engine::GameObject& managers) {
    // A root object: keeping it across loads moves its whole tree.
    auto* rules = engine::GameObject::Create("QuestManager")->AddComponent<QuestManager>();
    rules->castAsset = "Quiz/Characters";
    for (int s = 0; s < kStories; ++s) rules->storyAssets.push_back("Quiz/Story_" + std::to_string(s));
    rules->correctAnswerSound = "quiz_correct";
    rules->wrongAnswerSound = "quiz_wrong";
    rules->buttonClickSound = "quiz_click";
    rules->levelUnlockSound = "quiz_unlock";
    scenekit::Own<LocalizationManager>(managers, "LocalizationManager");
}

namespace {

using engine::Color;
using engine::GameObject;

constexpr int kQuestionPlaces = 12;
constexpr int kQuizSortOrder = 10;
constexpr int kOptionButtons = 4;
constexpr Color kQuizBack{0.1f, 0.12f, 0.22f, 1};
constexpr Color kBoxBack{1, 1, 1, 0.92f};
constexpr Color kInk{0.1f, 0.1f, 0.15f, 1};
constexpr Color kOption{0.25f, 0.45f, 0.85f, 1};
constexpr Color kGreen{0.3f, 0.8f, 0.4f, 1};

// As in the rescue game: the main game's board and HUD, never the window layers or the message.
const std::vector<const char*> kMainHud = {
    "TopBar",           "HudButtons",       "HudOfferButtons",    "CarProgressBar",
    "CurrentCarButton", "ShopButton",       "SpeedBoosterButton", "AutoMergeButton",
    "VideoCarButton",   "EarningBoostIcon", "SpeedBoostIcon",     "EventIcon"};

engine::CanvasGroup* Screen(GameObject& panel, const std::string& name, Color back) {
    engine::Image* image = uikit::Box(&panel, name, uikit::kCenter, {0, 0}, {1080, 1920}, back);
    image->rectTransform().StretchToParent();
    return image->gameObject().AddComponent<engine::CanvasGroup>();
}

engine::Text* Line(GameObject* parent, const std::string& name, float y, float width, float height, int size,
                   Color color = uikit::kText) {
    return uikit::Label(parent, name, uikit::kCenter, {0, y}, {width, height}, "", size,
                        engine::TextAnchor::MiddleCenter, color);
}

// A speech box with its "Text" child and, on the answer panels, its six emotion icons.
GameObject* SpeechBox(GameObject& panel, const std::string& name, float x, float y, UIManager& ui,
                      const char* iconPrefix) {
    engine::Image* box = uikit::Box(&panel, name, uikit::kCenter, {x, y}, {440, 150}, kBoxBack);
    box->raycastTarget = false;
    Line(&box->gameObject(), "Text", 0, 420, 130, 32, kInk);
    if (iconPrefix) {
        float ix = -150;
        for (const char* emotion : UIManager::kEmotions) {
            const std::string iconName = std::string(iconPrefix) + emotion + "Icon";
            engine::Image* icon = uikit::Box(&box->gameObject(), iconName, uikit::kCenter, {ix, 0}, {56, 56},
                                             Color::White(), "quiz_icon_" + std::string(emotion));
            icon->raycastTarget = false;
            icon->gameObject().SetActive(false);
            ui.emotionIcons[iconName] = &icon->gameObject();
            ix += 60;
        }
    }
    box->gameObject().SetActive(false);
    return &box->gameObject();
}

// The boxes stand where the data puts them (x 0 .. 400, y 360 .. 420), measured from a point
// that keeps them between the panel's texts above and its buttons below.
constexpr engine::Vector2 kScenarioOrigin{-180, -170};

void Boxes(GameObject& panel, std::array<engine::Ref<GameObject>, 3>& boxes, const char* const (&names)[3],
           UIManager& ui, bool icons) {
    GameObject& area =
        uikit::Rect(&panel, "ScenarioArea", uikit::kCenter, kScenarioOrigin, {0, 0})->gameObject();
    const float xs[3] = {0, 400, 200};
    const float ys[3] = {420, 420, 360};
    for (int i = 0; i < 3; ++i)
        boxes[i] = SpeechBox(area, names[i], xs[i], ys[i], ui, icons ? names[i] : nullptr);
}

void BuildMainMenu(GameObject& panel, UIManager& ui, int stories) {
    engine::CanvasGroup* menu = Screen(panel, "MainMenuPanel", kQuizBack);
    ui.mainMenuPanel = menu;
    Line(&menu->gameObject(), "Title", 700, 900, 120, 64)->text = "Poor or Rich";
    for (int s = 0; s < stories; ++s) {
        engine::Button* button = uikit::ButtonBox(&menu->gameObject(), "Story" + std::to_string(s),
                                                  uikit::kCenter, {0, 300 - 200.f * static_cast<float>(s)},
                                                  {700, 150}, "Story " + std::to_string(s + 1), kOption, 48);
        engine::Image* tag = uikit::Box(&button->gameObject(), "NewTag", uikit::kTopRight, {0, 0}, {90, 46},
                                        {0.9f, 0.2f, 0.2f, 1});
        Line(&tag->gameObject(), "Text", 0, 90, 46, 24)->text = "NEW";
        tag->gameObject().SetActive(false);
        ui.threadButtons.emplace_back(button);
    }
}

void BuildLevelList(GameObject& panel, UIManager& ui) {
    engine::CanvasGroup* list = Screen(panel, "LevelSelectPanel", kQuizBack);
    ui.levelSelectPanel = list;
    ui.levelTitle = Line(&list->gameObject(), "Title", 700, 900, 120, 56);
    for (int q = 0; q < kQuestionPlaces; ++q) {
        const float x = -300 + 300.f * static_cast<float>(q % 3);
        const float y = 450 - 220.f * static_cast<float>(q / 3);
        ui.levelButtons.emplace_back(uikit::ButtonBox(&list->gameObject(), "Level" + std::to_string(q + 1),
                                                      uikit::kCenter, {x, y}, {240, 180},
                                                      std::to_string(q + 1), kOption, 44));
    }
}

void BuildQuestionPanel(GameObject& panel, UIManager& ui) {
    engine::CanvasGroup* screen = Screen(panel, "QuestionPanel", kQuizBack);
    ui.questionPanel = screen;
    GameObject& root = screen->gameObject();
    ui.scenarioText = Line(&root, "ScenarioText", 620, 960, 240, 40);
    ui.questionText = Line(&root, "QuestionText", 400, 960, 130, 40, {1, 0.9f, 0.4f, 1});
    Boxes(root, ui.questionScenarios, {"questionScenario", "secondQuestionScenario", "thirdQuestionScenario"},
          ui, false);
    for (int p = 0; p < kOptionButtons; ++p)
        ui.optionButtons.emplace_back(uikit::ButtonBox(&root, "Option" + std::to_string(p), uikit::kCenter,
                                                       {0, -330 - 170.f * static_cast<float>(p)}, {860, 140},
                                                       "", kOption, 40));
}

void BuildCorrectPanel(GameObject& panel, UIManager& ui) {
    engine::CanvasGroup* screen = Screen(panel, "CorrectPanel", {0.1f, 0.25f, 0.15f, 1});
    ui.correctPanel = screen;
    GameObject& root = screen->gameObject();
    Boxes(root, ui.correctScenarios, UIManager::kCorrectBoxes, ui, true);
    ui.feedbackText = Line(&root, "FeedbackText", 560, 900, 200, 38);
    engine::RectTransform* points =
        uikit::Rect(&root, "RewardDescriptionPanel", uikit::kCenter, {0, -300}, {500, 90});
    ui.rewardDescriptionPanel = &points->gameObject();
    ui.rewardAmountText =
        Line(&points->gameObject(), "RewardAmountText", 0, 500, 90, 52, {1, 0.85f, 0.2f, 1});
    engine::Image* gem =
        uikit::Box(&root, "GemReward", uikit::kCenter, {0, -420}, {500, 100}, {0.2f, 0.5f, 0.9f, 1});
    ui.GemReward = &gem->gameObject();
    ui.GemRewardText = Line(&gem->gameObject(), "GemRewardText", 0, 480, 90, 44);
    gem->gameObject().SetActive(false);
    ui.okButton =
        uikit::ButtonBox(&root, "OkButton", uikit::kCenter, {0, -600}, {420, 140}, "OK", kGreen, 52);
    ui.watchVideoAndRetryButton =
        uikit::ButtonBox(&root, "WatchVideoAndRetryButton", uikit::kCenter, {0, -770}, {620, 130},
                         "Watch video and retry", uikit::kButton, 40);
    engine::Image* diamonds =
        uikit::Box(&root, "DiamondCollect", uikit::kCenter, {0, -150}, {160, 160}, Color::White(), "diamond");
    diamonds->raycastTarget = false;
    diamonds->gameObject().SetActive(false);
    ui.diamondCollect = &diamonds->gameObject();
}

void BuildRetryPanel(GameObject& panel, UIManager& ui) {
    engine::CanvasGroup* screen = Screen(panel, "RetryPanel", {0.28f, 0.1f, 0.12f, 1});
    ui.retryPanel = screen;
    GameObject& root = screen->gameObject();
    Boxes(root, ui.retryScenarios, UIManager::kRetryBoxes, ui, true);
    ui.wrongFeedbackText = Line(&root, "WrongFeedbackText", 560, 900, 200, 38);
    engine::RectTransform* lost =
        uikit::Rect(&root, "RewardDescriptionLostPanel", uikit::kCenter, {0, -300}, {500, 90});
    ui.rewardDescriptionLostPanel = &lost->gameObject();
    ui.rewardAmountLostText =
        Line(&lost->gameObject(), "RewardAmountLostText", 0, 500, 90, 52, {1, 0.6f, 0.6f, 1});
    ui.retryTimerText = Line(&root, "RetryTimerText", -420, 900, 90, 44);
    ui.waitButton = uikit::ButtonBox(&root, "WaitButton", uikit::kCenter, {-230, -600}, {400, 140}, "Wait",
                                     uikit::kButton, 44);
    ui.watchAdButton = uikit::ButtonBox(&root, "WatchAdButton", uikit::kCenter, {230, -600}, {400, 140},
                                        "Try Again", kGreen, 40);
    ui.watchAdButtonText = ui.watchAdButton->gameObject().FindChild("Text")->GetComponent<engine::Text>();
    ui.FreeRetryAdButton = uikit::ButtonBox(&root, "FreeRetryAdButton", uikit::kCenter, {0, -600}, {460, 140},
                                            "Retry for free", kGreen, 44);
}

void BuildSplashPage(GameObject& panel, VuraDezMiniGameManager& entry) {
    engine::Image* page =
        uikit::Box(&panel, "SplashIdleGame", uikit::kCenter, {0, 0}, {1080, 1920}, {0.98f, 0.75f, 0.2f, 1});
    page->rectTransform().StretchToParent();
    Line(&page->gameObject(), "Title", 200, 900, 160, 80, kInk)->text = "Poor or Rich";
    engine::Image* figure = uikit::Box(&page->gameObject(), "Figure", uikit::kCenter, {0, -150}, {320, 320},
                                       Color::White(), "unlock_quiz");
    figure->raycastTarget = false;
    entry.miniGameSplash = figure->gameObject().AddComponent<engine::SkeletonAnimation>();
    engine::Image* back = uikit::Box(&page->gameObject(), "Slider", uikit::kCenter, {0, -600}, {800, 46},
                                     {0.2f, 0.25f, 0.35f, 1});
    back->raycastTarget = false;
    auto* slider = back->gameObject().AddComponent<engine::Slider>();
    slider->SetInteractable(false);
    engine::Image* fill = uikit::Box(&back->gameObject(), "Fill", uikit::kCenter, {0, 0}, {800, 46}, kGreen);
    fill->rectTransform().StretchToParent();
    fill->type = engine::ImageType::Filled;
    fill->fillMethod = engine::FillMethod::Horizontal;
    fill->raycastTarget = false;
    slider->SetFillRect(&fill->rectTransform());
    entry.progressSlider = slider;
    entry.SplashIdleGame = &page->gameObject();
    page->gameObject().SetActive(false);
}

void ConnectWindows(VuraDezMiniGameManager& entry) {
    auto* hub = GameObject::FindObjectOfType<HudEvenetHandler>(true);
    if (!hub) return;
    entry.NewFreeCarWindow = hub->unlockedCarPage;
    entry.LevelUpWindow = hub->levelUpPage;
    entry.UnlockedItem = hub->unlockTourItemWindow;
    entry.CarSale = hub->bigSaleWindow;
    entry.OneTimeOffer = hub->LimitedTimeOfferObject;
    entry.RateUs = hub->rateUsWindow;
}

// Element 21 is the entry button; its spotlight is sized like the other HUD controls'.
void ConnectTutorialElement(GameObject& button) {
    auto* elements = GameObject::FindObjectOfType<TutorialElementPosition>(true);
    if (!elements) return;
    STRUCT_tourElementPos& element =
        elements->elementPosition[static_cast<size_t>(VuraDezMiniGameManager::kTutorialElement)];
    element.pos = button.GetComponent<engine::RectTransform>();
    const engine::Vector2 size = element.pos->size();
    constexpr float kHole = 80, kMargin = 80;
    element.scale = {(size.x + kMargin) / (2 * kHole), (size.y + kMargin) / (2 * kHole), 1};
}

}  // namespace

void BuildQuizScreens(GameObject& managers, GameObject& playfield, GameObject& canvas) {
    auto* entry = scenekit::Own<VuraDezMiniGameManager>(managers, "VuraDezMiniGameManager");
    scenekit::Own<RewardManager>(managers, "RewardManager");
    scenekit::Own<AdManager>(managers, "AdManager");
    entry->mainGameObjects.emplace_back(&playfield);
    for (const char* name : kMainHud)
        if (GameObject* found = canvas.FindChild(name)) entry->mainGameObjects.emplace_back(found);
    if (GameObject* button = canvas.FindChild("HudOfferButtons/QuizButton")) {
        entry->miniGameButton = button;
        entry->newTag = button->FindChild("newTag");
        ConnectTutorialElement(*button);
    }
    ConnectWindows(*entry);

    // Its own canvas above the main one; the splash canvas stays above it.
    GameObject& root = uikit::Canvas("QuizCanvas", kQuizSortOrder)->gameObject();
    GameObject& panel = uikit::Fill(&root, "MiniGamePanel")->gameObject();
    auto* ui = panel.AddComponent<UIManager>();
    ui->TopGameUi = canvas.FindChild("TopBar");
    BuildMainMenu(panel, *ui, kStories);
    BuildLevelList(panel, *ui);
    BuildQuestionPanel(panel, *ui);
    BuildCorrectPanel(panel, *ui);
    BuildRetryPanel(panel, *ui);
    ui->closeButton = uikit::ButtonBox(&panel, "CloseButton", uikit::kTopRight, {-30, -30}, {200, 90},
                                       "Close", uikit::kClose, 40);
    BuildSplashPage(panel, *entry);
    entry->MiniGamePanel = &panel;
    panel.SetActive(false);

    // Player messages (no network, no video) stay readable over the quiz.
    if (GameHudController* hud = GameObject::FindObjectOfType<GameHudController>(true);
        hud && hud->warningMsg) {
        auto* over = hud->warningMsg->AddComponent<engine::Canvas>();
        over->overrideSorting = true;
        over->sortingOrder = kQuizSortOrder + 1;
    }
}
