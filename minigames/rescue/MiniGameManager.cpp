/*
 * Decides from the player's level how the entry button of the rescue game looks, announces newly
 * opened levels and switches the scene over to the game. A check begins one frame after Start or
 * through StartCheck, sets the button with ShowButton and, once the level is high enough, goes on
 * to one of two announcements. Both wait until no window or overlay is up and end in ShowBadge.
 * The saved unlock key remembers what was announced, while the static badgeDue carries the badge
 * from one check to the next until SwitchGame clears it.
 */
#include "minigames/rescue/MiniGameManager.h"

#include <string>

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/UplayerPrefs.h"
#include "minigames/quiz/VuraDezMiniGameManager.h"
#include "minigames/rescue/Map.h"
#include "minigames/rescue/MiniSave.h"
#include "minigames/rescue/Parking.h"
#include "playfield/ParkingLotManager.h"
#include "services/AppLovinAds.h"
#include "services/FirebaseAnalytics.h"
#include "session/GameManager.h"
#include "session/LevelManager.h"
#include "ui/GameHudController.h"
#include "ui/HudEvenetHandler.h"
#include "ui/TourElementHandler.h"
#include "ui/TutorialManager.h"
#include "ui/TutorialRepository.h"
#include "ui/UnlockedIemGuiController.h"
#include "ui/VideoVariablesContainer.h"

namespace {

// Statics outlive the manager object, so their starting values are registered here; a new static
// of this class that changes at run time belongs in this list too.
engine::StaticReset reset([] {
    MiniGameManager::ins = nullptr;
    MiniGameManager::InMiniMergeGameForLimitedTimeOffer = false;
    MiniGameManager::InMiniMergeGameForRank = false;
    MiniGameManager::showNextMini = false;
    MiniGameManager::badgeDue = false;
});

// Each pause is used twice in its announcement: once before looking at the screen and again after
// each time the screen was found busy.
constexpr double kFirstPauseSeconds = 1;
constexpr double kRaisedPauseSeconds = 0.5;

// The value under this key is the highest level already announced, not a yes or no.
std::string UnlockKey() {
    return ToString(ENUM_prefsKeys::MiniGameUnlockGame);
}

// Without a level manager the index is 0, which is below kGreyFromLevel, so the button stays
// hidden.
int LevelIndex() {
    return LevelManager::ins ? LevelManager::ins->currentLevel.index : 0;
}

bool Up(const engine::Ref<engine::GameObject>& object) {
    return object && object->activeInHierarchy();
}

// Either the blocker or the dark panel is enough. With no tour handler nothing counts as up, so a
// wait on this ends.
bool OverlayUp() {
    const TourElementHandler* tour = TourElementHandler::ins;
    return tour &&
           (Up(tour->blocker) || (tour->darkPanel && tour->darkPanel->gameObject().activeInHierarchy()));
}

// No HUD handler counts as closed; otherwise WaitForFreeScreen would wait for as long as there is
// none.
bool WindowsClosed() {
    return !HudEvenetHandler::ins || HudEvenetHandler::ins->IsUiDeactive();
}

// A button without an image or a text is painted as far as it goes.
void Paint(engine::GameObject& button, engine::Color color) {
    if (auto* image = button.GetComponent<engine::Image>()) image->color = color;
    if (auto* text = button.GetComponentInChildren<engine::Text>(true)) text->color = color;
}

}  // namespace

void MiniGameManager::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void MiniGameManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

// The game's start loads the player's level after every start of this frame.
void MiniGameManager::Start() {
    StartCoroutine(CheckWhenLoaded());
}

// Goes through StartCheck instead of awaiting the check itself, so that check_ holds the routine
// and a later check can replace it.
engine::Routine MiniGameManager::CheckWhenLoaded() {
    co_await engine::NextFrame();
    StartCheck();
}

// Asks for the object's own active flag, which does not depend on its parents.
bool MiniGameManager::IsInMiniGame() {
    return Parking::Instance && Parking::Instance->gameObject().activeSelf();
}

void MiniGameManager::StartCheck() {
    if (!gameObject().activeInHierarchy()) return;
    // The earlier check may still be waiting for a free screen; left running, it would announce
    // beside the new one.
    if (check_) StopCoroutine(check_);
    check_ = StartCoroutine(CheckGameAvailable());
}

void MiniGameManager::ShowButton(ButtonLook look) {
    // Stored before the test for a button, because ShowBadge and DumpState read it.
    look_ = look;
    if (!miniGameButton) return;
    miniGameButton->SetActive(look != ButtonLook::Hidden);
    // Taking badgeDue into account lets the badge return after the check has hidden and shown the
    // button again.
    if (newTag) newTag->SetActive(look == ButtonLook::Live && badgeDue);
    if (look == ButtonLook::Hidden) return;
    Paint(*miniGameButton, look == ButtonLook::Live ? kLive : kGrey);
    auto* button = miniGameButton->GetComponent<engine::Button>();
    if (!button) return;
    // The button is set anew at each check. Without this the listeners would pile up, and a button
    // that went from grey to live would still show the unlock message on a click.
    button->onClick.RemoveAllListeners();
    if (look == ButtonLook::Live) {
        button->onClick.AddListener([this] { SwitchGame(true); });
    } else {
        button->onClick.AddListener([] {
            if (GameHudController::ins)
                GameHudController::ins->ShowMsg("Unlock level " + std::to_string(gameUnlockLevel) +
                                                " to play captain adventures!");
        });
    }
}

// Without its entry button (the event race's scene) the game cannot be entered, so nothing is
// announced either.
engine::Routine MiniGameManager::CheckGameAvailable() {
    if (!miniGameButton) co_return;
    // Clears the look left by an earlier check, so the early return below leaves the button
    // hidden.
    ShowButton(ButtonLook::Hidden);
    const int level = LevelIndex();
    // With the limits 5 and 12, index 4 hides the button, 5 to 11 show it grey and 12 makes it
    // live.
    if (level < kGreyFromLevel) co_return;
    if (level < gameUnlockLevel) {
        ShowButton(ButtonLook::Grey);
        co_return;
    }
    ShowButton(ButtonLook::Live);
    // A missing entry reads -1; it and a stored 0 both mean that nothing was announced yet.
    const int announced = UplayerPrefs::GetInt(UnlockKey(), -1);
    if (announced <= 0) {
        co_await AnnounceFirstTime();
        co_return;
    }
    const int highest = Map::GetHighestAvailable();
    // With 3 announced and 5 now available, a single announcement covers both new levels; with 5
    // announced the check ends here.
    if (announced >= highest) co_return;
    co_await AnnounceRaised(highest);
}

engine::Routine MiniGameManager::AnnounceFirstTime() {
    HudEvenetHandler* hub = HudEvenetHandler::ins;
    if (UnlockItem) {
        // The HUD's own window is opened through the HUD; any other object is simply switched on.
        if (hub && UnlockItem == hub->unlockTourItemWindow) {
            hub->OpenUnlockTourItemPage();
        } else {
            UnlockItem->SetActive(true);
        }
    }
    if (UnlockedIemGuiController::ins) UnlockedIemGuiController::ins->SetMiniGameGui();
    co_await engine::WaitForSeconds(kFirstPauseSeconds);
    co_await WaitForFreeScreen(kFirstPauseSeconds);
    // Written only after the wait, so an announcement cut short before this point is made again by
    // the next check.
    UplayerPrefs::SetInt(UnlockKey(), Map::GetHighestAvailable());
    showNextMini = true;
    if (TutorialManager::ins) TutorialManager::ins->lockObject = true;
    // Without the repository or the step the guide words are left out, but the badge still
    // appears.
    const std::optional<TutorialStep> step = TutorialRepository::Instance
                                                 ? TutorialRepository::Instance->GetStep(kAnnouncementStep)
                                                 : std::nullopt;
    if (TourElementHandler::ins && step)
        TourElementHandler::ins->SetJustinInfo(step->description, kAnnouncementStep, step->charPos);
    ShowBadge();
}

engine::Routine MiniGameManager::AnnounceRaised(int highest) {
    // Written before the waits, unlike in AnnounceFirstTime: a check started meanwhile finds the
    // level announced and does not log the event again.
    UplayerPrefs::SetInt(UnlockKey(), highest);
    FirebaseAnalytics::LogEvent("Mini_Highest_Lv_" + std::to_string(highest));
    co_await engine::WaitForSeconds(kRaisedPauseSeconds);
    co_await WaitForFreeScreen(kRaisedPauseSeconds);
    ShowBadge();
}

// Returns at once when the screen is free. Otherwise it waits for the overlay, then for the
// windows, then pauses and looks at both again, since a window can open while the overlay is
// awaited or during the pause.
engine::Routine MiniGameManager::WaitForFreeScreen(double pauseSeconds) {
    while (!WindowsClosed() || OverlayUp()) {
        co_await engine::WaitWhile(OverlayUp);
        co_await engine::WaitUntil(WindowsClosed);
        co_await engine::WaitForSeconds(pauseSeconds);
    }
}

void MiniGameManager::ShowBadge() {
    // Remembered even when the button is not live, so that ShowButton can put the badge on later.
    badgeDue = true;
    if (VideoVariablesContainer::ins)
        VideoVariablesContainer::ins->lastUnlockedMinigameLvl =
            Map::HighestAvailableFor(MiniMergeGame::Scripts::MiniSave::HighestLevel());
    if (newTag && look_ == ButtonLook::Live) newTag->SetActive(true);
}

void MiniGameManager::SwitchGame(bool isMiniGame) {
    if (AppLovinAds* ads = AppLovinAds::ins) {
        ads->DestroyMainPageBanner();
        ads->DestroyAllBanners();
    }
    // Saves before the main objects are switched off below, while the main game still stands.
    if (GameManager::ins) GameManager::ins->SaveToPrefab();
    if (VuraDezMiniGameManager::Instance) VuraDezMiniGameManager::Instance->MuteUfo();
    for (auto& object : mainGameObjects)
        if (object) object->SetActive(!isMiniGame);
    // The lot is made at the scene's root when the board loads, after the scene was built.
    if (ParkingLotManager::ins && ParkingLotManager::ins->currentInstantiatedParking)
        ParkingLotManager::ins->currentInstantiatedParking->SetActive(!isMiniGame);
    // Entering uses up the announcement; otherwise the next check would show the badge again.
    badgeDue = false;
    if (newTag) newTag->SetActive(false);
    if (HudEvenetHandler::ins) HudEvenetHandler::ins->CloseUfoWindow();
    if (miniGameParent) miniGameParent->SetActive(true);
    InMiniMergeGameForLimitedTimeOffer = true;
    InMiniMergeGameForRank = true;
}

engine::Vector3 MiniGameManager::GetButtonPos() const {
    if (!miniGameButton) return {};
    // The button's middle, whatever its pivot, so that a hand put there stands on it.
    if (const auto* rect = miniGameButton->GetComponent<engine::RectTransform>()) {
        // Corners 0 and 2 lie diagonally opposite, so half their sum is the middle: (2, 1) and (6,
        // 3) give (4, 2).
        const auto corners = rect->GetWorldCorners();
        return (corners[0] + corners[2]) * 0.5f;
    }
    // Without a rectangle only the object's own position is left to go by.
    return miniGameButton->transform().position();
}

// "checking" stays true while an announcement waits for a free screen, since the check awaits it.
nlohmann::json MiniGameManager::DumpState() const {
    const char* look = look_ == ButtonLook::Live ? "live" : look_ == ButtonLook::Grey ? "grey" : "hidden";
    return {{"isInMiniGame", IsInMiniGame()},
            {"button", look},
            {"showNextMini", showNextMini},
            {"badgeDue", badgeDue},
            {"InMiniMergeGameForLimitedTimeOffer", InMiniMergeGameForLimitedTimeOffer},
            {"InMiniMergeGameForRank", InMiniMergeGameForRank},
            {"checking", IsRunning(check_)}};
}
