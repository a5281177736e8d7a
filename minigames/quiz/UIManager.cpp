/*
 * Moves the quiz between five panels: main menu, level select, question, retry and correct. Start
 * shows the menu, then connects buttons and game events, whose handlers mostly end in Switch or
 * SwitchAllToMain. Both swap the panels at once and hold isAnimating until a short coroutine ends,
 * which keeps Switch and the story buttons from starting another change meanwhile. A pending
 * reward is paid by TakePendingReward, called on the way to the menu, on an app pause and on
 * destruction while the correct panel shows.
 */
#include "minigames/quiz/UIManager.h"

#include <string>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "foundations/LogManager.h"
#include "minigames/quiz/AdManager.h"
#include "minigames/quiz/GameEvents.h"
#include "minigames/quiz/QuestManager.h"
#include "minigames/quiz/RewardManager.h"
#include "minigames/quiz/SaveSystem.h"
#include "minigames/quiz/VuraDezMiniGameManager.h"
#include "services/BannerManager.h"
#include "store/NewOneTimeOfferManager.h"

namespace {

engine::StaticReset reset([] { UIManager::Instance = nullptr; });

constexpr int kMainSceneIndex = 1;
constexpr double kExitHoldSeconds = 0.5;

QuestManager* Rules() {
    return QuestManager::Instance;
}

constexpr const char* kShowVideo = "ShowAdRoutine";

void HideQuizBanner() {
    if (AdManager::instance) AdManager::instance->HideBanner();
}

// Clears the button's earlier listeners first, so wiring it again replaces the call and one tap
// does not run it twice.
void OnTap(const engine::Ref<engine::Button>& button, std::function<void()> call) {
    if (!button) return;
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(std::move(call));
}

}  // namespace

// Alpha has to be tested too, because Set leaves the closed main menu's object active.
bool UIManager::Shows(const engine::CanvasGroup* panel) {
    return panel && panel->gameObject().activeInHierarchy() && panel->alpha > 0.5f;
}

void UIManager::Awake() {
    engine::ClaimFirstInstance(Instance, this);
}

void UIManager::Start() {
    effectiveWait = waitDurationSeconds;
    Set(mainMenuPanel.get(), true);
    for (engine::CanvasGroup* panel :
         {levelSelectPanel.get(), questionPanel.get(), retryPanel.get(), correctPanel.get()})
        Set(panel, false);
    if (closeButton) closeButton->gameObject().SetActive(true);
    SetupMainMenu();
    Wire();
    StartMainMenu();
    // Set only after the menu and the events are ready; until then OnEnable returns at once.
    isInitialized = true;
    if (TopGameUi) TopGameUi->SetActive(false);
}

void UIManager::OnEnable() {
    if (!isInitialized) return;
    for (size_t i = 0; i < threadButtons.size(); ++i) UpdateNewTag(static_cast<int>(i));
    UpdateMainBackground(true, true);
}

// Whenever something has switched TopGameUi on, it is hidden again in the same frame and the
// banner is checked once; in other frames this returns early.
void UIManager::LateUpdate() {
    if (!TopGameUi || !TopGameUi->activeSelf()) return;
    TopGameUi->SetActive(false);
    if (IAP::BannerManager::ins) IAP::BannerManager::ins->CheckForBanner(false, true);
}

// Pays the reward when the app is paused on the correct panel, since the player may not come back
// to close it. rewardShouldAdd then stays false until the next Switch sets it.
void UIManager::OnApplicationPause(bool paused) {
    if (!paused || !Shows(correctPanel.get()) || !rewardShouldAdd) return;
    TakePendingReward();
    rewardShouldAdd = false;
}

// The reward is paid first, while the panel still counts as shown. Listeners are removed only if
// Wire has added them, and coroutines stop because they use this object's members.
void UIManager::OnDestroy() {
    if (Shows(correctPanel.get())) TakePendingReward();
    if (wired_) {
        GameEvents::OnAnswerAdvance.RemoveListener(this, &UIManager::ShowCorrectPanel);
        GameEvents::OnAnswerWrong.RemoveListener(this, &UIManager::OnAnswerWrong);
        GameEvents::OnShowVideo.RemoveListener(this, kShowVideo);
        GameEvents::OnLevelComplete.RemoveListener(this, &UIManager::OnLevelComplete);
        GameEvents::OnUITransition.RemoveListener(this, &UIManager::OnUITransition);
    }
    StopAllCoroutines();
    engine::ReleaseInstance(Instance, this);
}

void UIManager::SetupMainMenu() {
    for (size_t i = 0; i < threadButtons.size(); ++i) {
        // Copied into the tap handler by value, so each button keeps its own story index after the
        // loop has moved on.
        const int story = static_cast<int>(i);
        OnTap(threadButtons[i], [this, story] {
            if (isAnimating) {
                LogManager::Log("isAnimating is returning");
                return;
            }
            OpenLevelSelect(story);
            GameEvents::OnButtonClick.Raise();
        });
        UpdateNewTag(story);
    }
}

void UIManager::Wire() {
    GameEvents::OnAnswerAdvance.AddListener(this, &UIManager::ShowCorrectPanel);
    GameEvents::OnAnswerWrong.AddListener(this, &UIManager::OnAnswerWrong);
    GameEvents::OnShowVideo.AddListener(this, kShowVideo, [] {
        if (AdManager::instance) AdManager::instance->ShowAdRoutine();
    });
    GameEvents::OnLevelComplete.AddListener(this, &UIManager::OnLevelComplete);
    GameEvents::OnUITransition.AddListener(this, &UIManager::OnUITransition);
    wired_ = true;
    OnTap(waitButton, [this] { WaitButton(); });
    OnTap(watchAdButton, [this] { WatchAdButton(); });
    OnTap(FreeRetryAdButton, [this] { WatchAdButton(); });
    OnTap(watchVideoAndRetryButton, [this] { WatchVideoAndRetryButton(); });
    OnTap(okButton, [this] { OkButton(); });
    OnTap(closeButton, [this] {
        GameEvents::OnButtonClick.Raise();
        HandleCloseButton();
    });
    if (closeButton) closeButton->SetInteractable(true);
}

// Switch raises OnUITransition; this listener passes it on as the sound event.
void UIManager::OnUITransition() {
    GameEvents::OnUITransitionSound.Raise();
}

void UIManager::OnLevelComplete() {
    Switch(questionPanel.get(), mainMenuPanel.get());
}

void UIManager::OnAnswerWrong() {
    SwitchToRetry(questionPanel.get());
}

void UIManager::UpdateNewTag(int storyIdx) {
    if (storyIdx < 0 || storyIdx >= static_cast<int>(threadButtons.size()) || !threadButtons[storyIdx])
        return;
    engine::GameObject* tag = threadButtons[storyIdx]->gameObject().FindChild("NewTag");
    if (!tag || !Rules()) return;
    // With saved progress 2, the tag shows once the next unlocked level is 3 or higher; with
    // nothing saved, it shows from level 0.
    tag->SetActive(Rules()->GetNextUnlockedLevel(storyIdx) >= SaveSystem::LoadProgress(storyIdx) + 1);
}

void UIManager::Set(engine::CanvasGroup* cg, bool open) {
    if (!cg) {
        LogManager::Error("One of panels is null");
        return;
    }
    cg->alpha = open ? 1.f : 0.f;
    cg->interactable = open;
    cg->blocksRaycasts = open;
    // The main menu's object is never switched off here, only made transparent and closed to
    // input; the other panels' objects go off with them.
    if (open || cg != mainMenuPanel.get()) cg->gameObject().SetActive(open);
}

void UIManager::Switch(engine::CanvasGroup* from, engine::CanvasGroup* to, std::function<void()> onComplete) {
    if (AdManager* ads = AdManager::instance) {
        if (to && (to == mainMenuPanel.get() || to == levelSelectPanel.get()))
            ads->ShowBanner();
        else
            ads->HideBanner();
    }
    rewardShouldAdd = true;
    // A switch asked for while another is running is refused here as well, and its onComplete is
    // not called.
    if (!from || !to || isAnimating) {
        LogManager::Error("One of panels is null on switch");
        return;
    }
    isAnimating = true;
    GameEvents::OnUITransition.Raise();
    Set(from, false);
    Set(to, true);
    // The panels have already changed; the coroutine only times the lock and then runs onComplete.
    transition_ = StartCoroutine(Transition(to, std::move(onComplete)));
}

engine::Routine UIManager::Transition(engine::CanvasGroup*, std::function<void()> onComplete) {
    co_await engine::WaitForSeconds(panelTransitionDuration);
    // Released before onComplete runs, so that the callback can itself start the next Switch.
    isAnimating = false;
    if (onComplete) onComplete();
}

void UIManager::SwitchAllToMain() {
    // Has to come before the panels close, because Shows would answer false for the correct panel
    // afterwards.
    if (Shows(correctPanel.get())) TakePendingReward();
    // Unlike Switch, this does not check isAnimating, so the return to the menu also works in the
    // middle of a transition.
    isAnimating = true;
    for (engine::CanvasGroup* panel :
         {levelSelectPanel.get(), questionPanel.get(), retryPanel.get(), correctPanel.get()})
        Set(panel, false);
    Set(mainMenuPanel.get(), true);
    for (size_t i = 0; i < threadButtons.size(); ++i) UpdateNewTag(static_cast<int>(i));
    transition_ = StartCoroutine(Transition(mainMenuPanel.get(), {}));
}

// The flag is cleared before paying, so a pause followed by a close or destruction pays once.
// Without the rules the reward stays pending for a later call.
void UIManager::TakePendingReward() {
    if (!pendingReward_ || !Rules()) return;
    pendingReward_ = false;
    Rules()->AddCoinHandle();
    Rules()->AddCharacterRewardsHnadle();
}

// The first shown panel in this order wins. The question panel is not in the list, so nullptr is
// also the answer when only that one shows.
engine::CanvasGroup* UIManager::VisiblePanel() const {
    for (engine::CanvasGroup* panel :
         {mainMenuPanel.get(), retryPanel.get(), correctPanel.get(), levelSelectPanel.get()})
        if (Shows(panel)) return panel;
    return nullptr;
}

// Settles what the open panel still owes, stops the timer, then either leaves the quiz from the
// main menu or returns to the menu. The panel checks must run before SwitchAllToMain, which hides
// the panels they ask about.
void UIManager::HandleCloseButton() {
    const int s = Rules() ? Rules()->storyIndex : 0;
    const int q = Rules() ? Rules()->questionIndex : 0;
    if (Shows(correctPanel.get()) && currentQuestion && currentQuestion->HasGemReward &&
        !SaveSystem::HasTakenMiniGameReward(s, q)) {
        CollectDiamonds();
        RewardManager::AddGemReward(s, q);
    }
    // Closing the retry panel counts as choosing to wait: the choice is stored and the retry time
    // set to now plus effectiveWait. With a wait of 60, CanRetry stays false for the next 60
    // seconds unless the time is rewritten.
    if (Shows(retryPanel.get())) {
        SaveSystem::SetRetryChoiceMade(s, q, true);
        SaveSystem::SetRetryTime(
            s, q,
            engine::DeviceClock::UtcNow() + std::chrono::duration_cast<engine::SystemTime::duration>(
                                                std::chrono::duration<double>(effectiveWait)));
    }
    if (diamondHolder) diamondHolder->SetActive(false);
    if (timerUpdateCoroutine) StopCoroutine(timerUpdateCoroutine);
    timerUpdateCoroutine = {};
    // Shows is asked before any panel changes, so one tap on another panel leads to the menu and
    // only a further tap there leaves.
    if (Shows(mainMenuPanel.get())) {
        HideQuizBanner();
        StartCoroutine(LoadSceneAsync());
        NewOneTimeOfferManager::Reset();
        return;
    }
    SwitchAllToMain();
    UpdateMainBackground(true, true);
}

engine::Routine UIManager::LoadSceneAsync() {
    if (VuraDezMiniGameManager* entry = VuraDezMiniGameManager::Instance) {
        entry->UnMuteUfo();
        entry->MuteBoxSound = false;
    }
    // Keeps a second tap from starting a second load during the wait below.
    if (closeButton) closeButton->SetInteractable(false);
    std::shared_ptr<engine::AsyncOperation> load =
        engine::SceneManager::Get().LoadSceneAsync(kMainSceneIndex);
    // Loading goes on in the background, but the new scene may not take over until the hold of
    // half a second has passed.
    if (load) load->allowSceneActivation = false;
    co_await engine::WaitForSeconds(kExitHoldSeconds);
    if (load) load->allowSceneActivation = true;
    HideQuizBanner();
    VuraDezMiniGameManager::InDuriRarForRank = false;
}

// Reports the first shown panel, testing the question panel first and the main menu last. Story is
// -1 without the rules, question is -1 also without a current question, and the gem text is empty
// while its object is off.
nlohmann::json UIManager::DumpState() const {
    const char* panel = Shows(questionPanel.get())      ? "question"
                        : Shows(correctPanel.get())     ? "correct"
                        : Shows(retryPanel.get())       ? "retry"
                        : Shows(levelSelectPanel.get()) ? "levelSelect"
                        : Shows(mainMenuPanel.get())    ? "mainMenu"
                                                        : "none";
    return {{"panel", panel},
            {"story", Rules() ? Rules()->storyIndex : -1},
            {"question", currentQuestion && Rules() ? Rules()->questionIndex : -1},
            {"SelectedThread", SelectedThread},
            {"SelectedLevel", SelectedLevel},
            {"optionOrder", optionOrder},
            {"isAnimating", isAnimating},
            {"pendingReward", pendingReward_},
            {"feedback", feedbackText ? feedbackText->text : ""},
            {"gemText", GemReward && GemReward->activeSelf() && GemRewardText ? GemRewardText->text : ""},
            {"retryText", retryTimerText ? retryTimerText->text : ""},
            {"watchAdText", watchAdButtonText ? watchAdButtonText->text : ""},
            {"levelButtons", DumpLevels()},
            {"figures", DumpFigures()},
            {"correctEffect", correctAnswerEffect && correctAnswerEffect->isPlaying()},
            {"wrongEffect", wrongAnswerEffect && wrongAnswerEffect->isPlaying()},
            {"menu", DumpMenu()}};
}
