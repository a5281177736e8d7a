/*
 * Merges two vehicles of the same level into one of the next level on the target's slot. SetCars
 * records the pair in class-level fields, Brantels decides whether it may merge, and StartMerge
 * locks both vehicles and starts their shake. After a wait, DeleteCarsAfterMerge updates the
 * slots, unlocks a new level if one was reached and removes the old objects. AddXp follows after a
 * second wait. Both waits work on copied values, because the shared pair may be recorded anew in
 * the meantime.
 */
#include "playfield/MergingMechanism.h"

#include <cstdio>
#include <ctime>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Clock.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "foundations/LogManager.h"
#include "foundations/PrefsKeyExtensions.h"
#include "playfield/CarCounter.h"
#include "playfield/CarDrag.h"
#include "playfield/CarRepository.h"
#include "playfield/ParkedCarController.h"
#include "playfield/ParkingLotManager.h"
#include "playfield/RacePathLimitationManager.h"
#include "playfield/RacePathManager.h"
#include "progression/AchievementManager.h"
#include "services/FirebaseAnalytics.h"
#include "services/FirebaseParameterNames.h"
#include "session/GameManager.h"
#include "session/LevelManager.h"
#include "session/SpeedBoosterManager.h"
#include "session/UIPagePriorityManager.h"
#include "session/currentCarButtonController.h"
#include "store/LimitedTimeOfferHandler.h"
#include "ui/DropToRaceFxController.h"
#include "ui/EventHandleManager.h"
#include "ui/GameHudController.h"
#include "ui/InGameNotification.h"
#include "ui/ParentsRepository.h"
#include "ui/ParticleManager.h"
#include "ui/SoundManager.h"
#include "ui/TutorialManager.h"
#include "ui/VideoCarButtonController.h"

namespace {

engine::StaticReset reset([] {
    MergingMechanism::ins = nullptr;
    MergingMechanism::UnsetCars();
    MergingMechanism::_firstCarDragComponent = {};
    MergingMechanism::_secondCarDragComponent = {};
    MergingMechanism::_firstSlotIndex = MergingMechanism::_secondSlotIndex = 0;
    MergingMechanism::_firstCarIndex = MergingMechanism::_secondCarIndex = 0;
    MergingMechanism::_isFromNotDraggable = false;
});

// Without a CarDrag both indexes keep their earlier values, and a negative slot never overwrites
// the last known one. The emptied drag reference is what makes Brantels reject such a vehicle.
void Record(engine::GameObject* car, engine::Ref<CarDrag>& drag, int& slotIndex, int& carIndex) {
    CarDrag* component = car ? car->GetComponent<CarDrag>() : nullptr;
    drag = component;
    if (!component) return;
    carIndex = component->carIndex;
    const int slot = component->OriginSlotIndex();
    if (slot >= 0) slotIndex = slot;
}

void PlayState(engine::GameObject& car, const char* state) {
    auto* animator = car.GetComponent<engine::Animator>();
    // A vehicle without an animator or without the state merges with no shake; the merge does not
    // depend on the animation.
    if (animator && animator->HasState(state)) animator->Play(state, 0, 0);
}

void Lighten(engine::GameObject& car) {
    if (auto* parked = car.GetComponent<ParkedCarController>()) parked->MakeItLighter();
}

std::string TodayText() {
    // The device's local day, with fixed widths so that two texts of the same day compare equal.
    // tm_mon counts from 0 and tm_year from 1900, hence the additions: a tm_mon of 0 prints as 01.
    const std::tm local = engine::DeviceClock::LocalNow();
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return text;
}

// The vehicle objects (copies aside) bound to either slot: after a board rebuild these are fresh
// objects standing for the merging pair.
std::vector<engine::GameObject*> VehiclesOn(int firstSlot, int secondSlot) {
    std::vector<engine::GameObject*> found;
    engine::GameObject* parent =
        ParentsRepository::ins ? ParentsRepository::ins->instantiatedCarsInParking.get() : nullptr;
    if (!parent) return found;
    for (size_t i = 0; i < parent->childCount(); ++i) {
        engine::GameObject* car = parent->GetChild(i);
        const auto* drag = car->destroyed() ? nullptr : car->GetComponent<CarDrag>();
        const auto* parked = car->GetComponent<ParkedCarController>();
        // Copies that only show a vehicle on its way are left out, since they stand for no slot.
        if (!drag || (parked && parked->isItIllusion)) continue;
        const int slot = drag->OriginSlotIndex();
        if (slot == firstSlot || slot == secondSlot) found.push_back(car);
    }
    return found;
}

}  // namespace

void MergingMechanism::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void MergingMechanism::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void MergingMechanism::SetCars(engine::GameObject* firstCar, engine::GameObject* secondCar) {
    _firstCar = firstCar;
    _secondCar = secondCar;
    Record(firstCar, _firstCarDragComponent, _firstSlotIndex, _firstCarIndex);
    Record(secondCar, _secondCarDragComponent, _secondSlotIndex, _secondCarIndex);
}

// Empties only the two object references. The drag references and indexes stay, but Brantels
// throws until SetCars records a new pair.
void MergingMechanism::UnsetCars() {
    _firstCar = {};
    _secondCar = {};
}

// ---------------------------------------------------------------- the rule

bool MergingMechanism::TargetIsRacing() const {
    const CarDrag* target = _secondCarDragComponent.get();
    const ParkingLotManager* lot = ParkingLotManager::ins;
    // A target already in a merge or still in its box is never taken for a racing one, even though
    // it may be just as locked.
    if (!target || !lot || target->isMerging || target->inBox) return false;
    // The lot's race entry for the slot must carry the recorded level, otherwise the record no
    // longer fits what is racing.
    return lot->GetUnDraggableCarInRaceLineIndex(_secondSlotIndex) == _secondCarIndex;
}

// Returns true once a merge has started and false for a refused pair, and throws when the pair is
// incomplete. A refusal leaves slots and race untouched.
bool MergingMechanism::Brantels() {
    CarDrag* first = _firstCarDragComponent.get();
    CarDrag* second = _secondCarDragComponent.get();
    if (!_firstCar || !_secondCar || !first || !second) throw std::runtime_error(kNotSet);
    if (_firstCarIndex != _secondCarIndex) return false;
    // Every check runs before a racing target leaves the race, so a refusal leaves it racing.
    const bool targetBusy = !first->isDraggable || !second->isDraggable;
    // Two draggable vehicles pass even while another merge is running. A locked pair passes only
    // if no merge is running, the dropped vehicle is free and the target is locked because it
    // races.
    if (targetBusy && (isMergingInProgress || !first->isDraggable || !TargetIsRacing())) return false;
    // Levels start at 1, so the level equal to the table length is the last one: with 30 rows, two
    // vehicles of level 30 have no level 31 to become.
    if (_firstCarIndex == CarRepository::carsLength) {
        if (GameHudController::ins)
            GameHudController::ins->ShowMsg(
                GameManager::enumRaceType == ENUM_raceType::thunder ? kLastCarMessage : kLastPlaneMessage);
        Lighten(*_secondCar);
        return false;
    }
    // Has to come before StartMerge, which reads the flag set here to decide whether the merged
    // vehicle goes on racing. The flag is cleared afterwards so that the next merge of two parked
    // vehicles does not enter the race.
    if (targetBusy) TakeTargetOffRace();
    StartMerge();
    _isFromNotDraggable = false;
    return true;
}

void MergingMechanism::TakeTargetOffRace() {
    // Leaving the race gives the target's place back, the place SendMergedCarToRace then tries to
    // take again.
    if (RacePathManager::ins) RacePathManager::ins->RemoveFromRace(_secondSlotIndex);
    _secondCarDragComponent->MakeCarDraggable();
    if (ParkingLotManager::ins) ParkingLotManager::ins->RemoveUndraggableCar(_secondSlotIndex);
    _isFromNotDraggable = true;
}

void MergingMechanism::StartMerge() {
    CarDrag* first = _firstCarDragComponent.get();
    CarDrag* second = _secondCarDragComponent.get();
    // These marks come first: they keep both vehicles out of other merges until the coroutine
    // removes them.
    first->isMerging = true;
    second->isMerging = true;
    isMergingInProgress = true;
    Lighten(*_secondCar);
    // Moves the dropped vehicle exactly onto the target, so the two shake as one in the slot where
    // the result will stand.
    _firstCar->transform().SetPosition(_secondCar->transform().position());
    first->isDraggable = false;
    second->isDraggable = false;
    PlayState(*_secondCar, "rightMergeShake");
    PlayState(*_firstCar, "leftMergeShake");
    // The pair is handed over by value. Another SetCars during the wait changes the shared fields
    // but not this merge.
    StartCoroutine(
        DeleteCarsAfterMerge(_firstCar, _secondCar, _firstSlotIndex, _secondSlotIndex, _firstCarIndex));
    ReportMerge();
    BlockTapsWhileUnlockingOrLevellingUp();
    if (_isFromNotDraggable) SendMergedCarToRace();
}

void MergingMechanism::ReportMerge() {
    if (CarCounter::ins) CarCounter::ins->SetCountBrantel();
    if (InGameNotification::ins) InGameNotification::ins->CheckComplateMergeQuest();
    if (TutorialManager::ins) TutorialManager::ins->DelegateEvent(false);
    // The day check precedes the achievement call, so whatever that call counts comes after a
    // possible reset.
    ResetDailyMergesIfNeeded();
    AchievementManager::AddToTotalMergesAllTimeAndCheckAchievement();
}

void MergingMechanism::BlockTapsWhileUnlockingOrLevellingUp() {
    EventHandleManager* gate = EventHandleManager::ins;
    if (!gate) return;
    // Merging the highest unlocked level opens the next one: with lastFreeCar at 5, two vehicles
    // of level 5 unlock level 6. Taps are blocked now, before the wait that leads to the unlock
    // page.
    if (_firstCarIndex == CarRepository::lastFreeCar) gate->InactiveMouse();
    // Asks in advance about the experience AddXp will grant later, so a coming level-up blocks
    // taps as well.
    const double xp = CarRepository::GetCarByIndex(_firstCarIndex).xpEarning;
    if (LevelManager::ins && LevelManager::ins->IsLevelUpBeforeAddXp(xp)) gate->InactiveMouse();
}

void MergingMechanism::SendMergedCarToRace() {
    // The target's place was given back when it left the race; without a free place now the
    // merged vehicle parks.
    const RacePathLimitationManager* places = RacePathLimitationManager::ins;
    if (!RacePathManager::ins || !places || places->GetRacePathCapacity() <= 0) return;
    // The race entry is made while the shake still plays, already with the merged level. The
    // parked vehicle for the same slot follows in PlaceMergedCar.
    RacePathManager::ins->AddToRace(_firstCarIndex + 1, _secondSlotIndex);
    if (ParticleManager::ins) ParticleManager::ins->PlayStartPointParticle();
    if (ParkingLotManager::ins) ParkingLotManager::ins->AddUndraggableCar(_secondSlotIndex, false);
    _secondCarDragComponent->MakeCarUndraggable();
    PlayDropToRaceSounds();
}

void MergingMechanism::PlayDropToRaceSounds() {
    engine::AudioSource* source = AudioSource.get();
    const DropToRaceFxController* fx = DropToRaceFxController::ins;
    if (!SoundManager::GetSoundState() || !source || !fx) return;
    // With the speed booster running the fast sound plays in addition to the normal one, not in
    // its place.
    if (SpeedBoosterManager::ins && SpeedBoosterManager::ins->isTimerRunning && fx->dropRaceFastFx)
        source->PlayOneShot(fx->dropRaceFastFx);
    if (fx->dropRaceFx) source->PlayOneShot(fx->dropRaceFx);
}

// ---------------------------------------------------------------- after the shake

engine::Routine MergingMechanism::DeleteCarsAfterMerge(engine::Ref<engine::GameObject> firstCar,
                                                       engine::Ref<engine::GameObject> secondCar,
                                                       int firstSlotIndex, int secondSlotIndex,
                                                       int firstCarIndex) {
    // The pair may be gone after this wait, which is why both references are tested again before
    // each use.
    co_await engine::WaitForSeconds(kPlaceSeconds);
    // The merge is completed even when a level-up page opened meanwhile: the level-up rebuilt the
    // board from the slot model, so the pair may stand there as fresh objects, and leaving the
    // slots as they were would drop or double a vehicle.
    std::vector<engine::GameObject*> stale = VehiclesOn(firstSlotIndex, secondSlotIndex);
    // The list above must be taken before the merged vehicle is placed. Taken later, it would
    // contain the new vehicle on the second slot, and the cleanup would destroy it.
    try {
        PlaceMergedCar(firstSlotIndex, secondSlotIndex, firstCarIndex + 1);
        if (secondCar) PlayMergeEffects(secondCar.get());
        // Compared with the unlocked level before UnlockNewCar raises it. Merges of lower levels
        // skip this block.
        if (firstCarIndex == CarRepository::lastFreeCar) {
            if (GameManager::IsMainRace() && LimitedTimeOfferHandler::ins)
                LimitedTimeOfferHandler::ins->ResetValuesForCheck();
            UnlockNewCar(firstCarIndex);
        }
    } catch (const std::exception& error) {
        LogManager::Error(std::string("Merge could not place its vehicle: ") + error.what());
    }
    // Stands outside the try block so that it also runs after a failure. Otherwise the locked pair
    // would stay on the board and isMergingInProgress would keep refusing racing targets.
    if (secondCar) engine::GameObject::Destroy(secondCar.get());
    if (firstCar) engine::GameObject::Destroy(firstCar.get());
    for (engine::GameObject* car : stale) engine::GameObject::Destroy(car);
    isMergingInProgress = false;
    // Started after the flag is cleared, so waiting for the experience does not hold up the next
    // merge.
    StartCoroutine(AddXp(firstCarIndex));
}

void MergingMechanism::PlaceMergedCar(int firstSlotIndex, int secondSlotIndex, int mergedLevel) {
    // Frees both slots and fills only the second. Two vehicles of level 3 in slots 2 and 5 leave
    // slot 2 empty and level 4 in slot 5.
    RemoveUsedSlotsFromParking(firstSlotIndex, secondSlotIndex);
    if (ParkingLotManager::ins) ParkingLotManager::ins->InstantiateAndAddToUsed(secondSlotIndex, mergedLevel);
}

void MergingMechanism::PlayMergeEffects(const engine::GameObject* target) {
    ParticleManager* fx = ParticleManager::ins;
    if (!fx) return;
    // Reads the position from the old target, so it has to run before that object is destroyed.
    const engine::Vector3 at = target->transform().position();
    fx->PlayFxBehindNewCar(at);
    fx->PlayFxAfterMerge(at);
    fx->PlayPoofStar(at);
}

void MergingMechanism::RemoveUsedSlotsFromParking(int firstSlot, int secondSlot) {
    ParkingLotManager* lot = ParkingLotManager::ins;
    if (!lot) return;
    lot->RemoveUsedParkingLotIndex(firstSlot);
    lot->RemoveUsedParkingLotIndex(secondSlot);
}

void MergingMechanism::UnlockNewCar(int firstCarIndex) {
    const int unlocked = firstCarIndex + 1;
    // The unlocked level is raised before the shop states and the two buttons are refreshed, so
    // that they see the new one.
    if (CarRepository::ins) CarRepository::ins->SetLastFreeCar(unlocked);
    FirebaseAnalytics::LogEvent(FirebaseParameterNames::UnlockCar + std::to_string(unlocked));
    // The page receives the level that was merged, not the one unlocked: 5 when level 6 has just
    // opened.
    if (UIPagePriorityManager::ins) UIPagePriorityManager::ins->ShowUnlockedPage(firstCarIndex);
    if (CarRepository::ins) CarRepository::ins->SetItemState();
    if (auto* button = currentCarButtonController::ins) button->StartCoroutine(button->InitButton());
    if (auto* video = VideoCarButtonController::ins) video->StartCoroutine(video->InitButton());
}

engine::Routine MergingMechanism::AddXp(int carIndex) {
    co_await engine::WaitForSeconds(kExperienceSeconds);
    // Takes the lower of the two levels. After an unlock from 5 to 6 the merged level 5 counts; a
    // vehicle above the unlocked range earns only what the highest unlocked level gives.
    const int row = CarRepository::lastFreeCar < carIndex ? CarRepository::lastFreeCar : carIndex;
    const double xp = CarRepository::GetCarByIndex(row).xpEarning;
    LogManager::Log("Merge experience: level " + std::to_string(carIndex) + " gives " + std::to_string(xp));
    LevelManager* level = LevelManager::ins;
    if (!level) co_return;
    level->AddXp(xp);
    LogManager::Log("Experience now " + std::to_string(level->currentXp) + " of " +
                    std::to_string(level->currentLevel.xpNeededToNewLevel));
    // Reads experience and goal after AddXp, so the bar shows the values of the level reached, not
    // those before the merge.
    if (GameHudController::ins)
        GameHudController::ins->SetLevelBarGui(level->currentXp, level->currentLevel.xpNeededToNewLevel);
}

void MergingMechanism::ResetDailyMergesIfNeeded() {
    const std::string today = TodayText();
    const std::string stored = PrefsKeyExtensions::GetString(ENUM_prefsKeys::LastDailyMergeDate, "");
    // Any other day resets the counter, including an earlier one after the device clock was set
    // back, and so does the first merge with nothing stored.
    if (!stored.empty() && stored == today) return;
    PrefsKeyExtensions::SetInt(ENUM_prefsKeys::TotalMergesInADay, 0);
    PrefsKeyExtensions::SetString(ENUM_prefsKeys::LastDailyMergeDate, today);
    LogManager::Log("Reset daily merge counter. Last merge date: " + stored + ", Today: " + today);
}

// The indexes belong to the last recorded pair and remain after its merge has ended; only the flag
// tells whether a merge is running.
nlohmann::json MergingMechanism::DumpState() const {
    return {{"isMergingInProgress", isMergingInProgress},
            {"firstSlotIndex", _firstSlotIndex},
            {"secondSlotIndex", _secondSlotIndex},
            {"firstCarIndex", _firstCarIndex},
            {"secondCarIndex", _secondCarIndex}};
}
