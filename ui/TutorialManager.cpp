/*
 * Steps the player through a numbered table, holding one current step and storing its id in the
 * prefs. A check waits briefly, saves the step and, if it is due at the given level, starts a
 * window routine that waits for the screen to be free and passes the step to TourElementHandler by
 * guide type. Progress comes back through DelegateEvent and GoToNextTutorial, which make the next
 * id current; the skip methods carry out the requested action in the player's place. lockObject,
 * tutorialMode, windowPending_ and shownStepId_ link these calls across frames, so the order in
 * which they are set matters.
 */
#include "ui/TutorialManager.h"

#include "backend/RestoreGameDataManager.h"

#include <nlohmann/json.hpp>

#include "backend/GooglePlayServiceManager.h"
#include "engine/core/Debug.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "foundations/DevelopmentManager.h"
#include "foundations/ENUM_eventPrefsKeys.h"
#include "foundations/LogManager.h"
#include "foundations/UplayerPrefs.h"
#include "playfield/BoxController.h"
#include "playfield/CarController.h"
#include "playfield/CarDrag.h"
#include "playfield/CarRepository.h"
#include "playfield/ParkedCarController.h"
#include "playfield/ParkingLotManager.h"
#include "playfield/RacePathManager.h"
#include "services/ConsentMenu.h"
#include "services/FirebaseAnalytics.h"
#include "services/FirebaseParameterNames.h"
#include "session/GameManager.h"
#include "session/LevelManager.h"
#include "session/SplashManager.h"
#include "ui/CongratulatonManeger.h"
#include "ui/EventHandleManager.h"
#include "ui/HudEvenetHandler.h"
#include "ui/ParentsRepository.h"
#include "ui/ParticleManager.h"
#include "ui/TourElementHandler.h"
#include "ui/TutorialElementPosition.h"
#include "ui/TutorialRepository.h"

namespace {
engine::StaticReset reset([] { TutorialManager::ins = nullptr; });

// Also the retry interval while a progress page is open, since each retry is a new check that
// begins with this wait.
constexpr double kCheckDelaySeconds = 0.01;
constexpr double kWindowPollSeconds = 0.1;
constexpr double kAfterSplashSeconds = 0.2;
constexpr double kBottomPanelPollSeconds = 3;
constexpr int kRewardTextStep = 18;
// The panel stays through step 13 and goes off from 14 on.
constexpr int kLastBottomPanelStep = 13;
constexpr int kThunderHeldFromStep = 3;
constexpr int kVideoButtonLevel = 5;
constexpr float kBottomRowSpacing = -85;

// Matched against the guideType in the step data, so the numbers must agree with that data. 3 is
// not listed: Present shows nothing for it and leaves the lock and the skip control as they are.
enum GuideType {
    kGuideText = 0,
    kHudPointer = 1,
    kWorldPointer = 2,
    kUnlockedPopup = 4,
    kPassOver = 5,
    kHudPointerAnyRace = 6
};

std::optional<TutorialStep> StepById(int id) {
    if (!TutorialRepository::Instance) return std::nullopt;
    return TutorialRepository::Instance->GetStep(id);
}

// LoadTutorialState uses this count as the id of the last step, which relies on ids running from 1
// without gaps.
int LoadedStepCount() {
    return TutorialRepository::Instance ? static_cast<int>(TutorialRepository::Instance->steps.size()) : 0;
}

std::string SavedStepKey() {
    return RaceKey(ENUM_prefsKeys::CurrentTutorialState);
}

// An empty reference or an inactive parent counts as not showing, so a wait on a missing page ends
// at once.
bool ShowsInHierarchy(const engine::Ref<engine::GameObject>& object) {
    return object && object->activeInHierarchy();
}

bool SplashOrConsentShows() {
    return (SplashManager::ins && ShowsInHierarchy(SplashManager::ins->splashScreenPage)) ||
           ShowsInHierarchy(ConsentMenu::staticMenu);
}

bool ProgressPageOpen() {
    const HudEvenetHandler* hud = HudEvenetHandler::ins;
    return hud && (hud->CurUnlockedPageIsOpen || hud->levelUpPageIsOpen);
}

bool WindowOpen() {
    return HudEvenetHandler::ins && HudEvenetHandler::ins->openWindow;
}

// Reads the page's own active flag, so unlike ShowsInHierarchy an inactive parent does not make it
// count as closed.
bool CongratulationPageShows() {
    const CongratulatonManeger* page = CongratulatonManeger::ins;
    return page && page->congratulatonPage && page->congratulatonPage->activeSelf();
}

// Sets the flag while a window routine waits, and clears it however the routine ends.
class PendingWindow {
  public:
    // Keeps a reference to the caller's flag, so the flag's owner must outlive the routine that
    // holds this object.
    explicit PendingWindow(bool& flag) : flag_(flag) { flag_ = true; }
    ~PendingWindow() { Release(); }
    PendingWindow(const PendingWindow&) = delete;
    PendingWindow& operator=(const PendingWindow&) = delete;
    // Drops the flag early, once. Without held_, the destructor of a window that has already
    // released would clear the flag again, perhaps while a newer window is holding it.
    void Release() {
        if (held_) flag_ = false;
        held_ = false;
    }

  private:
    bool& flag_;
    bool held_ = true;
};

// The last vehicle object standing on the slot, copies of racing vehicles included.
CarDrag* LastVehicleOnSlot(int slotIndex) {
    const ParentsRepository* parents = ParentsRepository::ins;
    engine::GameObject* parent = parents ? parents->instantiatedCarsInParking.get() : nullptr;
    if (!parent) return nullptr;
    CarDrag* found = nullptr;
    // There is no stop at the first match: with two vehicles on slot 1 the later one in the list
    // is returned. Objects already marked destroyed are passed over, so one that was just deleted
    // is not picked.
    for (CarDrag* drag : parent->GetComponentsInChildren<CarDrag>(true))
        if (!drag->gameObject().destroyed() && drag->OriginSlotIndex() == slotIndex) found = drag;
    return found;
}

}  // namespace

void TutorialManager::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void TutorialManager::Start() {
    // -1 stands for a missing entry, so the value 1 is written once and states saved later are
    // kept.
    for (ENUM_prefsKeys key :
         {ENUM_prefsKeys::warpTutorialState, ENUM_prefsKeys::boosterTutorialState,
          ENUM_prefsKeys::questTutorialState, ENUM_prefsKeys::luckySpinTutorialState,
          ENUM_prefsKeys::tournamentTutorialState, ENUM_prefsKeys::showRoomTutorialState})
        if (UplayerPrefs::GetInt(ToString(key), -1) == -1) UplayerPrefs::SetInt(ToString(key), 1);
}

void TutorialManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

// Without a LevelManager the level reads as 1, which keeps the features for higher levels off.
int TutorialManager::CurrentLevelIndex() {
    return LevelManager::ins ? LevelManager::ins->currentLevel.index : 1;
}

bool TutorialManager::IsEventRace() {
    return !GameManager::IsMainRace();
}

// ---------------------------------------------------------------- current step

void TutorialManager::SetCurrent(std::optional<TutorialStep> step) {
    // The id and type are read from the stored member because the argument has been moved from.
    // With no step they become 1000 and -1, so a test such as "id above 13" also holds for a
    // finished tutorial.
    currentTutorialState = std::move(step);
    currentTutorialId = currentTutorialState ? currentTutorialState->id : kFinishedTutorialId;
    currentGuideType = currentTutorialState ? currentTutorialState->guideType : kNoGuideType;
}

void TutorialManager::SetCurrentTutorial(int index) {
    SetCurrent(StepById(index));
    // Forgets the last shown step, so the chosen one can be presented even if it was just on
    // screen. No check is started here.
    shownStepId_ = -1;
}

// Each result maps to itself, so applying this twice changes nothing. Most ids go back to an
// earlier step, but 17, 32, 33 and 37 move forward.
int TutorialManager::RemapSavedStep(int savedId) {
    if (savedId == 15 || savedId == 16) return 14;
    if (savedId == 17) return 18;
    if (savedId == 21 || savedId == 22) return 20;
    if (savedId == 31) return 30;
    if (savedId >= 32 && savedId <= 36) return 34;
    if (savedId == 37) return 38;
    return savedId;
}

void TutorialManager::LoadTutorialState() {
    const std::string key = SavedStepKey();
    const DevelopmentManager* dev = DevelopmentManager::ins;
    const bool testing = dev && dev->TutorialManagerTest;
    // Written before the read below, so a test start of 0 or -1 takes the same path as a new
    // player.
    if (testing) UplayerPrefs::SetInt(key, dev->TestTutorialStartLevel);
    int saved = UplayerPrefs::GetInt(key, -1);
    const int level = CurrentLevelIndex();
    shownStepId_ = -1;
    // No progress stored: levels up to 16 begin at step 1, while level 17 gets no step and counts
    // as finished.
    if (saved == -1 || saved == 0) {
        SetCurrent(level > kLastTourLevel ? std::nullopt : StepById(1));
        return;
    }
    saved = RemapSavedStep(saved);
    if (level >= kLastTourLevel) saved = LoadedStepCount();
    // Comes last so that the test id wins over both the remapping and the jump made for high
    // levels.
    if (testing) saved = dev->TestTutorialStartLevel;
    SetCurrent(StepById(saved));
}

void TutorialManager::SaveTutorialState() {
    // Once the tutorial has run out of steps there is no id to write, and the stored one is left
    // alone.
    if (!currentTutorialState) {
        LogManager::Error("currentTutorialState is NULL!");
        return;
    }
    if (!GameManager::ins) LogManager::Error("GameManager.ins is NULL!");
    UplayerPrefs::SetInt(SavedStepKey(), currentTutorialState->id);
    active = false;
}

void TutorialManager::GetRewardAfterTourHandler() const {
    if (CongratulatonManeger::ins)
        CongratulatonManeger::ins->SetCongratulatonEvent(ENUM_luckyBonus::_3Diamond);
}

void TutorialManager::ResetEventTutorialPlayerPrefs() {
    // -1 is also the default its reader uses, so after this ThunderRaceHoldsTutorial returns false
    // until step 3 is stored again.
    UplayerPrefs::SetInt(ToString(ENUM_eventPrefsKeys::CurrentTutorialState_e), -1);
}

// ---------------------------------------------------------------- checks and windows

engine::Routine TutorialManager::StartTutorial() {
    // At least to the end of this frame: the session starts this before its loaders read the
    // level, and the check must compare the step with the loaded level.
    do {
        co_await engine::WaitForEndOfFrame();
    } while (SplashOrConsentShows());
    ShouldShowTutorial(CurrentLevelIndex());
}

void TutorialManager::ShouldShowTutorial(int level) {
    StartCoroutine(checkTutorialAppeareTime(level));
}

// A stored event step of 2 lets the check go on, 3 or more holds it; a missing entry reads as -1
// and does not hold.
bool TutorialManager::ThunderRaceHoldsTutorial() const {
    return GameManager::enumRaceType == ENUM_raceType::thunder &&
           UplayerPrefs::GetInt(ToString(ENUM_eventPrefsKeys::CurrentTutorialState_e), -1) >=
               kThunderHeldFromStep;
}

engine::Routine TutorialManager::checkTutorialAppeareTime(int level) {
    co_await engine::WaitForSeconds(kCheckDelaySeconds);
    LogManager::Log("checkTutorialAppeareTime");
    // Hands over to a fresh check and ends, so nothing is saved or shown until the page closes.
    if (ProgressPageOpen()) {
        ShouldShowTutorial(level);
        co_return;
    }
    if (!ThunderRaceHoldsTutorial()) {
        // Saved before the level test, so a step that is not due yet is still the one to resume
        // at.
        SaveTutorialState();
        if (currentTutorialState && currentTutorialState->ShowsFor(level)) {
            StartWindow();
            co_return;
        }
    }
    // Reached when the thunder race holds the tutorial, no step is current or the step is not due
    // at this level.
    SignInAttempt();
}

void TutorialManager::StartWindow() {
    // The waiting window reads the current step only after its waits, so it will present whatever
    // is current by then and a second window is not needed.
    if (windowPending_) return;
    StartCoroutine(SetTutorialWindow());
}

void TutorialManager::SignInAttempt() {
    if (GooglePlayServiceManager::ins)
        GooglePlayServiceManager::ins->StartCoroutine(GooglePlayServiceManager::ins->HandleLogin());
    UplayerPrefs::SetInt(ToString(ENUM_prefsKeys::TryToAutoLogin), 1);
    // No step is about to be shown, so vehicles and slots must answer taps again.
    lockObject = false;
}

engine::Routine TutorialManager::SetTutorialWindow() {
    PendingWindow pending(windowPending_);
    while (IsExternalTutorialRunning) co_await engine::NextFrame();
    while (SplashOrConsentShows()) co_await engine::WaitForSeconds(kWindowPollSeconds);
    co_await engine::WaitForSeconds(kAfterSplashSeconds);
    while (WindowOpen()) co_await engine::WaitForSeconds(kWindowPollSeconds);
    // Must come before Present: a passed-over step starts a new check from there, and StartWindow
    // would drop its window while the flag is still set.
    pending.Release();
    // Looked at after the waits, since the step may have changed, ended or been shown in the
    // meantime.
    if (!currentTutorialState || currentTutorialState->id == shownStepId_) co_return;
    // A copy, because Present holds a reference to it while GoToNextTutorial may replace
    // currentTutorialState.
    const TutorialStep step = *currentTutorialState;
    // Set before Present, which can itself wait, so a window that gets here meanwhile does not
    // show the same step.
    shownStepId_ = step.id;
    SetBlockerVisible(true);
    SetBottomPanelActive(false);
    FirebaseAnalytics::LogEvent(FirebaseParameterNames::GameTour, "Tour_id", static_cast<int32_t>(step.id));
    co_await Present(step);
    AfterPresenting();
}

engine::Routine TutorialManager::Present(const TutorialStep& step) {
    TourElementHandler* tour = TourElementHandler::ins;
    // Steps about a feature that is not built are passed over before any control or lock is
    // touched for them.
    if (tour && !TourElementHandler::StepFeatureBuilt(step.id)) {
        GoToNextTutorial();
        co_return;
    }
    switch (step.guideType) {
        case kGuideText:
            // Step 18 holds its text until the congratulation page has closed; for other ids the
            // condition fails at once.
            while (step.id == kRewardTextStep && CongratulationPageShows())
                co_await engine::WaitForSeconds(kWindowPollSeconds);
            SetSkipVisible(false);
            lockObject = true;
            if (!tour) break;
            // A charPos of -1 selects the driver's text; other values are passed on as the
            // position for the second presenter.
            if (step.charPos == -1)
                tour->SetDriverInfo(step.description, step.id);
            else
                tour->SetJustinInfo(step.description, step.id, step.charPos);
            break;
        case kHudPointer:
            SetSkipVisible(true);
            // Points at the HUD in the main race alone; kHudPointerAnyRace does the same without
            // this test.
            if (IsEventRace()) break;
            lockObject = true;
            if (tour) tour->SetUiHandler(step.id);
            break;
        case kWorldPointer:
            SetSkipVisible(true);
            // These steps ask for an action on an object in the world, which the lock would
            // ignore.
            lockObject = false;
            if (tour) tour->SetObjHandler(step.id);
            break;
        case kUnlockedPopup:
            SetSkipVisible(false);
            lockObject = true;
            if (tour) tour->SetUnlockedItemHandler(step.id);
            // Takes down the blocker that SetTutorialWindow raised, leaving the popup usable.
            SetBlockerVisible(false);
            break;
        case kPassOver:
            GoToNextTutorial();
            break;
        case kHudPointerAnyRace:
            SetSkipVisible(true);
            lockObject = true;
            if (tour) tour->SetUiHandler(step.id);
            break;
        default:
            break;
    }
}

void TutorialManager::AfterPresenting() {
    const int level = CurrentLevelIndex();
    TutorialElementPosition* elements = TutorialElementPosition::ins;
    if (level >= kVideoButtonLevel && elements) {
        elements->SetBottomRowSpacing(kBottomRowSpacing);
        if (elements->VideoButton) elements->VideoButton->SetActive(true);
    }
    const DevelopmentManager* dev = DevelopmentManager::ins;
    HudEvenetHandler* hud = HudEvenetHandler::ins;
    // The comparison is strict: a start level of 4 shows the icon from level 5.
    if (dev && dev->ActivateDailyReward && dev->DailyRewardStartLevel < level && !IsEventRace() && hud &&
        hud->dailyRewardsIcon)
        hud->dailyRewardsIcon->SetActive(true);
    // From here DelegateEvent can match the player's reports to the step; it acts on ids 6, 8, 12
    // and 13.
    tutorialMode = currentTutorialState ? currentTutorialState->id : -1;
}

void TutorialManager::GoToNextTutorial() {
    SetSkipVisible(false);
    SetBlockerVisible(false);
    if (!currentTutorialState) return;
    // Past the end of the table this gives no step, which SetCurrent records as finished.
    SetCurrent(StepById(currentTutorialState->id + 1));
    ShouldShowTutorial(CurrentLevelIndex());
}

// ---------------------------------------------------------------- completion

void TutorialManager::DelegateEvent(bool isUI) {
    // A merge is reported twice. At step 6 the report with isUI false makes 7 current and saves
    // it, but tutorialMode stays 6; the isUI report then still matches, clears the mode and starts
    // the check that can show 7.
    const bool mergeStep = tutorialMode == 6 || tutorialMode == 12;
    if (mergeStep && !isUI) {
        // A second report of the same merge must not pass the step after it.
        if (!currentTutorialState || currentTutorialState->id != tutorialMode) return;
        HidePointer(true);
        SetBlockerVisible(false);
        SetCurrent(StepById(currentTutorialState->id + 1));
        // Saved at once, so leaving the game between the two reports resumes after the merge.
        SaveTutorialState();
        if (tutorialMode == 12 && !IsEventRace()) ShowElements({1, 9});
    } else if (mergeStep) {
        // Cleared first, so a repeated UI report no longer matches and starts no second check.
        tutorialMode = -1;
        StartCoroutine(checkTutorialAppeareTime(currentTutorialId));
        lockObject = false;
        SetBlockerVisible(true);
    } else if (tutorialMode == 8 || tutorialMode == 13) {
        HidePointer(false);
    }
}

void TutorialManager::HidePointer(bool isDelay) const {
    if (TourElementHandler::ins) TourElementHandler::ins->DeactiveTutorial(isDelay);
}

void TutorialManager::SkipTutorialStep() {
    if (IsEventRace()) return;
    try {
        // A visible target button is clicked through its own listeners, giving the same result as
        // a tap; other steps are acted out by id.
        TourElementHandler* tour = TourElementHandler::ins;
        if (tour && tour->buttonHandler && tour->buttonHandler->gameObject().activeInHierarchy())
            tour->buttonHandler->onClick.Invoke();
        else
            SkipByStep();
        // A check started by the action waits before it shows anything, so this hides the old
        // step's controls and not those of the next.
        SetSkipVisible(false);
        SetBlockerVisible(false);
    } catch (...) {
        // What was done stays done; the skip control and the blocker stay up.
    }
}

void TutorialManager::SkipByStep() {
    switch (currentTutorialId) {
        case 6:
            SkipMerge(2);
            return;
        case 12:
            SkipMerge(3);
            return;
        case 8:
        case 13:
            SkipSendToRace();
            return;
        case 11:
            SkipRecall();
            return;
        case 9:
            // Opens as if tapped; the box step's own wait then ends the step.
            if (BoxController* box = TourElementHandler::TutorialBox()) box->PlayAnimationFromTutorial();
            return;
        case 21:
            // Ignored while the mouse is inactive; with no EventHandleManager the skip goes ahead.
            if (EventHandleManager::ins && !EventHandleManager::ins->activeMouse) return;
            HidePointer(false);
            return;
        default:
            // Remaining ids end here only if they point into the world; HUD steps are normally
            // ended by the button click in SkipTutorialStep.
            if (currentGuideType == kWorldPointer) HidePointer(false);
    }
}

// Produces the merge result directly: step 6 passes level 2, step 12 passes 3.
void TutorialManager::SkipMerge(int level) {
    ParkingLotManager* lot = ParkingLotManager::ins;
    if (lot) {
        // Both slots are emptied before the result goes into slot 1, so neither source vehicle is
        // left over. A slot already empty is skipped.
        for (int slot : {1, 4}) {
            if (!lot->usedParkingLot.ContainsKey(slot)) continue;
            lot->DeleteInstantiatedCarByLotIndex(slot);
            lot->RemoveUsedParkingLotIndex(slot);
        }
        lot->AddUsedParkingLotIndex(1, level);
        lot->SetplateNumber(1, level);
        lot->InstantiateCarInSlotByIndex(1, level, false, true);
    }
    HidePointer(false);
    if (CarRepository::ins) CarRepository::ins->SetLastFreeCar(level);
    // The page takes one less than the vehicle's level: 2 opens 1, 3 opens 2.
    if (HudEvenetHandler::ins) HudEvenetHandler::ins->OpenUnlockCarPage(level - 1);
}

void TutorialManager::SkipSendToRace() {
    CarDrag* drag = LastVehicleOnSlot(1);
    ParkingLotManager* lot = ParkingLotManager::ins;
    // Checked before anything changes, so a missing vehicle or lot leaves the state untouched.
    if (!drag || !lot) return;
    if (auto* parked = drag->gameObject().GetComponent<ParkedCarController>()) parked->PlayDropToRace();
    const engine::Vector3 slot = lot->GetSingleParkLotPosition(1);
    const GameManager* game = GameManager::ins;
    const float dx = game ? game->xOffset : 0;
    const float dy = game ? game->yOffset : 0;
    drag->transform().SetPosition({slot.x + dx, slot.y + dy, slot.z - 1});
    if (RacePathManager::ins) RacePathManager::ins->AddToRace(drag->carIndex, 1);
    if (ParticleManager::ins) ParticleManager::ins->PlayStartPointParticle();
    // The slot and the vehicle each keep their own mark; SkipRecall has to undo both.
    lot->AddUndraggableCar(1, true);
    drag->MakeCarUndraggable();
    // Reports the drop as done, which at steps 8 and 13 takes the pointer away.
    DelegateEvent(false);
}

void TutorialManager::SkipRecall() {
    CarDrag* drag = LastVehicleOnSlot(1);
    if (!drag) return;
    try {
        const CarController* racer = RacePathManager::ins ? RacePathManager::ins->GetCarInSlot(1) : nullptr;
        // The racer's position has to be read before RemoveFromRace takes it out; with no racer
        // the parked vehicle's own position serves.
        const engine::Vector3 from = racer ? racer->transform().position() : drag->transform().position();
        if (RacePathManager::ins) RacePathManager::ins->RemoveFromRace(1);
        drag->MakeNewCarToSlot(from);
    } catch (...) {
        // The parked vehicle still comes back below.
    }
    // Outside the try block, so a failed removal from the race does not leave the vehicle and its
    // slot locked.
    drag->MakeCarDraggable();
    if (ParkingLotManager::ins) ParkingLotManager::ins->RemoveUndraggableCar(1);
    drag->SetBackToParkingFromTutorial();
}

// ---------------------------------------------------------------- bottom panel and items

void TutorialManager::CheckBottomPanelActivity() {
    // Only steps 1 and 2 of a main race at level 1 qualify; a finished tutorial reads 1000 and
    // fails the test.
    if (CurrentLevelIndex() != 1 || IsEventRace() || currentTutorialId >= 3) return;
    if (RestoreGameDataManager::isRestoredGame) return;
    SetBottomPanelActive(true);
    StartCoroutine(TutorialLevelCheck());
}

engine::Routine TutorialManager::TutorialLevelCheck() {
    for (;;) {
        // Counted in real time, so polling goes on while game time is paused. The panel may go off
        // up to about 3 seconds after step 14 begins.
        co_await engine::WaitForSecondsRealtime(kBottomPanelPollSeconds);
        if (currentTutorialId > kLastBottomPanelStep) {
            SetBottomPanelActive(false);
            co_return;
        }
    }
}

void TutorialManager::SetBottomPanelActive(bool on) {
    if (bottomPanel) bottomPanel->SetActive(on);
}

bool TutorialManager::GetItemState(int item) const {
    // The range test comes first, so an index such as -1 or 6 reads as false and never reaches the
    // array.
    return item >= 0 && item < kItemCount && fourItemsUnlocked[static_cast<size_t>(item)];
}

void TutorialManager::SetItemState(int item, bool on) {
    if (item >= 0 && item < kItemCount) fourItemsUnlocked[static_cast<size_t>(item)] = on;
}

std::array<int, 2> TutorialManager::GetStartEndTutorialId() const {
    // Levels without a tour of their own, such as 9, get the range 20 to 22.
    switch (CurrentLevelIndex()) {
        case 6:
            return {23, 24};
        case 7:
            return {25, 26};
        case 8:
            return {27, 28};
        case 10:
            return {30, 38};
        case 16:
            return {40, 41};
        default:
            return {20, 22};
    }
}

// ---------------------------------------------------------------- views

void TutorialManager::SetSkipVisible(bool on) const {
    if (skipButton) skipButton->SetActive(on);
}

void TutorialManager::SetBlockerVisible(bool on) const {
    if (TourElementHandler::ins && TourElementHandler::ins->blocker)
        TourElementHandler::ins->blocker->SetActive(on);
}

void TutorialManager::ShowElements(std::initializer_list<int> indexes) const {
    if (!TutorialElementPosition::ins) return;
    for (int index : indexes) TutorialElementPosition::ins->ShowElement(index);
}

nlohmann::json TutorialManager::DumpState() const {
    // With no current step this shows id 1000, type -1 and an empty description.
    return {{"currentTutorialId", currentTutorialId},
            {"currentGuideType", currentGuideType},
            {"tutorialMode", tutorialMode},
            {"lockObject", lockObject},
            {"description", currentTutorialState ? currentTutorialState->description : ""},
            {"fourItemsUnlocked", fourItemsUnlocked}};
}
