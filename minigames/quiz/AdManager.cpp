/*
 * Takes the player from a failed quiz question through a rewarded video and back to the question
 * panel. ShowWatchVideoOption loads the story and question and raises the show-video event;
 * VideoStep then either grants at once or waits for the ads callback, and both ways end in
 * GrantReward. No question is passed along: each step reads the current indices from QuestManager.
 * The banner has its own path, a routine that waits for the splash to go, and granting a reward
 * takes it down.
 */
#include "minigames/quiz/AdManager.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "engine/ui/CanvasGroup.h"
#include "foundations/LogManager.h"
#include "minigames/quiz/GameEvents.h"
#include "minigames/quiz/QuestManager.h"
#include "minigames/quiz/SaveSystem.h"
#include "minigames/quiz/UIManager.h"
#include "minigames/quiz/VuraDezMiniGameManager.h"
#include "services/AppLovinAds.h"
#include "ui/GameHudController.h"

namespace {

engine::StaticReset reset([] { AdManager::instance = nullptr; });

bool SplashShows() {
    const VuraDezMiniGameManager* entry = VuraDezMiniGameManager::Instance;
    return entry && entry->SplashIdleGame && entry->SplashIdleGame->activeInHierarchy();
}

}  // namespace

void AdManager::Awake() {
    engine::ClaimFirstInstance(instance, this);
}

void AdManager::OnDestroy() {
    engine::ReleaseInstance(instance, this);
}

void AdManager::ShowWatchVideoOption(int story, int question) {
    if (UIManager* ui = UIManager::Instance) ui->SelectedThread = story;
    if (QuestManager* rules = QuestManager::Instance) {
        rules->StartStory(story);
        rules->LoadQuestion(question);
    }
    GameEvents::OnShowVideo.Raise();
}

void AdManager::ShowAdRoutine() {
    VideoStep();
    GameEvents::OnAdStarted.Raise();
}

void AdManager::VideoStep() {
    const QuestManager* rules = QuestManager::Instance;
    if (rules && rules->storyIndex == 0 && rules->questionIndex == 0) {
        GrantReward();
        return;
    }
    AppLovinAds* ads = AppLovinAds::ins;
    if (!ads) {
        LogManager::Error("No ads service for the quiz's video");
        return;
    }
    // The answer may come after the quiz has been left and this object is gone.
    engine::Ref<AdManager> self(this);
    ads->ShowRewardBasedAd([self](bool rewarded) {
        if (!self) return;
        if (rewarded) {
            self->GrantReward();
            return;
        }
        if (GameHudController::ins) GameHudController::ins->ShowMsg(kNoVideo);
    });
}

// A missing QuestManager makes both indices 0, so the grant then applies to the first question of
// the first story.
void AdManager::GrantReward() {
    HideBanner();
    QuestManager* rules = QuestManager::Instance;
    const int s = rules ? rules->storyIndex : 0;
    const int q = rules ? rules->questionIndex : 0;
    // A completed question keeps its saved record; otherwise the failed mark and the chosen answer
    // are both cleared.
    if (!SaveSystem::IsLevelCompleted(s, q)) {
        SaveSystem::ClearFailedStatus(s, q);
        SaveSystem::ClearSelectedAnswer(s, q);
    }
    GameEvents::OnAdCompleted.Raise();
    UIManager* ui = UIManager::Instance;
    if (!ui) return;
    if (engine::CanvasGroup* visible = ui->VisiblePanel()) ui->Switch(visible, ui->questionPanel.get());
    ui->SetupCharacters("Question");
}

void AdManager::ShowBanner() {
    StartCoroutine(BannerWhenSplashGone());
}

engine::Routine AdManager::BannerWhenSplashGone() {
    while (SplashShows()) co_await engine::NextFrame();
    // The ads service is looked up only after the wait, which can last many frames.
    if (!SaveSystem::HasSeenDemo(0) || !AppLovinAds::ins) co_return;
    StartCoroutine(AppLovinAds::ins->RequestDuriRarPageBanner());
}

void AdManager::HideBanner() {
    if (AppLovinAds::ins) AppLovinAds::ins->DestroyDuriRarPageBanner();
}
