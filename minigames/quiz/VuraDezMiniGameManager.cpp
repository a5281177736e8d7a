/*
 * Leads the player from the main game into the quiz panel. Each availability check sets the HUD
 * button's look from the top free vehicle and rewires its tap, and at the live stage it may also
 * start the entry tutorial. That tutorial waits until other windows are gone, then lays a tap
 * catcher over the button. Button and catcher both end in StartSplash, whose single routine clears
 * the tutorial, silences the UFO, swaps the two games' objects and fills a progress bar. The
 * routine handles and the pointing flag keep these paths from running twice or undoing what they
 * did not set up.
 */
#include "minigames/quiz/VuraDezMiniGameManager.h"

#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "minigames/quiz/GameEvents.h"
#include "minigames/quiz/QuestManager.h"
#include "minigames/quiz/SaveSystem.h"
#include "playfield/CarRepository.h"
#include "services/AppLovinAds.h"
#include "services/BannerManager.h"
#include "services/ConsentMenu.h"
#include "services/FirebaseAnalytics.h"
#include "services/FirebaseLogs.h"
#include "session/GameManager.h"
#include "session/SplashManager.h"
#include "session/UfoController.h"
#include "ui/GameHudController.h"
#include "ui/HudEvenetHandler.h"
#include "ui/TourElementHandler.h"
#include "ui/TutorialElementPosition.h"
#include "ui/TutorialManager.h"
#include "ui/TutorialRepository.h"
#include "ui/UnlockedIemGuiController.h"

namespace {

// These are class statics, so creating a new manager does not put them back to their initial
// values.
engine::StaticReset reset([] {
    VuraDezMiniGameManager::Instance = nullptr;
    VuraDezMiniGameManager::InDuriRarForLimitedTimeOffer = false;
    VuraDezMiniGameManager::InDuriRarForRank = false;
});

// Tests the whole hierarchy, so a window under an inactive parent does not count as showing, and
// neither does an unset one.
bool Shows(const engine::Ref<engine::GameObject>& object) {
    return object && object->activeInHierarchy();
}

// With false only the quiz page's banner goes; with true the main page's and all the others go
// too.
void DropQuizBanners(bool all) {
    AppLovinAds* ads = AppLovinAds::ins;
    if (!ads) return;
    ads->DestroyDuriRarPageBanner();
    if (!all) return;
    ads->DestroyMainPageBanner();
    ads->DestroyAllBanners();
}

// The UFO comes and goes during play; without a set object, the one flying now.
engine::AudioSource* UfoSound(const engine::Ref<engine::GameObject>& ufo) {
    // A set object settles the matter: if it has no AudioSource the result is null, and no flying
    // UFO is searched for.
    if (ufo) return ufo->GetComponent<engine::AudioSource>();
    const UfoController* flying = engine::GameObject::FindObjectOfType<UfoController>(false);
    return flying ? flying->gameObject().GetComponent<engine::AudioSource>() : nullptr;
}

}  // namespace

void VuraDezMiniGameManager::Awake() {
    engine::ClaimFirstInstance(Instance, this);
}

// The game's start loads the top vehicle after every start of this frame.
engine::Routine VuraDezMiniGameManager::CheckWhenLoaded() {
    co_await engine::NextFrame();
    CheckGameAvailable();
}

void VuraDezMiniGameManager::Start() {
    // Checked now so the button has a look in this frame, and again a frame later with the loaded
    // vehicle. Repeating is fine because each check rebuilds the button from hidden.
    CheckGameAvailable();
    StartCoroutine(CheckWhenLoaded());
    GameEvents::OnNextLevel.AddListener(this, &VuraDezMiniGameManager::CheckGameAvailable);
    GameEvents::OnAnswerAdvance.AddListener(this, &VuraDezMiniGameManager::CheckNewTag);
    // Remembered so that OnDestroy removes the listeners only if Start has added them.
    subscribed_ = true;
}

void VuraDezMiniGameManager::OnDestroy() {
    if (subscribed_) {
        GameEvents::OnNextLevel.RemoveListener(this, &VuraDezMiniGameManager::CheckGameAvailable);
        GameEvents::OnAnswerAdvance.RemoveListener(this, &VuraDezMiniGameManager::CheckNewTag);
    }
    engine::ReleaseInstance(Instance, this);
}

// With the thresholds 2 and 7, plane 1 leaves the button hidden, planes 2 to 6 show it grey with a
// hint on tap, and plane 7 or higher makes it live.
void VuraDezMiniGameManager::CheckGameAvailable() {
    if (!miniGameButton) return;
    miniGameButton->SetActive(false);
    look_ = Look::Hidden;
    const int plane = CarRepository::lastFreeCar;
    // The button stays hidden on this path, but the new-tag is still brought up to date.
    if (plane < kGreyFromPlane) {
        CheckNewTag();
        return;
    }
    // Tint, tap and look start with the grey values; the live branch below replaces all three.
    float tint = kGreyTint;
    std::function<void()> tap = [] {
        if (GameHudController::ins)
            GameHudController::ins->ShowMsg("Unlock plane " + std::to_string(kUnlockPlane) +
                                            " to play poor or rich mini game!");
    };
    look_ = Look::Grey;
    // The seen flag is written only once the hand is placed. A tutorial that ended before that
    // point is therefore started again by a later check.
    if (plane >= kUnlockPlane) {
        // One tutorial routine at a time: each check would otherwise open the window again.
        if (!SaveSystem::HasSeenMiniGameToturial() && !IsRunning(tutorial_) &&
            gameObject().activeInHierarchy())
            tutorial_ = StartCoroutine(StartTutorialMiniGame());
        tint = 1;
        tap = [this] { StartSplash(); };
        look_ = Look::Live;
    }
    miniGameButton->SetActive(true);
    const engine::Color color{tint, tint, tint, 1};
    if (auto* image = miniGameButton->GetComponentInChildren<engine::Image>(true)) image->color = color;
    if (auto* text = miniGameButton->GetComponentInChildren<engine::Text>(true)) text->color = color;
    if (auto* button = miniGameButton->GetComponentInChildren<engine::Button>(true)) {
        // The old tap has to go first. Otherwise a button checked at plane 6 and again at plane 7
        // would both show the unlock message and start the splash on one tap.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener(tap);
    }
    CheckNewTag();
}

void VuraDezMiniGameManager::CheckNewTag() {
    if (!newTag) return;
    // Without a QuestManager the tag is switched off rather than left in its last state.
    newTag->SetActive(QuestManager::Instance && QuestManager::Instance->GetNewUnlockedLevel());
}

// UnlockedItem is among the windows, and the tutorial opens that one itself, so its wait also
// lasts until that window has closed.
bool VuraDezMiniGameManager::AnyWindowShows() const {
    if (SplashManager::ins && Shows(SplashManager::ins->splashScreenPage)) return true;
    if (Shows(ConsentMenu::staticMenu)) return true;
    if (IAP::BannerManager::ins && Shows(IAP::BannerManager::ins->offlineEarningPage)) return true;
    for (const auto* window :
         {&NewFreeCarWindow, &LevelUpWindow, &UnlockedItem, &CarSale, &OneTimeOffer, &RateUs})
        if (Shows(*window)) return true;
    return false;
}

engine::Routine VuraDezMiniGameManager::StartTutorialMiniGame() {
    // Stays raised through the pause, the wait and the pointing; the splash routine lowers it at
    // its end.
    if (TutorialManager::ins) TutorialManager::ins->IsExternalTutorialRunning = true;
    co_await engine::WaitForSeconds(kTutorialPauseSeconds);
    if (UnlockedItem) UnlockedItem->SetActive(true);
    if (UnlockedIemGuiController::ins) UnlockedIemGuiController::ins->SetIdleMiniGameGui();
    // At least one end of frame passes before the first look at the windows, then they are checked
    // once per frame.
    do {
        co_await engine::WaitForEndOfFrame();
    } while (AnyWindowShows());
    PointAtButton();
}

void VuraDezMiniGameManager::PointAtButton() {
    TourElementHandler* tour = TourElementHandler::ins;
    const TutorialElementPosition* elements = TutorialElementPosition::ins;
    // Leaving here, or at the missing element below, skips the seen mark, so the tutorial can be
    // tried again.
    if (!tour || !elements || !tour->handObject) return;
    const STRUCT_tourElementPos& element = elements->elementPosition[kTutorialElement];
    if (!element.pos) return;
    // The element's middle, whatever its pivot.
    const auto corners = element.pos->GetWorldCorners();
    // Halfway between two opposite corners: (100, 40) and (300, 100) give (200, 70).
    const engine::Vector3 centre = (corners[0] + corners[2]) * 0.5f;
    // The hand is placed in world space and its anchored position read back. That converts the
    // point into the interface coordinates used for the spotlight, the hand state and the catcher.
    tour->handObject->SetPosition({centre.x, centre.y, 0});
    const engine::Vector2 anchored = tour->handObject->anchoredPosition();
    position = {anchored.x, anchored.y, 0};
    tour->SetDarkPanel(element.scale, position, false);
    tour->SetHandState(1, position, {}, {}, false);
    if (engine::Button* catcher = tour->buttonHandler.get()) {
        // Centred anchors and pivot make the anchored position an offset between centres; with
        // other anchors the same numbers would put the catcher elsewhere.
        auto& rect = engine::RectTransform::Require(catcher->gameObject());
        rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect.SetPivot({0.5f, 0.5f});
        rect.SetAnchoredPosition({position.x, position.y});
        rect.SetSizeDelta(element.pos->size() * TourElementHandler::kTourCatcherFactor);
        catcher->onClick.AddListener([this] { StartSplash(); });
    }
    // Marked when the hand appears, not when it is tapped, so a player who quits at this point
    // does not get the tutorial again.
    SaveSystem::MarkHasSeenMiniGameToturial();
    if (tour->buttonHandler) tour->buttonHandler->gameObject().SetActive(true);
    pointing_ = true;
}

void VuraDezMiniGameManager::HideTutorialPointer() {
    // Without this test an ordinary entry would strip the tour's catcher of listeners that some
    // other step had put there.
    if (!pointing_) return;
    pointing_ = false;
    TourElementHandler* tour = TourElementHandler::ins;
    if (!tour) return;
    if (engine::Button* catcher = tour->buttonHandler.get()) {
        catcher->onClick.RemoveAllListeners();
        catcher->gameObject().SetActive(false);
    }
    // Delayed: the main game's tutorial is not moved on to its next step by this one's end.
    tour->DeactiveTutorial(true);
}

void VuraDezMiniGameManager::StartSplash() {
    // Further taps during a running splash are ignored, and an inactive object starts no routine.
    if (IsRunning(splash_) || !gameObject().activeInHierarchy()) return;
    splash_ = StartCoroutine(PlaySplashThenStartGame());
}

engine::Routine VuraDezMiniGameManager::PlaySplashThenStartGame() {
    HideTutorialPointer();
    DropQuizBanners(true);
    MuteUfo();
    MuteBoxSound = true;
    // The splash goes up before SwitchGame so that the swap happens behind it. The quiz panel is
    // already active while the bar fills.
    if (SplashIdleGame) SplashIdleGame->SetActive(true);
    FirebaseAnalytics::LogEvent(FirebaseLogs::DuriRarOpenEvent);
    if (miniGameSplash) miniGameSplash->state().SetAnimation(0, "long", true);
    SwitchGame(1);
    double elapsed = 0;
    if (progressSlider) progressSlider->SetValue(0);
    // With a duration of 3.5, an elapsed time of 1.75 gives 0.5. The last step can overshoot, so
    // the bar is set to exactly 1 afterwards. A duration of 0 skips the loop and with it the
    // division.
    while (elapsed < splashDuration) {
        elapsed += engine::Time::deltaTime;
        if (progressSlider) progressSlider->SetValue(static_cast<float>(elapsed / splashDuration));
        co_await engine::NextFrame();
    }
    if (progressSlider) progressSlider->SetValue(1);
    if (SplashIdleGame) SplashIdleGame->SetActive(false);
    if (TutorialManager::ins) TutorialManager::ins->IsExternalTutorialRunning = false;
}

// The main game's objects are on for 0 and the quiz panel for 1; any other value leaves both off.
void VuraDezMiniGameManager::SwitchGame(int v) {
    if (GameHudController::ins) GameHudController::ins->HideTopStatistic();
    // Saved while the main game's objects have not yet been switched by the loop below.
    if (GameManager::ins) GameManager::ins->SaveToPrefab();
    for (auto& object : mainGameObjects)
        if (object) object->SetActive(v == 0);
    if (newTag) newTag->SetActive(false);
    if (HudEvenetHandler::ins) HudEvenetHandler::ins->CloseUfoWindow();
    if (MiniGamePanel) MiniGamePanel->SetActive(v == 1);
    DropQuizBanners(false);
    InDuriRarForLimitedTimeOffer = true;
    InDuriRarForRank = true;
}

void VuraDezMiniGameManager::StartTutorial(int index) {
    // Does nothing unless the QuestManager is there and reports a first-time player.
    if (!QuestManager::Instance || !QuestManager::Instance->GetStateOfFirstTimePlaying()) return;
    if (TutorialManager::ins) {
        TutorialManager::ins->SetCurrentTutorial(index);
        TutorialManager::ins->lockObject = true;
    }
    // No repository and no step for the index are treated alike: the index is set, but no text is
    // shown.
    const std::optional<TutorialStep> step =
        TutorialRepository::Instance ? TutorialRepository::Instance->GetStep(index) : std::nullopt;
    if (TourElementHandler::ins && step)
        TourElementHandler::ins->SetJustinInfo(step->description, index, step->charPos);
}

void VuraDezMiniGameManager::MuteUfo() {
    if (engine::AudioSource* sound = UfoSound(Ufo)) {
        // Stop ends the current sound, and the mute keeps a later Play silent too. UnMuteUfo lifts
        // only the mute and does not start the sound again.
        sound->Stop();
        sound->mute = true;
    }
}

void VuraDezMiniGameManager::UnMuteUfo() {
    if (engine::AudioSource* sound = UfoSound(Ufo)) sound->mute = false;
}

nlohmann::json VuraDezMiniGameManager::DumpState() const {
    const char* look = look_ == Look::Live ? "live" : look_ == Look::Grey ? "grey" : "hidden";
    // Unset objects read as false. The objects' own active flags are reported here, so a panel
    // under an inactive parent can still read true.
    return {{"button", look},
            {"newTag", newTag && newTag->activeSelf()},
            {"panel", MiniGamePanel && MiniGamePanel->activeSelf()},
            {"splash", SplashIdleGame && SplashIdleGame->activeSelf()},
            {"tutorialRunning", IsRunning(tutorial_)},
            {"tutorialSeen", SaveSystem::HasSeenMiniGameToturial()},
            {"MuteBoxSound", MuteBoxSound},
            {"InDuriRarForLimitedTimeOffer", InDuriRarForLimitedTimeOffer},
            {"InDuriRarForRank", InDuriRarForRank}};
}
