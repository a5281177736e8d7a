/*
 * Points a hand at a possible move when no touch has come for a while. TourTimer counts idle ticks
 * and then calls CheckingTourAvailable, which tries the moves in a fixed order and takes the first
 * that fits; TouchEvent runs beside it and lets a press hide the hand and reset the count. They
 * share time, whose value also tells whether a timer chain is still waiting, so RestartTimer can
 * replace a finished chain without doubling a live one. CallBackHint leaves a slot in
 * carIndexForTapHint for a later MergeHint.
 */
#include "ui/InGameTutorial.h"

#include <exception>
#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/core/Input.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/UplayerPrefs.h"
#include "minigames/rescue/MiniGameManager.h"
#include "playfield/CarRepository.h"
#include "playfield/ParkingLotManager.h"
#include "playfield/RacePathLimitationManager.h"
#include "session/CoinManager.h"
#include "session/SplashManager.h"
#include "session/currentCarButtonController.h"
#include "store/MemberShipManager.h"
#include "ui/HudEvenetHandler.h"
#include "ui/TouchController.h"
#include "ui/TourElementHandler.h"

namespace {
engine::StaticReset reset([] { InGameTutorial::ins = nullptr; });

bool Up(const engine::GameObject* object) {
    return object && object->activeInHierarchy();
}

// The hint hands live on the tutorial layer but are no page of it: a hint must not keep the next
// hint away.
bool IsHintHand(const engine::GameObject* object) {
    const TourElementHandler* tour = TourElementHandler::ins;
    if (!tour) return false;
    return (tour->handObject && object == &tour->handObject->gameObject()) ||
           (tour->handObjectTween && object == &tour->handObjectTween->gameObject());
}

bool AnyChildUp(const engine::GameObject* parent, bool skipHintHands) {
    if (!parent) return false;
    for (size_t i = 0; i < parent->childCount(); ++i) {
        const engine::GameObject* child = parent->GetChild(i);
        if (skipHintHands && IsHintHand(child)) continue;
        if (Up(child)) return true;
    }
    return false;
}

bool BlackPageUp() {
    return HudEvenetHandler::ins && Up(HudEvenetHandler::ins->blackPage.get());
}
}  // namespace

void InGameTutorial::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void InGameTutorial::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void InGameTutorial::Start() {
    StartCoroutine(TourTimer());
    StartCoroutine(TouchEvent());
}

void InGameTutorial::HideHand() {
    if (TourElementHandler::ins) TourElementHandler::ins->DeactiveHand();
    isActive = false;
}

engine::Routine InGameTutorial::TourTimer() {
    for (;;) {
        co_await engine::WaitForSeconds(kTickSeconds);
        ++time;
        if (BlackPageUp()) {
            HideHand();
            time = 0;
            continue;
        }
        // With marginTime 5 the sixth tick is the first to pass, so the hint comes about 6 * 0.5 =
        // 3 s after the last reset.
        if (time <= marginTime) continue;
        try {
            CheckingTourAvailable();
        } catch (const std::exception& error) {
            // The chain stops here; the next touch starts it again.
            engine::Debug::LogWarning(std::string("Idle hint not shown: ") + error.what());
            // time stays above marginTime here, which is how RestartTimer knows that no chain is
            // left.
            co_return;
        }
        // time is still above marginTime, so this starts the next chain before the current one
        // ends.
        RestartTimer();
        co_return;
    }
}

void InGameTutorial::RestartTimer() {
    // Must be tested before time is zeroed. A waiting chain has time at or below marginTime, so a
    // touch then only resets the count.
    if (time > marginTime) StartCoroutine(TourTimer());
    time = 0;
}

engine::Routine InGameTutorial::TouchEvent() {
    long presses = engine::Input::pressCount();
    for (;;) {
        co_await engine::WaitForSeconds(kTouchPollSeconds);
        const long now = engine::Input::pressCount();
        // The changed count catches a tap that began and ended between two polls; a held button
        // counts as a touch at each poll, so the idle wait cannot run out under a finger.
        if (engine::Input::GetMouseButton(0) || now != presses) Touched();
        presses = now;
    }
}

void InGameTutorial::Touched() {
    if (isActive) HideHand();
    RestartTimer();
}

void InGameTutorial::DeactiveHandObject() {
    Touched();
}

bool InGameTutorial::CheckBlankPage() {
    if (!BlackPageUp()) return false;
    HideHand();
    return true;
}

bool InGameTutorial::UiChecker() const {
    // The rescue game covers the board the hints point at.
    if (MiniGameManager::IsInMiniGame()) return true;
    const HudEvenetHandler* hub = HudEvenetHandler::ins;
    if (!hub) return false;
    if (AnyChildUp(hub->comlateParent.get(), false) || AnyChildUp(hub->halfParent.get(), false) ||
        AnyChildUp(hub->tutorialParent.get(), true))
        return true;
    return BlackPageUp();
}

void InGameTutorial::CheckTutorialAfterDrag() {
    if (!MergeInRaceLine) return;
    // Spent even when the conditions below fail, so one drag gives one chance of a hint.
    MergeInRaceLine = false;
    const bool loaded = SplashManager::ins && SplashManager::ins->splashLoadingFinished;
    // A missing key reads as -1 and fails; the stored value must be 3 or more. The hint comes at
    // once, without the idle wait.
    if (ShowTapHint && UplayerPrefs::GetInt(ToString(ENUM_prefsKeys::LastFreeCar), -1) > 2 && !UiChecker() &&
        TouchController::AllPagesDeactive() && loaded)
        CheckingTourAvailable();
}

bool InGameTutorial::Ready() {
    return TouchController::AllPagesDeactive() && SplashManager::ins &&
           SplashManager::ins->splashLoadingFinished;
}

bool InGameTutorial::Counts(int level) {
    // Rejects the -1 of a slot with nothing to report, and levels from carsLength up, which get no
    // merge hint.
    return level >= 1 && level < CarRepository::carsLength;
}

void InGameTutorial::Shown(std::string hint) {
    isActive = true;
    lastHint = std::move(hint);
    ++hintsShown;
}

bool InGameTutorial::MergeHint(int slots, bool ready) {
    const ParkingLotManager& lot = *ParkingLotManager::ins;
    TourElementHandler* tour = TourElementHandler::ins;
    // While a recalled vehicle waits for its merge, each round of the outer loop reads that
    // vehicle's slot instead of s.
    const bool tapPending = ShowTapHint && carIndexForTapHint != -1;
    for (int s = 1; s <= slots - 1; ++s) {
        const int level = lot.GetDraggableCarIndex(tapPending ? carIndexForTapHint : s);
        if (!Counts(level)) continue;
        // A source reading level 5 in slot 1 and a target reading level 5 in slot 3 give the hint
        // merge 1>3.
        for (int t = 1; t <= slots; ++t) {
            if (t == s || (ShowTapHint && t == carIndexForTapHint)) continue;
            if (lot.GetUnDraggableCarIndex(t) != level || !ready) continue;
            if (!ShowTapHint) {
                if (tour) tour->SetHandPosition(s, t, true);
                Shown("merge " + std::to_string(s) + ">" + std::to_string(t));
                return true;
            }
            if (tour) tour->SetHandPosition(carIndexForTapHint, t, true);
            Shown("merge " + std::to_string(carIndexForTapHint) + ">" + std::to_string(t));
            // The recalled vehicle has had its hint; the next search starts from slot 1 again.
            ShowTapHint = false;
            carIndexForTapHint = -1;
            return true;
        }
    }
    return false;
}

bool InGameTutorial::CallBackHint(int slots, bool ready) {
    const ParkingLotManager& lot = *ParkingLotManager::ins;
    for (int s = 1; s <= slots - 1; ++s) {
        const int level = lot.GetUnDraggableCarInRaceLineIndex(s);
        if (!Counts(level)) continue;
        // Both sides come from the same getter, so starting at s + 1 tests each pair once: level 7
        // in slots 2 and 4 is found as the pair 2, 4 and gives recall 2.
        for (int t = s + 1; t <= slots; ++t) {
            if (lot.GetUnDraggableCarInRaceLineIndex(t) != level || !ready) continue;
            if (TourElementHandler::ins) TourElementHandler::ins->SetHandPosition(s, s, true);
            carIndexForTapHint = s;
            ShowTapHint = true;
            Shown("recall " + std::to_string(s));
            return true;
        }
    }
    return false;
}

void InGameTutorial::CheckingTourAvailable() {
    if (UiChecker() || !ParkingLotManager::ins) return;
    const ParkingLotManager& lot = *ParkingLotManager::ins;
    TourElementHandler* tour = TourElementHandler::ins;
    const int slots = lot.GetParkingSlotCount();
    const bool ready = Ready();
    if (slots >= 2 && (MergeHint(slots, ready) || CallBackHint(slots, ready))) return;
    if (RacePathLimitationManager::ins && RacePathLimitationManager::ins->GetRacePathCapacity() > 0) {
        for (int s = 1; s <= slots; ++s) {
            if (lot.GetDraggableCarIndex(s) == -1) continue;
            // A vehicle could be sent, so no later hint is tried while a page is open or the
            // splash is still loading.
            if (!ready) return;
            if (tour) tour->SetHandPosition(s, s, false);
            Shown("race " + std::to_string(s));
            return;
        }
    }
    if (!lot.IsParkingFull()) {
        const currentCarButtonController* quickBuy = currentCarButtonController::ins;
        // Too few coins end the search with no hint; without a quick-buy button the price is not
        // tested.
        if (quickBuy && CoinManager::quantity < quickBuy->latestCostDouble) return;
        if (!ready) return;
        if (tour) tour->SetIdleHand();
        Shown("quickBuy");
        return;
    }
    const bool member = MemberShipManager::ins && MemberShipManager::ins->isMember;
    if (!member && lot.GetVipSlot()) {
        if (tour) tour->SetHandPositionForVipBox(0, 0);
        Shown("vip");
    }
}

nlohmann::json InGameTutorial::DumpState() const {
    return {{"time", time},
            {"isActive", isActive},
            {"ShowTapHint", ShowTapHint},
            {"carIndexForTapHint", carIndexForTapHint},
            {"lastHint", lastHint},
            {"hintsShown", hintsShown}};
}
