/*
 * Runs a question from opening to result: it shows the texts and shuffled options, accepts one tap
 * and fills the correct or retry panel. OpenQuestion makes QuestManager load a level, and
 * DisplayQuestion stores currentQuestion, which the panels and figures then read. HandleOption
 * passes the chosen option to QuestManager once the tap animation is over. The result panels look
 * up the stored answer in SaveSystem by story and question index, so those indexes must still
 * belong to the question shown. On the retry panel a coroutine refreshes the waiting time each
 * second until the panel is hidden.
 */
#include <algorithm>
#include <set>
#include <string>

#include "engine/anim/ParticleSystem.h"
#include "engine/anim/Tweens.h"
#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundations/LogManager.h"
#include "minigames/quiz/AdManager.h"
#include "minigames/quiz/AnimationManager.h"
#include "minigames/quiz/GameEvents.h"
#include "minigames/quiz/LocalizationManager.h"
#include "minigames/quiz/QuestManager.h"
#include "minigames/quiz/RewardManager.h"
#include "minigames/quiz/SaveSystem.h"
#include "minigames/quiz/UIManager.h"
#include "services/FirebaseAnalytics.h"
#include "services/FirebaseLogs.h"

namespace {

constexpr engine::Color kChoose{1, 235.f / 255, 4.f / 255, 1};
constexpr engine::Color kReady{0, 1, 0, 1};
constexpr engine::Color kWait{1, 0, 0, 1};
constexpr const char* kTryAgain = "Please try again.";
constexpr double kTextFade = 0.4;
constexpr double kOptionPop = 0.3;
constexpr double kOptionPopStep = 0.1;
constexpr double kBackgroundSlide = 0.4;
constexpr float kTimerPunch = 0.1f;
constexpr double kTimerPunchSeconds = 0.5;

QuestManager* Rules() {
    return QuestManager::Instance;
}

// Without a LocalizationManager the key itself is shown, so a text box is not left empty.
std::string Localised(const std::string& key) {
    return LocalizationManager::Instance ? LocalizationManager::Instance->GetTheString(key) : key;
}

// An empty string counts as blank, because all_of is true for an empty range. The character is
// taken as unsigned char because isspace is undefined for negative values, which bytes of
// non-ASCII text can be.
bool Blank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

// Returns null if the box, its "Text" child or the Text component is missing, so callers need just
// one check.
engine::Text* TextOf(engine::GameObject* box) {
    engine::GameObject* child = box ? box->FindChild("Text") : nullptr;
    return child ? child->GetComponent<engine::Text>() : nullptr;
}

// The feedback list runs parallel to the options. With three texts, k = 2 gives the last one,
// while -1 or 3 falls back to kTryAgain.
std::string Feedback(const QuestionSO& q, int k) {
    return k >= 0 && k < static_cast<int>(q.FeedbackText.size()) ? Localised(q.FeedbackText[k]) : kTryAgain;
}

// Turns zero-based indexes into one-based names for analytics: story 0, question 4 gives "T1_L5".
std::string Suffix(int s, int q) {
    return "T" + std::to_string(s + 1) + "_L" + std::to_string(q + 1);
}

bool AnyEmotion(const QuestionSO::CharactersData& cd) {
    return cd.LoveIcon || cd.AngryIcon || cd.SadIcon || cd.HappyIcon || cd.SunglassIcon || cd.ScareIcon;
}

void ShowPicture(engine::Image* image, const std::string& sprite) {
    if (!image) return;
    image->SetSprite(sprite);
    AnimationManager::ScaleTheBackground(sprite, image);
}

void Replay(engine::ParticleSystem* effect) {
    if (!effect) return;
    effect->Stop();
    effect->Play();
}

// Lays the points line out again and shows it.
void Relayout(engine::GameObject* panel) {
    if (!panel) return;
    if (auto* row = panel->GetComponent<engine::HorizontalLayoutGroup>()) {
        // Switching the group off and on is what makes it lay out its children again, which
        // matters after the amount text has changed width.
        row->SetEnabled(false);
        row->SetEnabled(true);
    }
    panel->SetActive(true);
}

}  // namespace

// Mirrors the descendants, never the root itself. The sign is set from the absolute value, so
// repeated calls do not toggle it: 0.8 becomes -0.8 with flip and 0.8 without. As scales multiply
// down the tree, a child at -1 looks mirrored while a grandchild at -1 inside it comes out as +1
// and stays readable.
void FlipHierarchy(engine::GameObject& root, bool flip) {
    for (size_t i = 0; i < root.childCount(); ++i) {
        engine::GameObject* child = root.GetChild(i);
        engine::Vector3 scale = child->transform().localScale();
        scale.x = flip ? -std::abs(scale.x) : std::abs(scale.x);
        child->transform().SetLocalScale(scale);
        FlipHierarchy(*child, flip);
    }
}

// ---------------------------------------------------------------- question

void UIManager::OpenQuestion(int levelIdx) {
    if (AdManager::instance) AdManager::instance->HideBanner();
    if (QuestManager* rules = Rules()) {
        // The story has to be selected first, because levelIdx counts within it.
        rules->StartStory(SelectedThread);
        rules->LoadQuestion(levelIdx);
    }
    FirebaseAnalytics::LogEvent(FirebaseLogs::DuriRarThreadEntry + Suffix(SelectedThread, levelIdx));
    SelectedLevel = levelIdx;
    // A countdown left over from an earlier retry panel is stopped here, and the handle is cleared
    // so that StartRetryTimer does not stop it a second time.
    Switch(levelSelectPanel.get(), questionPanel.get(), [this] {
        if (timerUpdateCoroutine) StopCoroutine(timerUpdateCoroutine);
        timerUpdateCoroutine = {};
    });
}

// Fills the question panel from q. For a null question the bubbles and the diamond object are
// still hidden, but currentQuestion keeps its earlier value and OnQuestionDisplayed is not raised.
void UIManager::DisplayQuestion(const QuestionSO* q) {
    if (diamondHolder) diamondHolder->SetActive(false);
    ResetScenarios();
    if (!q) {
        LogManager::Error("One of questions is null");
        return;
    }
    if (AnimationManager::instance && mainMenuPanel)
        AnimationManager::instance->ResetAllCharacters(mainMenuPanel->gameObject(), charDict, "");
    // Must be set before SetupCharacters below, which reads it to learn whom to show.
    currentQuestion = q;
    engine::Canvas::UpdateAll();
    if (scenarioText) {
        scenarioText->text = Localised(q->scenarioText);
        AnimationManager::FadeIn(scenarioText.get(), kTextFade);
    }
    if (questionText) {
        questionText->text = Localised(q->questionText);
        AnimationManager::FadeIn(questionText.get(), kTextFade);
    }
    if (!q->Characters.empty()) SetupCharacters(questionCharacterPlaceHolder, "Question");
    if (!q->BackgroundQuestion.empty()) ShowPicture(questionBackground.get(), q->BackgroundQuestion);
    // The shorter list decides: four buttons with three options leave the fourth button hidden,
    // and options beyond the number of buttons are not shown.
    const int n = static_cast<int>(std::min(optionButtons.size(), q->options.size()));
    optionOrder.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) optionOrder[i] = i;
    // Fisher-Yates shuffle from the end: each place swaps with a random place from 0 up to itself.
    // Range leaves out its upper bound, hence i + 1. Afterwards optionOrder[p] is the option on
    // button p, so {2, 0, 1} puts option 2 on the first button.
    for (int i = n - 1; i >= 1; --i) std::swap(optionOrder[i], optionOrder[engine::Random::Range(0, i + 1)]);
    for (size_t p = 0; p < optionButtons.size(); ++p) {
        engine::Button* button = optionButtons[p].get();
        if (!button) continue;
        const bool used = static_cast<int>(p) < n;
        button->gameObject().SetActive(used);
        if (!used) continue;
        const int k = optionOrder[p];
        if (auto* text = button->gameObject().GetComponentInChildren<engine::Text>(true))
            text->text = Localised(q->options[k]);
        // Buttons are reused between questions; without this, one tap would also run the handlers
        // of earlier questions.
        button->onClick.RemoveAllListeners();
        // Captures k, the option's index in the question's own list, so scoring and feedback do
        // not depend on the shuffled position.
        button->onClick.AddListener([this, k, button] { HandleOption(k, button); });
        engine::Transform& scale = button->transform();
        // A tween still running from the last question would keep writing the scale, so it is
        // stopped before the button is set to zero size.
        engine::Tweens::Kill(scale);
        scale.SetLocalScale({0, 0, 0});
        // Buttons pop in one after another: the third (p = 2) starts after 0.2 seconds.
        engine::Tweens::Scale(scale, 1.f, kOptionPop)
            ->SetEase(engine::Ease::OutBack)
            .SetDelay(static_cast<double>(p) * kOptionPopStep);
    }
    // Raised last, so listeners find texts, order and buttons already in place.
    GameEvents::OnQuestionDisplayed.Raise();
}

void UIManager::SetOptionsInteractable(bool on) {
    for (auto& button : optionButtons)
        if (button) button->SetInteractable(on);
}

// Accepts one answer at a time. From the tap until SubmitAfterTap has waited, submitting_ is true
// and the buttons are disabled, so a second tap cannot submit another option.
void UIManager::HandleOption(int idx, engine::Button* b) {
    if (isAnimating || submitting_) return;
    if (b) {
        // A tap during the buttons' arrival finishes it first, so the punch swings about full size.
        engine::Tweens::Kill(b->transform(), true);
        engine::Tweens::PunchScale(b->transform(), {buttonPunchScale, buttonPunchScale, buttonPunchScale},
                                   buttonScaleDuration, 10, 1);
    }
    SetOptionsInteractable(false);
    submitting_ = true;
    submit_ = StartCoroutine(SubmitAfterTap(idx));
}

// Waits as long as the punch lasts, so that the panel does not change in the middle of the
// button's swing.
engine::Routine UIManager::SubmitAfterTap(int idx) {
    co_await engine::WaitForSeconds(buttonScaleDuration);
    // Reset before the check for the panel, so that a dropped answer does not leave the buttons
    // locked for the next question.
    submitting_ = false;
    SetOptionsInteractable(true);
    // The close button may have left the question meanwhile: the answer is dropped.
    if (!Shows(questionPanel.get())) co_return;
    if (Rules()) Rules()->SubmitAnswer(idx);
    // Only answers with character values choose a label; the others keep the panel's own.
    if (watchAdButtonText && Rules() && !Rules()->watchAdButtonText.empty())
        watchAdButtonText->text = Rules()->watchAdButtonText;
}

// Chooses the placeholders by panel name; a name other than "Correct" or "Wrong" uses those of the
// question panel.
void UIManager::SetupCharacters(const std::string& panel) {
    SetupCharacters(panel == "Correct" ? correctPanelCharacterPlaceHolder
                    : panel == "Wrong" ? retryPanelCharacterPlaceHolder
                                       : questionCharacterPlaceHolder,
                    panel);
}

// Hides bubbles and resets the figures before showing the cast of currentQuestion, so nobody from
// the previous panel stays behind. The panel name is handed on to ShowAndAnimate with the
// placeholders.
void UIManager::SetupCharacters(const Anchors& placements, const std::string& panel) {
    ResetScenarios();
    if (!currentQuestion) {
        LogManager::Error("Current question is null");
        return;
    }
    IsLiveDemo = false;
    AnimationManager* animation = AnimationManager::instance;
    if (!animation) return;
    if (mainMenuPanel) animation->ResetAllCharacters(mainMenuPanel->gameObject(), charDict, "");
    // A set, so a character listed twice in the question is requested once.
    std::set<std::string> titles;
    for (const QuestionSO::CharactersData& cd : currentQuestion->Characters) titles.insert(CastTitle(cd));
    animation->ShowAndAnimate(titles, placements, panel);
}

// Numbers 1 and 2 give the first and second box; other values, 0 included, give the third.
engine::GameObject* UIManager::ScenarioBox(const std::array<engine::Ref<engine::GameObject>, 3>& boxes,
                                           int number) const {
    const size_t at = number == 1 ? 0 : number == 2 ? 1 : 2;
    return boxes[at].get();
}

// Expects a box that is not null; the callers check that. The position is local to the box's
// parent.
void UIManager::SetupScenarioBox(engine::GameObject* box, const std::string& talk, engine::Vector2 pos,
                                 bool flip) {
    box->SetActive(true);
    if (engine::Text* text = TextOf(box)) {
        // SetupIcons may have hidden this text when the same box last showed an emotion.
        text->gameObject().SetActive(true);
        text->text = Localised(talk);
    }
    box->transform().SetLocalPosition({pos.x, pos.y, 0});
    FlipHierarchy(*box, flip);
}

// Shows a bubble with icons in place of words. Several flags may be set, and then each matching
// icon is switched on. With no flag set nothing happens, so callers test AnyEmotion first.
void UIManager::SetupIcons(engine::GameObject* box, const char* const (&prefixes)[3],
                           const QuestionSO::CharactersData& cd) {
    const int number = cd.ScenarioNumber;
    // Uses the same mapping as ScenarioBox, so the icon belongs to the box being shown. The key is
    // prefix, emotion and "Icon" joined, such as prefixes[1] + "LoveIcon" for number 2.
    const char* prefix = number == 1 ? prefixes[0] : number == 2 ? prefixes[1] : prefixes[2];
    const std::pair<bool, const char*> flags[] = {{cd.LoveIcon, "Love"},         {cd.AngryIcon, "Angry"},
                                                  {cd.SadIcon, "Sad"},           {cd.HappyIcon, "Happy"},
                                                  {cd.SunglassIcon, "Sunglass"}, {cd.ScareIcon, "Scare"}};
    for (const auto& [set, emotion] : flags) {
        if (!set) continue;
        box->SetActive(true);
        if (engine::Text* text = TextOf(box)) text->gameObject().SetActive(false);
        auto icon = emotionIcons.find(std::string(prefix) + emotion + "Icon");
        // An icon that is not registered is skipped, and the box then appears without it.
        if (icon != emotionIcons.end() && icon->second) icon->second->SetActive(true);
        box->transform().SetLocalPosition({cd.ScenarioPos.x, cd.ScenarioPos.y, 0});
        FlipHierarchy(*box, cd.Flip);
    }
}

// Question bubbles carry text only: a blank text is logged and no bubble appears, even if emotion
// flags are set.
void UIManager::ShowQuestionScenario(const QuestionSO::CharactersData& cd) {
    engine::GameObject* box = ScenarioBox(questionScenarios, cd.ScenarioNumber);
    if (Blank(cd.QuestionAnswerText) || !box || !TextOf(box)) {
        LogManager::Error("questionScenario or questionScenarioText is null or QuestionAnswerText is empty");
        return;
    }
    SetupScenarioBox(box, cd.QuestionAnswerText, cd.ScenarioPos, cd.Flip);
}

// Emotion flags take precedence over text, so a blank CorrectAnswerText is accepted when one is
// set.
void UIManager::ShowCorrectScenario(const QuestionSO::CharactersData& cd) {
    engine::GameObject* box = ScenarioBox(correctScenarios, cd.ScenarioNumber);
    if ((Blank(cd.CorrectAnswerText) || !box || !TextOf(box)) && !AnyEmotion(cd)) {
        LogManager::Error("correctScenario or correctScenarioText is null or CorrectAnswerText is empty");
        return;
    }
    // The test above lets a missing box through when an emotion is set, so it has to be caught
    // here.
    if (!box) return;
    if (AnyEmotion(cd))
        SetupIcons(box, kCorrectBoxes, cd);
    else
        SetupScenarioBox(box, cd.CorrectAnswerText, cd.ScenarioPos, cd.Flip);
}

// Follows the same rules as ShowCorrectScenario, with the retry boxes and WrongAnswerText.
void UIManager::ShowWrongScenario(const QuestionSO::CharactersData& cd) {
    engine::GameObject* box = ScenarioBox(retryScenarios, cd.ScenarioNumber);
    if ((Blank(cd.WrongAnswerText) || !box || !TextOf(box)) && !AnyEmotion(cd)) {
        LogManager::Error("retryScenario or retryScenarioText is null or WrongAnswerText is empty");
        return;
    }
    if (!box) return;
    if (AnyEmotion(cd))
        SetupIcons(box, kRetryBoxes, cd);
    else
        SetupScenarioBox(box, cd.WrongAnswerText, cd.ScenarioPos, cd.Flip);
}

// Clears the bubbles of all three panels and the emotion icons, since the next question may use
// other boxes or numbers than the last.
void UIManager::ResetScenarios() {
    for (auto& box : questionScenarios)
        if (box) box->SetActive(false);
    for (auto* boxes : {&correctScenarios, &retryScenarios})
        for (auto& box : *boxes)
            if (box) box->SetActive(false);
    for (auto& [name, icon] : emotionIcons)
        if (icon) icon->SetActive(false);
}

// ---------------------------------------------------------------- correct panel

void UIManager::ShowCorrectPanel() {
    if (!currentQuestion) {
        LogManager::Error("One of questions is null on show current panel");
        return;
    }
    QuestManager* rules = Rules();
    const int s = rules ? rules->storyIndex : 0;
    const int q = rules ? rules->questionIndex : 0;
    if (GemReward) GemReward->SetActive(currentQuestion->HasGemReward);
    if (currentQuestion->HasGemReward && GemRewardText)
        GemRewardText->text = "You got " + std::to_string(currentQuestion->GemAmount);
    // May lie outside the option lists, so Feedback and the reward text below both check its
    // range.
    const int k = SaveSystem::GetSelectedAnswer(s, q);
    const QuestionSO& shown = *currentQuestion;
    if (!shown.BackgroundCorrectAnswer.empty()) {
        if (shown.BackgroundCorrectAnswer != shown.BackgroundQuestion) {
            // Starts with the question's picture, so the answer's picture can slide in over the
            // scene the player has just seen.
            if (correctPanelBackgroundImage) correctPanelBackgroundImage->SetSprite(shown.BackgroundQuestion);
            if (SlidCorrectPanelBackgroundImage) {
                SlidCorrectPanelBackgroundImage->gameObject().SetActive(true);
                AnimationManager::ScaleTheBackground(shown.BackgroundCorrectAnswer,
                                                     SlidCorrectPanelBackgroundImage.get());
            }
            // This call also places the characters, which is why only the other branch calls
            // SetupCharacters itself.
            SlideChangeBackground(correctPanelBackgroundImage.get(), SlidCorrectPanelBackgroundImage.get(),
                                  shown.BackgroundCorrectAnswer, kBackgroundSlide, engine::Ease::Linear,
                                  true);
        } else {
            if (correctPanelBackgroundImage)
                correctPanelBackgroundImage->SetSprite(shown.BackgroundCorrectAnswer);
            if (!shown.Characters.empty()) SetupCharacters(correctPanelCharacterPlaceHolder, "Correct");
        }
        AnimationManager::ScaleTheBackground(shown.BackgroundCorrectAnswer,
                                             correctPanelBackgroundImage.get());
    }
    if (feedbackText) feedbackText->text = Feedback(*currentQuestion, k);
    const StorySO* story = rules ? rules->currentStory : nullptr;
    if (watchVideoAndRetryButton)
        watchVideoAndRetryButton->gameObject().SetActive(story && story->HasNoCorrectAnswer);
    const bool points = !currentQuestion->rewardAmount.empty();
    if (points && rewardIcon) rewardIcon->SetSprite(currentQuestion->rewardIcon);
    // Points are listed per option: with {10, 20, 5} and stored answer 1 the text reads "+20".
    if (points && rewardAmountText && k >= 0 && k < static_cast<int>(currentQuestion->rewardAmount.size()))
        rewardAmountText->text = "+" + std::to_string(currentQuestion->rewardAmount[k]);
    if (rewardDescriptionPanel) rewardDescriptionPanel->SetActive(points);
    UpdateNewTag(s);
    if (AnimationManager::instance) AnimationManager::instance->AnimateCorrectPanel();
    // Marks the reward as due but does not pay it; OkButton collects it through TakePendingReward.
    pendingReward_ = true;
    Switch(questionPanel.get(), correctPanel.get(), [this, points] {
        Replay(correctAnswerEffect.get());
        if (points) Relayout(rewardDescriptionPanel.get());
    });
}

// Places the characters before checking the images, so they appear even if the slide is given up
// because a picture is missing.
void UIManager::SlideChangeBackground(engine::Image* current, engine::Image* next,
                                      const std::string& nextSprite, double duration, engine::Ease ease,
                                      bool fromRight) {
    if (currentQuestion && !currentQuestion->Characters.empty())
        SetupCharacters(correctPanelCharacterPlaceHolder, "Correct");
    if (!current) {
        LogManager::Error("current image background is null");
        return;
    }
    if (!next) {
        LogManager::Error("next image background is null");
        return;
    }
    if (!current->gameObject().parent()) {
        LogManager::Error("current image background rect transform is null");
        return;
    }
    if (AnimationManager::instance)
        AnimationManager::instance->ChangeBackgroundAnimation(current, next, nextSprite, duration, ease,
                                                              fromRight);
}

void UIManager::OkButton() {
    if (isAnimating) return;
    GameEvents::OnButtonClick.Raise();
    TakePendingReward();
    QuestManager* rules = Rules();
    const int s = rules ? rules->storyIndex : 0;
    const int q = rules ? rules->questionIndex : 0;
    // Gems are collected only while the save data does not list them as taken for this story and
    // question.
    if (currentQuestion && currentQuestion->HasGemReward && !SaveSystem::HasTakenMiniGameReward(s, q)) {
        CollectDiamonds();
        RewardManager::AddGemReward(s, q);
    }
    // A question that may be repeated after a right answer goes to the level list, whatever is
    // unlocked.
    if (currentQuestion && currentQuestion->canRetryEvenWhenCorrect) {
        SwitchToLevelList(correctPanel.get());
        return;
    }
    // The first question of the first story leads to the main menu as long as level (0, 1) is
    // locked. Story 0 with question 1, or a later story, goes to the level list.
    if (!(s == 0 && q == 0) || (rules && rules->GetConditionLevelState(0, 1))) {
        LogManager::Log("Switching to level select because level 1 is unlocked");
        SwitchToLevelList(correctPanel.get());
        return;
    }
    LogManager::Log("Switching to main menu because level 1 is locked");
    Switch(correctPanel.get(), mainMenuPanel.get());
}

void UIManager::WatchVideoAndRetryButton() {
    if (isAnimating || !Rules()) return;
    GameEvents::OnButtonClick.Raise();
    // Stored before the video event is raised, so listeners already see the choice as made.
    SaveSystem::SetRetryChoiceMade(Rules()->storyIndex, Rules()->questionIndex, true);
    GameEvents::OnShowVideo.Raise();
}

void UIManager::CollectDiamonds() {
    if (!diamondCollect) return;
    diamondCollect->SetActive(true);
    // Remembered so that the next DisplayQuestion can hide the object again.
    diamondHolder = diamondCollect;
}

// ---------------------------------------------------------------- retry panel

void UIManager::SwitchToRetry(engine::CanvasGroup* fromPanel) {
    QuestManager* rules = Rules();
    const int s = rules ? rules->storyIndex : 0;
    const int q = rules ? rules->questionIndex : 0;
    const StorySO* story = rules ? rules->currentStory : nullptr;
    if (waitButton) waitButton->gameObject().SetActive(story && story->HasWaitRetry);
    if (wrongFeedbackText) wrongFeedbackText->text.clear();
    const int k = SaveSystem::GetSelectedAnswer(s, q);
    // Only the first question of the first story offers the free retry button; the others offer
    // the ad button in its place.
    const bool free = s == 0 && q == 0;
    if (FreeRetryAdButton) FreeRetryAdButton->gameObject().SetActive(free);
    if (watchAdButton) watchAdButton->gameObject().SetActive(!free);
    // For story index 1 the setting made above from HasWaitRetry stands. In other stories this
    // line replaces it: hidden for the free first question, visible for the rest.
    if (waitButton && (free || s != 1)) waitButton->gameObject().SetActive(!free);
    // The question held by the rules is preferred; if they have none, the one already shown is
    // kept.
    const QuestionSO* question = rules ? rules->GetCurrentQuestion() : currentQuestion;
    if (question) currentQuestion = question;
    if (currentQuestion && !currentQuestion->Characters.empty())
        SetupCharacters(retryPanelCharacterPlaceHolder, "Wrong");
    if (currentQuestion && !currentQuestion->BackgroundQuestion.empty())
        ShowPicture(retryPanelBackgroundImage.get(), currentQuestion->BackgroundQuestion);
    if (wrongFeedbackText && currentQuestion) {
        wrongFeedbackText->text = Feedback(*currentQuestion, k);
        AnimationManager::FadeIn(wrongFeedbackText.get(), kTextFade, 0.2);
    }
    const bool points = currentQuestion && !currentQuestion->rewardAmount.empty();
    if (points && rewardLostIcon) rewardLostIcon->SetSprite(currentQuestion->rewardIcon);
    // The stored option's points, which the wait adds too.
    if (points && rewardAmountLostText && k >= 0 &&
        k < static_cast<int>(currentQuestion->rewardAmount.size()))
        rewardAmountLostText->text = std::to_string(currentQuestion->rewardAmount[k]);
    if (rewardDescriptionLostPanel) rewardDescriptionLostPanel->SetActive(points);
    if (watchAdButtonText && rules && !rules->watchAdButtonText.empty())
        watchAdButtonText->text = rules->watchAdButtonText;
    // RetryCountdown ends as soon as it finds the panel inactive or fully transparent, so it is
    // started from the callback of Switch and not before it.
    Switch(fromPanel, retryPanel.get(), [this, points] {
        StartRetryTimer();
        Replay(wrongAnswerEffect.get());
        if (points) Relayout(rewardDescriptionLostPanel.get());
    });
}

void UIManager::WaitButton() {
    if (isAnimating || !Rules()) return;
    GameEvents::OnButtonClick.Raise();
    const int s = Rules()->storyIndex;
    const int q = Rules()->questionIndex;
    SaveSystem::SetRetryChoiceMade(s, q, true);
    Rules()->AddCoinHandle();
    // Stores the end of the wait as a UTC time, so a change of time zone does not shift it.
    // effectiveWait is in seconds: 5400 at 10:00 UTC gives 11:30. The cast is needed because
    // fractional seconds do not convert implicitly to the clock's own duration.
    SaveSystem::SetRetryTime(
        s, q,
        engine::DeviceClock::UtcNow() + std::chrono::duration_cast<engine::SystemTime::duration>(
                                            std::chrono::duration<double>(effectiveWait)));
    SwitchToLevelList(retryPanel.get());
}

void UIManager::WatchAdButton() {
    if (isAnimating) return;
    GameEvents::OnButtonClick.Raise();
    GameEvents::OnShowVideo.Raise();
}

// Stops the countdown that may still be running, so two loops never update the text at once.
void UIManager::StartRetryTimer() {
    if (timerUpdateCoroutine) StopCoroutine(timerUpdateCoroutine);
    timerUpdateCoroutine = StartCoroutine(RetryCountdown());
}

// Updates at once and then every second, and ends by itself when the panel is gone, inactive or
// faded out.
engine::Routine UIManager::RetryCountdown() {
    while (retryPanel && retryPanel->gameObject().activeInHierarchy() && retryPanel->alpha > 0) {
        UpdateRetryDisplay();
        co_await engine::WaitForSeconds(1);
    }
}

// Tests the states in a fixed order: no choice yet, ready, still waiting. The choice comes first,
// so that a player who has not decided is asked to choose and is not shown a time.
void UIManager::UpdateRetryDisplay() {
    if (!retryTimerText) {
        LogManager::Error("retryTimerText is null on update retry display");
        return;
    }
    const int s = Rules() ? Rules()->storyIndex : 0;
    const int q = Rules() ? Rules()->questionIndex : 0;
    if (!SaveSystem::HasRetryChoiceBeenMade(s, q)) {
        retryTimerText->text = "Choose: Wait or Watch Ad";
        retryTimerText->color = kChoose;
        return;
    }
    const auto remaining = SaveSystem::GetRemainingWaitTime(s, q);
    // Either sign is enough: permission to retry from SaveSystem, or no time left.
    if (SaveSystem::CanRetry(s, q) || remaining.count() <= 0) {
        retryTimerText->text = "\u23F0 Ready to retry!";
        retryTimerText->color = kReady;
        return;
    }
    // Whole units, rounded down: 7500 seconds gives 2 hours and 5 minutes. In the last minute the
    // text shows 00h:00m until the state turns to ready.
    const long long hours = (remaining.count() / 3600) % 24;
    const long long minutes = (remaining.count() / 60) % 60;
    char line[48];
    std::snprintf(line, sizeof line, "\u23F0 Wait %02lldh:%02lldm", hours, minutes);
    retryTimerText->text = line;
    retryTimerText->color = kWait;
    // Finishes an earlier punch first, which brings the text back to its normal size; otherwise a
    // new punch could start from a half-swung scale and the size would drift.
    engine::Tweens::Kill(retryTimerText->transform(), true);
    engine::Tweens::PunchScale(retryTimerText->transform(), {kTimerPunch, kTimerPunch, kTimerPunch},
                               kTimerPunchSeconds, 10, 1);
}
