#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/anim/Ease.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/StateDump.h"
#include "minigames/quiz/LevelButtonData.h"
#include "minigames/quiz/MainBackgroundSO.h"
#include "minigames/quiz/QuestionSO.h"

namespace engine {
class Button;
class CanvasGroup;
class Image;
class ParticleSystem;
class RectTransform;
class ScrollRect;
class Slider;
class Text;
}  // namespace engine
class DemoManager;
class UICharacterItem;

// The story quiz's screens: main menu, level list, question, retry and correct panels, each a
// canvas group, and the moves between them. It lives on the quiz panel of the main scene; the
// exit reloads that scene, whose new controller serves the new panels.
class UIManager : public engine::Component, public engine::StateSource {
  public:
    static constexpr const char* kEmotions[6] = {"Love", "Angry", "Happy", "Scare", "Sad", "Sunglass"};
    static constexpr const char* kCorrectBoxes[3] = {"correctScenario", "secondCorrectScenario",
                                                     "thirdCorrectScenario"};
    static constexpr const char* kRetryBoxes[3] = {"RetryScenario", "secondRetryScenario",
                                                   "thirdRetryScenario"};

    static inline UIManager* Instance = nullptr;

    using Panel = engine::Ref<engine::CanvasGroup>;
    Panel mainMenuPanel, levelSelectPanel, questionPanel, retryPanel, correctPanel;
    std::vector<engine::Ref<engine::Button>> threadButtons;
    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::GameObject> TopGameUi;

    // The level list: a scrolling grid rebuilt from the button template for the story shown.
    // The grid's children "Image_line" and "LevelUnlockEffect" are decoration and stay.
    engine::Ref<engine::Text> threadTitle;
    engine::Ref<engine::ScrollRect> levelScrollView;
    engine::Ref<engine::RectTransform> levelGrid;
    // Makes a button carrying a UILevelItem and an image.
    engine::Prefab levelButtonPrefab;
    engine::Ref<engine::ParticleSystem> levelUnlockEffect;
    engine::Ref<engine::GameObject> characterHolder;
    // Makes an object carrying a UICharacterItem.
    engine::Prefab characterItemPrefab;
    engine::Ref<engine::Slider> progressBar;
    engine::Ref<engine::Text> progressText;
    engine::Ref<engine::GameObject> HandObject;
    std::vector<engine::Ref<engine::Button>> levelButtons;
    std::vector<LevelButtonData> LevelButtonsData;
    std::vector<engine::Ref<UICharacterItem>> characterItems;
    double scrollSnapDuration = 0.5;
    // The main menu's music, by its clip name.
    std::string BackgroundMusic;

    // The main menu picture: background by story 3's progress, the hero dressed by story 2's
    // points, story 1's friends once they reach their thresholds.
    engine::Ref<engine::Image> mainBackgroundPanelBackgroundImage, slideMainBackgroundPanelBackgroundImage;
    std::vector<engine::Ref<engine::RectTransform>> mainBackgroundCharacterPlaceHolder;
    std::string mainBackgroundAsset;
    MainBackgroundSO mainBackgroundData;
    // The figure templates by the cast's template tag.
    std::map<std::string, engine::Prefab> figurePrefabs;
    engine::Vector2 CharactersScale{0.82f, 0.82f}, GirlCharactersScale{0.75f, 0.75f};
    std::map<std::string, engine::Ref<engine::GameObject>> charDict;
    int LevelComplete = 0;
    int startReward = 0;
    const QuestionSO::CharactersData* BoyCharacter = nullptr;
    bool playEffect = false;
    bool IsLiveDemo = false;

    // The intro demo's figures and anchors; taps advance it while CanTouch is set.
    engine::Ref<DemoManager> demoManager;
    std::map<std::string, engine::Ref<engine::GameObject>> demoCharDict;
    std::vector<engine::Ref<engine::RectTransform>> demoCharacterPlaceHolder;
    bool CanTouch = false;
    float buttonHoverScale = 1.08f;

    engine::Ref<engine::Text> scenarioText, questionText;
    std::vector<engine::Ref<engine::Button>> optionButtons;
    using Anchors = std::vector<engine::Ref<engine::RectTransform>>;
    // The figures' anchors of the question, correct and retry panels by placement index.
    Anchors questionCharacterPlaceHolder, correctPanelCharacterPlaceHolder, retryPanelCharacterPlaceHolder;
    engine::Ref<engine::Image> questionBackground, correctPanelBackgroundImage,
        SlidCorrectPanelBackgroundImage, retryPanelBackgroundImage;
    // The panel whose figures are being placed: "Question", "Correct" or "Wrong".
    std::string StateManager;
    // The three speech boxes of each panel, box 1 first; each box's text is its child "Text".
    std::array<engine::Ref<engine::GameObject>, 3> questionScenarios, correctScenarios, retryScenarios;
    // The 36 emotion icons by name, e.g. "secondRetryScenarioSadIcon".
    std::map<std::string, engine::Ref<engine::GameObject>> emotionIcons;

    engine::Ref<engine::Text> feedbackText, rewardAmountText;
    engine::Ref<engine::Image> rewardIcon, rewardLostIcon;
    engine::Ref<engine::ParticleSystem> correctAnswerEffect, wrongAnswerEffect;
    engine::Ref<engine::GameObject> rewardDescriptionPanel;
    engine::Ref<engine::GameObject> GemReward;
    engine::Ref<engine::Text> GemRewardText;
    engine::Ref<engine::Button> okButton, watchVideoAndRetryButton;
    engine::Ref<engine::Text> watchAdButtonText;
    engine::Ref<engine::Button> waitButton, watchAdButton, FreeRetryAdButton;
    engine::Ref<engine::Text> retryTimerText, wrongFeedbackText, rewardAmountLostText;
    engine::Ref<engine::GameObject> rewardDescriptionLostPanel;
    engine::Ref<engine::GameObject> diamondCollect;
    engine::Ref<engine::GameObject> diamondHolder;

    double panelTransitionDuration = 0.3;
    double buttonScaleDuration = 0.2;
    float buttonPunchScale = 0.1f;
    double waitDurationSeconds = 14400;

    bool isAnimating = false;
    bool isInitialized = false;
    bool rewardShouldAdd = false;
    double effectiveWait = 14400;
    int SelectedThread = 0, CurrentRewardStoryIndex = 0, SelectedLevel = -1;
    const QuestionSO* currentQuestion = nullptr;
    // Button position -> option index of the question on show.
    std::vector<int> optionOrder;
    engine::RoutineHandle timerUpdateCoroutine;

    void Set(engine::CanvasGroup* cg, bool open);
    void Switch(engine::CanvasGroup* from, engine::CanvasGroup* to, std::function<void()> onComplete = {});
    void SwitchAllToMain();
    void HandleCloseButton();
    engine::Routine LoadSceneAsync();
    void UpdateNewTag(int storyIdx);
    // The visible panel among main menu, retry, correct and level list, for the video's return.
    engine::CanvasGroup* VisiblePanel() const;
    static bool Shows(const engine::CanvasGroup* panel);

    // Level list.
    void OpenLevelSelect(int story);
    void PopulateLevels(int story);
    void UpdateLevelButton(engine::Button* btn, LevelButtonData& data, int storyIdx);
    void HandleLevelClick(int levelIdx, int storyIdx);
    void UpdateAllLevelButtons();
    // Redraws the list every second while it shows; the first pass runs at once.
    engine::Routine UpdateLevelTimers();
    // Question i of story s may be played, p being the story's saved progress.
    bool IsLevelUnlocked(int s, int i, int p) const;

    // Main menu.
    void UpdateMainBackground(bool slideAnimation, bool changeEffect);
    void InstanciatedCharacters();
    void PlayMusic();
    void SetupBackground();
    void SetBackground(int index);
    void SetupMainCharacter(bool slideAnimation, bool changeEffect, double duration, double delayStep,
                            float screenW);
    void SetupGirls(bool slideAnimation, double duration, double delayStep, float screenW);
    void HandleChangeEffect(bool slideAnimation, float screenW, double duration, double delayStep,
                            int currentReward);
    // The cast title of a placement record; empty outside the cast.
    const std::string& CastTitle(const QuestionSO::CharactersData& cd) const;
    engine::GameObject* Figure(const std::string& title) const;
    // The mood icons of story character c's bubble on the correct panel.
    void SetupIconsCorrect(int c, bool love, bool angry, engine::Vector2 pos, bool flip);

    // Intro demo.
    void InstanciatedDemoCharacters(engine::GameObject& parent);
    void ResetAllCharactersOnLiveDemo(engine::GameObject& parent, const std::string& name);
    engine::Routine ShowCharacters(std::vector<QuestionSO::CharactersData> characters,
                                   std::vector<engine::Ref<engine::RectTransform>> placements,
                                   std::string panel, bool fromShowAnimateDemo,
                                   engine::Ref<engine::GameObject> scenarioBox);

    // Question, correct and retry panels.
    void OpenQuestion(int levelIdx);
    void DisplayQuestion(const QuestionSO* q);
    // b is the tapped button, punched while the answer waits.
    void HandleOption(int idx, engine::Button* b = nullptr);
    void SetupCharacters(const Anchors& placements, const std::string& panel);
    // The same on the panel's own anchors.
    void SetupCharacters(const std::string& panel);
    void ShowQuestionScenario(const QuestionSO::CharactersData& cd);
    void ShowCorrectScenario(const QuestionSO::CharactersData& cd);
    void ShowWrongScenario(const QuestionSO::CharactersData& cd);
    void ResetScenarios();
    void ShowCorrectPanel();
    void SwitchToRetry(engine::CanvasGroup* fromPanel);
    void OkButton();
    void WatchVideoAndRetryButton();
    void WaitButton();
    void WatchAdButton();
    void StartRetryTimer();
    void UpdateRetryDisplay();
    void CollectDiamonds();
    // Slides the correct answer's picture in over the question's, with the figures placed anew.
    void SlideChangeBackground(engine::Image* current, engine::Image* next, const std::string& nextSprite,
                               double duration, engine::Ease ease, bool fromRight);

    std::string StateName() const override { return "UIManager"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void LateUpdate() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

  private:
    void Wire();
    void SetupMainMenu();
    // Adds the correct panel's points once per right answer, whichever path comes first.
    void TakePendingReward();
    void SwitchToLevelList(engine::CanvasGroup* from);
    void OnUITransition();
    void OnLevelComplete();
    void OnAnswerWrong();
    engine::Routine Transition(engine::CanvasGroup* to, std::function<void()> onComplete);
    engine::Routine SubmitAfterTap(int idx);
    engine::Routine RetryCountdown();
    nlohmann::json DumpLevels() const;
    nlohmann::json DumpMenu() const;
    // The figures shown: where they stand, what they play and wear.
    nlohmann::json DumpFigures() const;
    void LoadMainBackground();
    void StartMainMenu();
    struct ShownGirl {
        std::string title;
        int place;
        engine::Vector2 rest;
    };
    std::vector<ShownGirl> shownGirls;
    int backgroundIndex = -1;
    int heroTier = -1;
    int effectsPlayed = 0;
    engine::GameObject* ScenarioBox(const std::array<engine::Ref<engine::GameObject>, 3>& boxes,
                                    int number) const;
    void SetupScenarioBox(engine::GameObject* box, const std::string& talk, engine::Vector2 pos, bool flip);
    void SetupIcons(engine::GameObject* box, const char* const (&prefixes)[3],
                    const QuestionSO::CharactersData& cd);
    void SetOptionsInteractable(bool on);

    // An answer's points wait here from the correct panel's opening until one path adds them.
    bool pendingReward_ = false;
    bool wired_ = false;
    bool submitting_ = false;
    engine::RoutineHandle submit_;
    engine::RoutineHandle transition_;
};

// Mirrors every descendant of root along x; root keeps its scale.
void FlipHierarchy(engine::GameObject& root, bool flip);
