/*
 * Keeps the slot model and the scene objects of the lot in step: a change to one is followed by
 * the matching plate, vehicle and progress bar updates. StartUp waits briefly, builds the lot,
 * lists its slots as free, adjusts the saved entries to the allowed slots and race places, and
 * then puts the saved vehicles back, so both saved maps must be filled before it resumes. From
 * then on AddUsedParkingLotIndex and RemoveUsedParkingLotIndex move a slot between the free list
 * and the used map and mark the model unsaved. RebuildFor replaces the scene objects while leaving
 * the used and racing maps as they are. Saving writes those two maps as JSON, and loading filters
 * out entries the model could not use.
 */
#include "playfield/ParkingLotManager.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <stdexcept>
#include <unordered_set>

#include "engine/anim/Animator.h"
#include "engine/core/BoundedJson.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "foundations/ENUM_eventPrefsKeys.h"
#include "foundations/LogManager.h"
#include "foundations/UplayerPrefs.h"
#include "playfield/BoxManager.h"
#include "playfield/CarCounter.h"
#include "playfield/CarDrag.h"
#include "playfield/CarProgressManager.h"
#include "playfield/CarRepository.h"
#include "playfield/CarTemplates.h"
#include "playfield/ImportantPointsRepository.h"
#include "playfield/ParkedCarController.h"
#include "playfield/ParkingLotRepository.h"
#include "playfield/ParkingLotTemplate.h"
#include "playfield/PlayfieldLevel.h"
#include "playfield/RacePathManager.h"
#include "playfield/SingleParkLotController.h"
#include "playfield/VipParkLotController.h"
#include "session/GameManager.h"
#include "session/LevelManager.h"
#include "session/LevelRepository.h"
#include "store/NewOneTimeOfferManager.h"
#include "ui/ParentsRepository.h"

namespace {

engine::StaticReset reset([] { ParkingLotManager::ins = nullptr; });

constexpr const char* kNotInLot = "CUSTOM ERROR! slot index is not in parking lots!";
constexpr const char* kUsedBefore = "CUSTOM ERROR! it is used before! ->address: ParkingLotManage";
// Start depth of a vehicle that GenerateRandomCar drops in; x comes from the slot, and the height
// from the start point when there is one.
constexpr float kBoxStartDepth = -0.4f;
constexpr float kBoarderRaise = 0.23f;
// Upper limit for RemoveThreeOrLessForBooster; with fewer matching vehicles it takes what there
// is.
constexpr size_t kBoosterPayment = 3;

// The whole name must be a decimal int: "7" and "07" give 7 and "-1" gives -1, while "", "7a",
// "+7" and a number too large for int give none.
std::optional<int> ParseSlotNumber(const std::string& name) {
    int value = 0;
    auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), value);
    if (error != std::errc() || end != name.data() + name.size()) return std::nullopt;
    return value;
}

// A map's members that are not slot entries, reported in one line however many there are.
class BadMembers {
  public:
    explicit BadMembers(std::string_view what) : what_(what) {}
    // Reporting from the destructor gives one line on leaving SlotMapFromJson, after the loop has
    // counted the bad members.
    ~BadMembers() {
        if (count_ == 0) return;
        engine::Debug::LogWarning("Saved " + what_ + ": " + std::to_string(count_) +
                                  (count_ == 1 ? " member is" : " members are") +
                                  " not a slot entry and left out (first: " + first_ + ")");
    }
    void Add(const std::string& name, const nlohmann::json& value) {
        constexpr size_t kShown = 60;
        // The counter rises for every bad member, but just the first is kept as the example.
        if (count_++ > 0) return;
        // Name and value are cut to 60 bytes apiece so that a huge member cannot flood the log.
        first_ = "\"" + name.substr(0, kShown) + "\" = " + value.dump().substr(0, kShown);
    }

  private:
    std::string what_;
    std::string first_;
    size_t count_ = 0;
};

// Reads a saved slot map in one pass: `read` gives a member's value or none. At most `most`
// slots are kept (the first ones); the rest is cut with one line.
template <class V, class Read>
bool SlotMapFromJson(const std::string& text, const std::string& what, size_t most,
                     InsertionOrderedMap<int, V>& out, Read read) {
    // Cleared before parsing, so a text that fails to parse leaves the map empty rather than with
    // its old content.
    out.Clear();
    std::optional<engine::BoundedJson::Members> members = engine::BoundedJson::ParseMembers(
        text, "Saved slot map of " + what, engine::BoundedJson::kSavedValue);
    if (!members) return false;
    BadMembers bad(what);
    // The slots already placed in `out`, kept as a set so that duplicates and the limit are
    // checked without searching the map.
    std::unordered_set<int> kept;
    size_t cut = 0;
    for (const auto& [name, value] : *members) {
        const std::optional<int> slot = ParseSlotNumber(name);
        const std::optional<V> entry = read(value);
        // Bad members are sorted out first and do not count towards `most`. With most = 2,
        // {"1":4,"x":9,"2":5,"01":6,"3":7} gives slot 1 level 6 and slot 2 level 5, one bad member
        // and one cut slot.
        if (!slot || !entry) {
            bad.Add(name, value);
        } else if (kept.contains(*slot)) {
            // Tested before the limit, so a repeated slot still takes its later value when the map
            // is full.
            out.Set(*slot, *entry);  // "1" and "01" name one slot
        } else if (kept.size() >= most) {
            ++cut;
        } else {
            kept.insert(*slot);
            out.Append(*slot, *entry);
        }
    }
    if (cut > 0)
        engine::Debug::LogWarning("Saved " + what + ": " + std::to_string(cut) + " slots beyond the " +
                                  std::to_string(most) + " the lot can hold are cut");
    return true;
}

}  // namespace

// ---------------------------------------------------------------- lifecycle

void ParkingLotManager::Awake() {
    if (!engine::ClaimFirstInstance(ins, this)) return;
    // The used and racing maps are deliberately not touched here, so entries loaded earlier
    // survive until StartUp places them.
    carInBoxByLotIdex.clear();
    isLoadedCar = false;
}

void ParkingLotManager::Start() {
    StartCoroutine(StartUp());
}

void ParkingLotManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

// The order matters. The lot is built from currentParking, the free list must exist before
// vehicles are moved to free slots, and racing marks must be settled before
// InitSavedCarsInParking, because CreateParkedCar reads them to decide whether a vehicle can be
// dragged.
engine::Routine ParkingLotManager::StartUp() {
    co_await engine::WaitForSeconds(kStartUpDelaySeconds);
    freeParkingLotIndexes.clear();
    SetCurrentParkingLot(PlayfieldLevel::Current().index);
    InstantiateCurrentParkingLot();
    SetFreeParkingLotIndexes();
    if (!PlayfieldLevel::IsMember()) ChangingCarPositionWhenExpiredSub();
    UpdateCarsInRace();
    InitSavedCarsInParking();
    // Set last: while it is false, InstantiateCarInSlotByIndex neither counts a vehicle nor plays
    // its zoom, so restored vehicles do not pass for new ones.
    isLoadedCar = true;
}

// ---------------------------------------------------------------- queries

bool ParkingLotManager::IsBoxed(int slotIndex) const {
    return std::find(carInBoxByLotIdex.begin(), carInBoxByLotIdex.end(), slotIndex) !=
           carInBoxByLotIdex.end();
}

bool ParkingLotManager::IsInFreeList(int slot) const {
    return std::find(freeParkingLotIndexes.begin(), freeParkingLotIndexes.end(), slot) !=
           freeParkingLotIndexes.end();
}

// Gives the level of a vehicle that is neither racing nor boxed, and -1 in all other cases, an
// empty slot included.
int ParkingLotManager::GetDraggableCarIndex(int slotIndex) const {
    const int* level = usedParkingLot.TryGet(slotIndex);
    return level && !IsRacing(slotIndex) && !IsBoxed(slotIndex) ? *level : -1;
}

// Racing is not tested, so a parked vehicle and a racing one both give their level; an empty or
// boxed slot gives -1.
int ParkingLotManager::GetUnDraggableCarIndex(int slotIndex) const {
    const int* level = usedParkingLot.TryGet(slotIndex);
    return level && !IsBoxed(slotIndex) ? *level : -1;
}

int ParkingLotManager::GetUnDraggableCarInRaceLineIndex(int slotIndex) const {
    const int* level = usedParkingLot.TryGet(slotIndex);
    return level && IsRacing(slotIndex) && !IsBoxed(slotIndex) ? *level : -1;
}

int ParkingLotManager::GetCarIndexBySlotIndex(int slotIndex) const {
    const int* level = usedParkingLot.TryGet(slotIndex);
    return level ? *level : -1;
}

// Holds one entry per occupied slot, so a level can appear several times; levels above
// CarRepository::lastFreeCar are left out.
std::vector<int> ParkingLotManager::GetCarIndexInParkings() const {
    std::vector<int> levels;
    for (const auto& [slot, level] : usedParkingLot)
        if (level <= CarRepository::lastFreeCar) levels.push_back(level);
    return levels;
}

uint8_t ParkingLotManager::GetCarQuantityInParkingByIndex(int carIndex) const {
    uint8_t count = 0;
    for (const auto& [slot, level] : usedParkingLot)
        if (level == carIndex) ++count;
    return count;
}

// Derived from the lot's level and not from its slot list: level 5 gives 8.
int ParkingLotManager::GetParkingSlotCount() const {
    return currentParking.level + 3;
}

bool ParkingLotManager::IsParkingFull() const {
    return freeParkingLotIndexes.empty();
}

// A slot must be listed free and also have no used entry. The records can overlap, for instance
// when RebuildFor stops early and later entries keep slots that are still listed free. A number
// the lot lacks is not in the list and so counts as full.
bool ParkingLotManager::IsDestinationFull(int destinationSlotIndex) const {
    return !(IsInFreeList(destinationSlotIndex) && !usedParkingLot.ContainsKey(destinationSlotIndex));
}

int ParkingLotManager::GetFreeRandomParking() const {
    if (freeParkingLotIndexes.empty()) return -1;
    // The list size is passed as the bound, which relies on the integer Range leaving its upper
    // end out.
    return freeParkingLotIndexes[engine::Random::Range(0, static_cast<int>(freeParkingLotIndexes.size()))];
}

// The argument is a position in the free list, not a slot number: with free slots 4, 7, 2, index 1
// gives 7. Out of range gives -1.
int ParkingLotManager::GetFreeParkingByIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(freeParkingLotIndexes.size())) return -1;
    return freeParkingLotIndexes[index];
}

// Matches the index held by the slot's controller, not the child's position in the lot, and skips
// children already destroyed. Null means there is no lot or no such slot.
engine::GameObject* ParkingLotManager::FindSlot(int slotIndex) const {
    engine::GameObject* lot = currentInstantiatedParking.get();
    if (!lot) return nullptr;
    for (size_t i = 0; i < lot->childCount(); ++i) {
        engine::GameObject* child = lot->GetChild(i);
        if (child->destroyed()) continue;
        const auto* slot = child->GetComponent<SingleParkLotController>();
        if (slot && slot->index == slotIndex) return child;
    }
    return nullptr;
}

// Turns a missing slot into an exception, so callers can use the result without a null test.
engine::GameObject* ParkingLotManager::SlotOrThrow(int slotIndex) const {
    engine::GameObject* slot = FindSlot(slotIndex);
    if (!slot) throw std::runtime_error(kNotInLot);
    return slot;
}

bool ParkingLotManager::LotHasSlot(int slotIndex) const {
    return FindSlot(slotIndex) != nullptr;
}

engine::Vector3 ParkingLotManager::GetSingleParkLotPosition(int slotIndex) const {
    return SlotOrThrow(slotIndex)->transform().position();
}

// VIP slots are recognised by their own controller and its own index field, hence a separate scan
// from FindSlot. It throws when there is no lot as well as when no slot matches.
engine::Vector3 ParkingLotManager::GetSingleVipParkLotPosition(int slotIndex) const {
    if (engine::GameObject* lot = currentInstantiatedParking.get())
        for (size_t i = 0; i < lot->childCount(); ++i) {
            engine::GameObject* child = lot->GetChild(i);
            const auto* vip = child->destroyed() ? nullptr : child->GetComponent<VipParkLotController>();
            if (vip && vip->indext == slotIndex) return child->transform().position();
        }
    throw std::runtime_error(kNotInLot);
}

engine::GameObject* ParkingLotManager::GetParkingSlotByIndex(int index) const {
    return SlotOrThrow(index);
}

SingleParkLotController* ParkingLotManager::GetSingleParkLotControllerBySlotIndex(int slotIndex) const {
    return SlotOrThrow(slotIndex)->GetComponent<SingleParkLotController>();
}

// Gives the first VIP slot still alive, or null instead of throwing, since a lot can be without
// one.
engine::GameObject* ParkingLotManager::GetVipSlot() const {
    engine::GameObject* lot = currentInstantiatedParking.get();
    if (!lot) return nullptr;
    for (size_t i = 0; i < lot->childCount(); ++i) {
        engine::GameObject* child = lot->GetChild(i);
        if (!child->destroyed() && child->GetComponent<VipParkLotController>()) return child;
    }
    return nullptr;
}

// ---------------------------------------------------------------- slot changes

void ParkingLotManager::StartProgressRefresh() {
    if (CarProgressManager::ins)
        CarProgressManager::ins->StartCoroutine(CarProgressManager::ins->SetProgressBar(false));
}

// An occupied slot keeps its vehicle and the call does nothing, so a caller that wants to replace
// a level must remove the old entry first. Otherwise the slot leaves the free list in the same
// step, which keeps the two records apart.
void ParkingLotManager::AddUsedParkingLotIndex(int slotIndex, int carIndex) {
    if (usedParkingLot.ContainsKey(slotIndex)) return;
    MarkUnsaved();
    usedParkingLot.Add(slotIndex, carIndex);
    std::erase(freeParkingLotIndexes, slotIndex);
    StartProgressRefresh();
}

// The reverse of AddUsedParkingLotIndex, and likewise without effect when the slot has no entry.
// Racing marks, boxed state and the vehicle object are left to the caller.
void ParkingLotManager::RemoveUsedParkingLotIndex(int slotIndex) {
    if (!usedParkingLot.ContainsKey(slotIndex)) return;
    MarkUnsaved();
    usedParkingLot.Remove(slotIndex);
    freeParkingLotIndexes.push_back(slotIndex);
    // Throws if the lot lacks the slot, by which time the model has already changed.
    GetSingleParkLotControllerBySlotIndex(slotIndex)->SetEmptyPlate();
    StartProgressRefresh();
    StartCoroutine(QueuedBoxCheck());
}

engine::Routine ParkingLotManager::QueuedBoxCheck() {
    co_await engine::WaitForSeconds(kQueuedBoxDelaySeconds);
    // The free list is tested after the wait, because the freed slot may have been taken again in
    // the meantime.
    if (!freeParkingLotIndexes.empty() && BoxManager::ins) BoxManager::ins->MakingBoxQueue();
}

void ParkingLotManager::AddUndraggableCar(int slotIndex, bool isDraggable) {
    if (undraggableCarsByLotIndex.Add(slotIndex, isDraggable)) MarkUnsaved();
}

void ParkingLotManager::RemoveUndraggableCar(int slotIndex) {
    if (undraggableCarsByLotIndex.Remove(slotIndex)) MarkUnsaved();
}

// The boxed list is not part of the save, so a change to it does not mark the model unsaved.
void ParkingLotManager::AddBoxCar(int slotIndex) {
    if (!IsBoxed(slotIndex)) carInBoxByLotIdex.push_back(slotIndex);
}

void ParkingLotManager::RemoveBoxCar(int slotIndex) {
    std::erase(carInBoxByLotIdex, slotIndex);
}

// Clears the records of what is boxed, including the flags other managers keep; the used map and
// the vehicle objects stay.
void ParkingLotManager::RemoveAllInBoxCar() {
    if (BoxManager::ins) {
        BoxManager::ins->RewardBoxIsInParking = false;
        BoxManager::ins->CrossSellingIsInParking = false;
    }
    NewOneTimeOfferManager::SetOneTimeOfferBoxNotInParking();
    carInBoxByLotIdex.clear();
}

void ParkingLotManager::AddToFreeParkingList(int slot) {
    if (!IsInFreeList(slot)) freeParkingLotIndexes.push_back(slot);
}

void ParkingLotManager::RemoveFromFreeParkingList(int slot) {
    // Stricter than AddUsedParkingLotIndex, which accepts a slot that is not listed free.
    if (!IsInFreeList(slot)) throw std::runtime_error(kUsedBefore);
    std::erase(freeParkingLotIndexes, slot);
}

void ParkingLotManager::SetplateNumber(int slotIndex, int carIndex) {
    // -1 stands for no slot and is ignored; any other number the lot lacks throws.
    if (slotIndex == -1) return;
    GetSingleParkLotControllerBySlotIndex(slotIndex)->SetPlateNumber(carIndex);
}

// The destination must be free: AddUsedParkingLotIndex ignores an occupied slot, while the plate
// and the position would still change. The racing mark and the drag's originSlot are not moved
// here, and DeleteInstantiatedCarByLotIndex finds vehicles by the latter.
void ParkingLotManager::ChangeCarPos(engine::GameObject* car, engine::GameObject* originSlot,
                                     engine::GameObject* destinationSlot) {
    const auto* drag = car->GetComponent<CarDrag>();
    const int destination = destinationSlot->GetComponent<SingleParkLotController>()->index;
    RemoveUsedParkingLotIndex(originSlot->GetComponent<SingleParkLotController>()->index);
    AddUsedParkingLotIndex(destination, drag->carIndex);
    SetplateNumber(destination, drag->carIndex);
    car->transform().SetPosition(ParkedPosition(*destinationSlot));
}

// Changes just the description of the lot; the object and the free list follow through
// InstantiateCurrentParkingLot and SetFreeParkingLotIndexes. Without a repository the previous
// description stays.
void ParkingLotManager::SetCurrentParkingLot(int levelIndex) {
    if (ParkingLotRepository::ins)
        currentParking = ParkingLotRepository::ins->GetParkingLotByLevel(levelIndex);
}

// ---------------------------------------------------------------- vehicle objects

engine::Vector3 ParkingLotManager::ParkedPosition(const engine::GameObject& slot) const {
    // The offsets come from GameManager, with fixed values while there is none: a slot at (2, 3,
    // 0) then gives (2.009, 3.275, -1).
    const GameManager* game = GameManager::ins;
    const engine::Vector3 at = slot.transform().position();
    return {at.x + (game ? game->xOffset : 0.009f), at.y + (game ? game->yOffset : 0.275f), at.z - 1};
}

engine::GameObject* ParkingLotManager::ParkedCarsParent() const {
    return ParentsRepository::ins ? ParentsRepository::ins->instantiatedCarsInParking.get() : nullptr;
}

// Returns a separate list, so callers can destroy vehicles while walking through it.
std::vector<engine::GameObject*> ParkingLotManager::ParkedCars() const {
    std::vector<engine::GameObject*> cars;
    if (engine::GameObject* parent = ParkedCarsParent()) {
        for (size_t i = 0; i < parent->childCount(); ++i)
            if (!parent->GetChild(i)->destroyed()) cars.push_back(parent->GetChild(i));
        return cars;
    }
    // Without a parent object to look under, vehicles are found by their CarDrag component
    // instead.
    for (CarDrag* drag : engine::GameObject::FindObjectsOfType<CarDrag>(true))
        if (!drag->gameObject().destroyed()) cars.push_back(&drag->gameObject());
    return cars;
}

// Builds the object alone and leaves the used map and plate to the caller. The slot is looked up
// first, so a missing one throws before anything is created.
engine::GameObject* ParkingLotManager::CreateParkedCar(int slotIndex, int carIndex) {
    engine::GameObject* slot = SlotOrThrow(slotIndex);
    engine::GameObject* car =
        engine::GameObject::Instantiate(CarTemplates::ParkedCar(carIndex), ParkedCarsParent());
    car->transform().SetPosition(ParkedPosition(*slot));
    if (auto* drag = car->GetComponent<CarDrag>()) {
        drag->originSlot = slot;
        drag->PreOriginSlot = slot;
        // The racing mark has to be in the map before the vehicle is created, or the object stays
        // draggable.
        if (IsRacing(slotIndex)) drag->MakeCarUndraggable();
    }
    // Placed on its slot, it is bound: a neighbouring slot it touches must not take it over.
    if (auto* parked = car->GetComponent<ParkedCarController>()) parked->isFirstTime = false;
    return car;
}

engine::GameObject* ParkingLotManager::InstantiateCarInSlotByIndex(int slotIndex, int carIndex, bool levelUp,
                                                                   bool isValidCount) {
    engine::GameObject* car = CreateParkedCar(slotIndex, carIndex);
    // Counting and zooming are for vehicles gained during play: both are skipped while saved
    // vehicles are restored and when levelUp is set, as RebuildFor does.
    if (isLoadedCar && !levelUp) {
        if (isValidCount && CarCounter::ins)
            CarCounter::ins->SetCountCarByIndex(carIndex, static_cast<int>(GameManager::enumRaceType));
        if (auto* animator = car->GetComponent<engine::Animator>()) animator->Play("ZoomIn", 0, 0);
    }
    return car;
}

engine::GameObject* ParkingLotManager::GetInstantiateCarInSlotByIndex(int slotIndex, int carIndex,
                                                                      bool transparent) {
    engine::GameObject* car = CreateParkedCar(slotIndex, carIndex);
    if (transparent)
        if (auto* parked = car->GetComponent<ParkedCarController>()) parked->MakeItTransparent();
    return car;
}

// Expects a free slot. On an occupied one the model keeps the old level, while the plate changes
// and a second object appears.
void ParkingLotManager::InstantiateAndAddToUsed(int slotIndex, int carIndex) {
    AddUsedParkingLotIndex(slotIndex, carIndex);
    SetplateNumber(slotIndex, carIndex);
    engine::GameObject* car = InstantiateCarInSlotByIndex(slotIndex, carIndex, false, true);
    if (auto* parked = car->GetComponent<ParkedCarController>()) parked->PlayMergeSound();
}

// slotIndex is a position in the free list and not a slot number: with free slots 4, 7, 2, a 1
// picks slot 7, while -1 or 3 picks at random. With no free slot nothing happens.
void ParkingLotManager::GenerateButtonCar(int carIndex, int slotIndex) {
    if (freeParkingLotIndexes.empty()) return;
    const int count = static_cast<int>(freeParkingLotIndexes.size());
    const int position = slotIndex >= 0 && slotIndex < count ? slotIndex : engine::Random::Range(0, count);
    // The number is copied out because AddUsedParkingLotIndex below erases it from the list.
    const int slot = freeParkingLotIndexes[position];
    InstantiateCarInSlotByIndex(slot, carIndex, false, true);
    AddUsedParkingLotIndex(slot, carIndex);
    SetplateNumber(slot, carIndex);
}

void ParkingLotManager::GenerateRandomCar(int carIndex) {
    try {
        if (freeParkingLotIndexes.empty()) return;
        const int slot = GetFreeRandomParking();
        // The slot is reserved before the box starts to fall, so another pick from the free list
        // cannot choose it meanwhile.
        AddUsedParkingLotIndex(slot, carIndex);
        const engine::Vector3 at = GetSingleParkLotPosition(slot);
        const ImportantPointsRepository* points = ImportantPointsRepository::ins;
        // Without a start point the vehicle begins at the slot's own height.
        const float height =
            points && points->startPointBox ? points->startPointBox->transform().position().y : at.y;
        engine::GameObject* car =
            engine::GameObject::Instantiate(CarTemplates::ParkedCar(carIndex), ParkedCarsParent());
        car->transform().SetPosition({at.x, height, kBoxStartDepth});
        car->GetComponent<ParkedCarController>()->DroppOffRandomBox(slot,
                                                                    static_cast<int>(ENUM_boxMode::_shopBox));
    } catch (const std::exception&) {
    }
}

// Marks the other slots that hold the same level, leaving out the given slot and boxed vehicles.
// Racing vehicles are marked too.
void ParkingLotManager::MakeBordeInParkingByIndex(int carIndex, int slotIndex) {
    if (!slotBoarder) return;
    engine::GameObject* parent =
        ParentsRepository::ins ? ParentsRepository::ins->SlotBoarders.get() : nullptr;
    for (const auto& [slot, level] : usedParkingLot) {
        if (slot == slotIndex || level != carIndex || IsBoxed(slot)) continue;
        engine::Vector3 at = GetSingleParkLotPosition(slot);
        if (GameManager::IsMainRace()) at.y += kBoarderRaise;
        engine::GameObject::Instantiate(slotBoarder, parent)->transform().SetPosition(at);
    }
}

void ParkingLotManager::DeleteSlotBoarders() {
    engine::GameObject* parent =
        ParentsRepository::ins ? ParentsRepository::ins->SlotBoarders.get() : nullptr;
    if (!parent) return;
    // The index keeps advancing, which relies on Destroy leaving the child in the list for now.
    for (size_t i = 0; i < parent->childCount(); ++i) engine::GameObject::Destroy(parent->GetChild(i));
}

// Finds vehicles by the origin slot in their CarDrag and does not stop at the first match. The
// used entry stays, so callers that empty the slot remove it themselves.
void ParkingLotManager::DeleteInstantiatedCarByLotIndex(int parkingLotIndex) {
    for (engine::GameObject* car : ParkedCars()) {
        auto* drag = car->GetComponent<CarDrag>();
        if (!drag || drag->OriginSlotIndex() != parkingLotIndex) continue;
        if (drag->inBox) RemoveBoxCar(parkingLotIndex);
        engine::GameObject::Destroy(car);
    }
}

// Takes the vehicle out of both racing records, the saved mark and the running race, and does
// nothing for a slot that does not race.
void ParkingLotManager::ForgetRacing(int slotIndex) {
    if (!IsRacing(slotIndex)) return;
    RemoveUndraggableCar(slotIndex);
    if (RacePathManager::ins) RacePathManager::ins->RemoveFromRace(slotIndex);
}

// The argument is a slot index, despite its name.
void ParkingLotManager::RemoveNonCarBox(int bikeIndex) {
    RemoveUsedParkingLotIndex(bikeIndex);
    ForgetRacing(bikeIndex);
    DeleteInstantiatedCarByLotIndex(bikeIndex);
}

void ParkingLotManager::RemoveThreeOrLessForBooster(int carIndex) {
    // Slots are collected first because RemoveUsedParkingLotIndex changes the map being read. With
    // five matching vehicles, the first three in map order go, racing ones included.
    std::vector<int> slots;
    for (const auto& [slot, level] : usedParkingLot)
        if (level == carIndex && slots.size() < kBoosterPayment) slots.push_back(slot);
    for (int slot : slots) {
        RemoveUsedParkingLotIndex(slot);
        ForgetRacing(slot);
        DeleteInstantiatedCarByLotIndex(slot);
    }
}

// ---------------------------------------------------------------- start-up steps

void ParkingLotManager::InstantiateCurrentParkingLot() {
    const ImportantPointsRepository* points = ImportantPointsRepository::ins;
    const engine::Vector3 center =
        points && points->CenterOfGame ? points->CenterOfGame->transform().position() : engine::Vector3{};
    engine::GameObject* lot = engine::GameObject::Instantiate(ParkingLotTemplate::Of(currentParking));
    lot->transform().SetPosition(center);
    lot->SetActive(true);
    currentInstantiatedParking = lot;
    // Below level index 5, and for players without membership, the template is used as it is; the
    // rest applies to members from index 5 on.
    if (PlayfieldLevel::Current().index < 5 || !PlayfieldLevel::IsMember()) return;
    // In lots of an even level up to 8 the second-last child is moved to the middle (x = 0): level
    // 6 is adjusted, levels 7 and 10 are not. The child count is tested because subtracting 2 from
    // a smaller unsigned count would wrap.
    if (currentParking.level <= 8 && currentParking.level % 2 == 0 && lot->childCount() >= 2) {
        LogManager::Error("miad inja");
        engine::Transform& moved = lot->GetChild(lot->childCount() - 2)->transform();
        moved.SetLocalPosition({0, moved.localPosition().y, moved.localPosition().z});
    }
    // Members' lots from level index 5 on lose their VIP slots. FindSlot and GetVipSlot skip
    // destroyed children, so these are no longer found.
    for (size_t i = 0; i < lot->childCount(); ++i)
        if (lot->GetChild(i)->GetComponent<VipParkLotController>())
            engine::GameObject::Destroy(lot->GetChild(i));
}

// Appends every slot of the lot, occupied ones too, so the list must be cleared beforehand and the
// used slots taken out afterwards.
void ParkingLotManager::SetFreeParkingLotIndexes() {
    for (const auto& slot : currentParking.slots) freeParkingLotIndexes.push_back(slot.index);
}

// Brings in vehicles from slots beyond the level's plain count. With 4 usable slots, slot 3 free
// and the entries 1:2, 2:4, 4:6, 5:7, 6:9, the vehicle in slot 5 moves to slot 3; the one in slot
// 6 then finds no free slot and replaces the lowest, level 2 in slot 1.
void ParkingLotManager::ChangingCarPositionWhenExpiredSub() {
    const int usable = PlayfieldLevel::Current().parking_slots;
    std::vector<int> candidates;
    for (int slot : freeParkingLotIndexes)
        if (slot <= usable && !usedParkingLot.ContainsKey(slot)) candidates.push_back(slot);
    size_t next = 0;
    // A copy is walked because the loop adds and removes entries in the map itself.
    const InsertionOrderedMap<int, int> entries = usedParkingLot;
    for (const auto& [slot, level] : entries) {
        if (slot <= usable) continue;
        if (next < candidates.size()) {
            const int target = candidates[next++];
            usedParkingLot.Set(target, level);
            usedParkingLot.Remove(slot);
            // The racing mark follows the vehicle to its new slot.
            if (undraggableCarsByLotIndex.Remove(slot)) undraggableCarsByLotIndex.Set(target, true);
            MarkUnsaved();
            continue;
        }
        int lowestSlot = -1;
        int lowestLevel = std::numeric_limits<int>::max();
        // The comparison is strict, so among equal levels the first in map order is chosen.
        for (const auto& [s, l] : usedParkingLot)
            if (l < lowestLevel) {
                lowestLevel = l;
                lowestSlot = s;
            }
        // A vehicle is not given up for one of equal or lower level; the outer vehicle then keeps
        // its entry here, and InitSavedCarsInParking decides whether its slot may be used.
        if (lowestSlot < 0 || lowestLevel >= level) continue;
        usedParkingLot.Set(lowestSlot, level);
        usedParkingLot.Remove(slot);
        // The replaced vehicle's mark goes first; otherwise the incoming vehicle would inherit its
        // racing state.
        undraggableCarsByLotIndex.Remove(lowestSlot);
        if (undraggableCarsByLotIndex.Remove(slot)) undraggableCarsByLotIndex.Set(lowestSlot, true);
        MarkUnsaved();
    }
}

// Race places go out in map order. With 8 usable slots, 2 places and marks on slots 1, 9, 3, 2,
// slots 1 and 3 race; 9 loses its mark for being out of range and 2 for lack of a place. Losing
// the mark does not remove the parked vehicle.
void ParkingLotManager::UpdateCarsInRace() {
    const int usable = PlayfieldLevel::UsableSlots();
    int places = PlayfieldLevel::RacePlaces();
    // Marks are removed inside the loop, so it runs over a copy.
    const InsertionOrderedMap<int, bool> racing = undraggableCarsByLotIndex;
    for (const auto& [slot, flag] : racing) {
        if (slot > usable || places <= 0) {
            undraggableCarsByLotIndex.Remove(slot);
            MarkUnsaved();
            continue;
        }
        if (GameManager::IsMainRace()) {
            if (RacePathManager::ins) RacePathManager::ins->AddToRace(GetCarIndexBySlotIndex(slot), slot);
        } else {
            // Outside the main race each vehicle joins after its own random wait of up to two
            // seconds, so they do not all start together.
            StartCoroutine(AddToPist(slot));
        }
        --places;
    }
}

engine::Routine ParkingLotManager::AddToPist(int slotIndex) {
    co_await engine::WaitForSecondsRealtime(engine::Random::Range(0.01f, 2.f));
    // Read after the wait, not before it; an emptied slot gives -1 and fails the test below.
    const int level = GetCarIndexBySlotIndex(slotIndex);
    // The slot may have been emptied while this vehicle waited its turn.
    if (level >= 1 && RacePathManager::ins) RacePathManager::ins->AddToRace(level, slotIndex);
}

void ParkingLotManager::InitSavedCarsInParking() {
    if (usedParkingLot.empty()) return;
    const int usable = PlayfieldLevel::UsableSlots();
    // The map is copied and cleared because AddUsedParkingLotIndex ignores slots that already have
    // an entry. Adding them anew is also what takes them off the free list.
    const InsertionOrderedMap<int, int> saved = usedParkingLot;
    usedParkingLot.Clear();
    for (const auto& [slot, level] : saved) {
        if (slot > usable || slot == -1) continue;
        if (!LotHasSlot(slot)) {
            engine::Debug::LogWarning("Saved vehicle of level " + std::to_string(level) + " in slot " +
                                      std::to_string(slot) + ", which the lot does not have, is dropped");
            // UpdateCarsInRace has already run and may have entered this slot in the race. An
            // AddToPist still waiting finds no vehicle there and does nothing.
            ForgetRacing(slot);
            MarkUnsaved();
            continue;
        }
        AddUsedParkingLotIndex(slot, level);
        SetplateNumber(slot, level);
        InstantiateCarInSlotByIndex(slot, level, false, true);
    }
}

// ---------------------------------------------------------------- rebuilds

void ParkingLotManager::DeletePreviousCarsInParking() {
    if (BoxManager::ins) BoxManager::ins->vipInLot = false;
    for (engine::GameObject* car : ParkedCars()) engine::GameObject::Destroy(car);
}

// Replaces the lot and the vehicle objects from the unchanged used map. The new lot must be in
// place before vehicles are created, because their positions and plates come from its slots.
void ParkingLotManager::RebuildFor(int levelIndex) {
    DeletePreviousCarsInParking();
    if (currentInstantiatedParking) engine::GameObject::Destroy(currentInstantiatedParking.get());
    currentInstantiatedParking = {};
    freeParkingLotIndexes.clear();
    SetCurrentParkingLot(levelIndex);
    InstantiateCurrentParkingLot();
    SetFreeParkingLotIndexes();
    for (const auto& [slot, level] : usedParkingLot) {
        if (!LotHasSlot(slot)) {
            // The rest stays in the slot model but is not shown; the caller's own step goes on.
            engine::Debug::LogError("Rebuild stopped: slot " + std::to_string(slot) +
                                    " is not in the new lot");
            return;
        }
        InstantiateCarInSlotByIndex(slot, level, true, false);
        // Done by hand because the slot already has its used entry, so AddUsedParkingLotIndex
        // would return without touching the free list.
        RemoveFromFreeParkingList(slot);
        SetplateNumber(slot, level);
    }
}

void ParkingLotManager::LevelUpMap(bool gotoNextLevel) {
    // With gotoNextLevel the lot is built one level ahead of the current one: at index 6 it is the
    // lot for 7. Otherwise the current level's lot is rebuilt.
    RebuildFor(PlayfieldLevel::Current().index + (gotoNextLevel ? 1 : 0));
}

void ParkingLotManager::MemberShipMap() {
    RebuildFor(PlayfieldLevel::Current().index);
}

// ---------------------------------------------------------------- persistence

std::string ParkingLotManager::CarsToJson(const InsertionOrderedMap<int, int>& cars) {
    // The ordered type keeps the map's order, where plain nlohmann::json would sort keys as text.
    // That order decides after loading which vehicles get race places, which a booster takes first
    // and which slots survive a cut.
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const auto& [slot, level] : cars) out[std::to_string(slot)] = level;
    return out.dump();
}

std::string ParkingLotManager::RacingToJson(const InsertionOrderedMap<int, bool>& racing) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const auto& [slot, flag] : racing) out[std::to_string(slot)] = flag;
    return out.dump();
}

bool ParkingLotManager::CarsFromJson(const std::string& text, InsertionOrderedMap<int, int>& out,
                                     size_t most) {
    // The highest level accepted; while the number of vehicles is unknown, anything that fits an
    // int passes.
    const int top =
        CarRepository::carsLength > 0 ? CarRepository::carsLength : std::numeric_limits<int>::max();
    return SlotMapFromJson<int>(
        text, "parked vehicles", most, out, [top](const nlohmann::json& value) -> std::optional<int> {
            const bool whole = value.is_number_integer() || value.is_number_unsigned();
            // The wide type lets the range be checked before narrowing to int. Text, fractions and
            // booleans become 0 here and are refused as below 1.
            const long long level = whole ? value.get<long long>() : 0;
            if (level < 1 || level > top) return std::nullopt;
            return static_cast<int>(level);
        });
}

bool ParkingLotManager::RacingFromJson(const std::string& text, InsertionOrderedMap<int, bool>& out,
                                       size_t most) {
    return SlotMapFromJson<bool>(text, "racing slots", most, out,
                                 [](const nlohmann::json& value) -> std::optional<bool> {
                                     // Numbers such as 1 are refused. A stored false is kept and
                                     // still marks the slot as racing, since the key alone counts.
                                     if (!value.is_boolean()) return std::nullopt;
                                     return value.get<bool>();
                                 });
}

// The most vehicles the lot of the loaded level can hold, members' slots included: nothing of a
// longer saved map could ever be placed. Unbounded while no level is known.
size_t ParkingLotManager::SavedSlotsLimit() {
    if (!LevelManager::ins || !LevelRepository::ins || LevelRepository::ins->levels.empty())
        return std::numeric_limits<size_t>::max();
    // A negative slot count is raised to 0 first, as it could otherwise turn into a huge unsigned
    // limit.
    return static_cast<size_t>(std::max(PlayfieldLevel::Current().parking_slots, 0) +
                               PlayfieldLevel::kMemberBonus);
}

void ParkingLotManager::SaveDraggableAndUndraggableCarsInTheParking() {
    // Nothing is written unless a change has cleared the flag. The maps are public, so code that
    // edits them directly must clear it too or the edit stays unsaved.
    if (_areParkingCarsSaved) return;
    UplayerPrefs::SetString(RaceKey(ENUM_prefsKeys::CarsInTheParkingLot), CarsToJson(usedParkingLot));
    UplayerPrefs::SetString(RaceKey(ENUM_prefsKeys::UndraggableCarsInParkingLotIndex),
                            RacingToJson(undraggableCarsByLotIndex));
    _areParkingCarsSaved = true;
}

void ParkingLotManager::LoadDraggableAndUndraggableCarsInTheParking() {
    const std::string racing =
        UplayerPrefs::GetString(RaceKey(ENUM_prefsKeys::UndraggableCarsInParkingLotIndex), "-1");
    // "-1" is the default for a key with no saved value and means an empty map. A text that cannot
    // be parsed ends the same way, because the parser clears the map first.
    if (racing == "-1") {
        undraggableCarsByLotIndex.Clear();
    } else {
        RacingFromJson(racing, undraggableCarsByLotIndex, SavedSlotsLimit());
    }
    const std::string cars = UplayerPrefs::GetString(RaceKey(ENUM_prefsKeys::CarsInTheParkingLot), "-1");
    if (cars == "-1") {
        usedParkingLot.Clear();
    } else {
        CarsFromJson(cars, usedParkingLot, SavedSlotsLimit());
    }
    // Needs both maps loaded, since it compares one with the other.
    DropUnknownRacingRecords();
}

// A mark without a vehicle would use up a race place in UpdateCarsInRace and send level -1 into
// the race. Orphans are collected first so that the map is not changed while it is being read.
void ParkingLotManager::DropUnknownRacingRecords() {
    std::vector<int> orphans;
    for (const auto& [slot, flag] : undraggableCarsByLotIndex)
        if (!usedParkingLot.ContainsKey(slot)) orphans.push_back(slot);
    for (int slot : orphans) {
        engine::Debug::LogWarning("Saved racing slot " + std::to_string(slot) +
                                  " holds no vehicle and is dropped");
        undraggableCarsByLotIndex.Remove(slot);
    }
}

nlohmann::json ParkingLotManager::DumpState() const {
    // The maps are dumped through their stored text forms, but parsing into plain JSON sorts the
    // keys as text, so slot 10 comes before slot 2 and the map order is not visible here.
    return {{"currentParking", currentParking.level},
            {"usedParkingLot", nlohmann::json::parse(CarsToJson(usedParkingLot))},
            {"undraggableCarsByLotIndex", nlohmann::json::parse(RacingToJson(undraggableCarsByLotIndex))},
            {"freeParkingLotIndexes", freeParkingLotIndexes},
            {"carInBoxByLotIdex", carInBoxByLotIdex},
            {"isLoadedCar", isLoadedCar},
            {"_areParkingCarsSaved", _areParkingCarsSaved}};
}
