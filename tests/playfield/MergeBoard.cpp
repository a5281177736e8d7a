/*
 * Builds a playable race board in code, drives it with queued pointer events and reports where the
 * lot's records and the vehicle objects disagree. The constructor wires the managers inside one
 * build, then sets the player level and lets time pass so that the lot comes up. Place and Race
 * put the board into a wanted state without a gesture, and Race needs a vehicle placed first.
 * Press, MoveTo and Release share the last pointer position and are meant to run in that order.
 * The vehicle lookups and the mismatch check walk the same parent object.
 */
#include "MergeBoard.h"

#include <map>
#include <set>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/world/BoxCollider2D.h"
#include "engine/world/Camera.h"
#include "engine/world/SpriteRenderer.h"
#include "foundations/JsonHelper.h"
#include "foundations/UplayerPrefs.h"
#include "playfield/CarController.h"
#include "playfield/CarCounter.h"
#include "playfield/CarDrag.h"
#include "playfield/CarRepository.h"
#include "playfield/CarTemplates.h"
#include "playfield/ChangingMechanism.h"
#include "playfield/ImportantPointsRepository.h"
#include "playfield/MergingMechanism.h"
#include "playfield/ParkedCarController.h"
#include "playfield/ParkingLotManager.h"
#include "playfield/ParkingLotRepository.h"
#include "playfield/RacePathLimitationManager.h"
#include "playfield/RacePathManager.h"
#include "playfield/TrashController.h"
#include "session/CoinManager.h"
#include "session/GameManager.h"
#include "session/LevelManager.h"
#include "session/LevelRepository.h"
#include "session/UIPagePriorityManager.h"
#include "support/TopBarView.h"
#include "ui/EventHandleManager.h"
#include "ui/GameHudController.h"
#include "ui/HudEvenetHandler.h"
#include "ui/ParentsRepository.h"
#include "ui/TutorialManager.h"

namespace test {
namespace {

constexpr int kParkedLayer = CarTemplates::kParkedCarLayer;

// Makes a drop target in two parts: the object itself carries one tag and the collider, and a
// child carries the tag for measuring distance. The box reaches 0.4 to each side of the centre, so
// a drop 0.6 beside the race start misses it and can count only through the distance.
engine::GameObject* Target(const char* name, const char* probeTag, const char* distanceTag,
                           engine::Vector3 at) {
    engine::GameObject* object = engine::GameObject::Create(name);
    object->SetTag(probeTag);
    object->SetLayer(kParkedLayer);
    object->transform().SetPosition(at);
    object->AddComponent<engine::BoxCollider2D>()->size = {0.8f, 0.8f};
    engine::GameObject* handler = engine::GameObject::Create(std::string(name) + "Handler", object);
    handler->SetTag(distanceTag);
    return object;
}

engine::Prefab Sign() {
    return [](engine::GameObject& sign) {
        sign.AddComponent<engine::SpriteRenderer>()->sprite = engine::SpriteRef{"sign", {30, 30}};
    };
}

}  // namespace

MergeBoard::MergeBoard(TestWorld& w, int playerLevel) : world(w) {
    engine::Screen::SetResolution(1080, 1920);
    world.Object("Prefs")->AddComponent<UplayerPrefs>();
    engine::Runtime& rt = world.runtime();
    // Components are added first and their fields filled in afterwards, all before EndBuild, so a
    // new manager should get its references within the same stretch.
    rt.BeginBuild();
    auto* camera = world.Object("Main Camera");
    camera->SetTag("MainCamera");
    camera->transform().SetPosition({0, 0, -10});
    camera->AddComponent<engine::Camera>()->orthographicSize = 4;

    world.Object("Game")->AddComponent<GameManager>();
    world.Object("Levels")->AddComponent<LevelRepository>();
    level = world.Object("Level")->AddComponent<LevelManager>();
    auto* cars = world.Object("Cars")->AddComponent<CarRepository>();
    cars->carAssetsUrl = "Jsons/REPO_cars";
    cars->carOrderAssetsUrl = "Jsons/REPO_carOrder";
    world.Object("Counter")->AddComponent<CarCounter>();

    auto* parents = world.Object("Parents")->AddComponent<ParentsRepository>();
    // CarOn and ModelMismatch look only at the direct children of this object, so parked vehicles
    // have to be created under it.
    parked = world.Object("ParkedCars");
    parents->instantiatedCarsInParking = parked;
    parents->instantiatedCardInRace = world.Object("RacingCars");
    parents->SlotBoarders = world.Object("SlotBoarders");

    auto* points = world.Object("Points")->AddComponent<ImportantPointsRepository>();
    engine::GameObject* center = world.Object("CenterOfGame");
    // The slots lie at this centre's depth of 1, and ParkedPosition's step of -1 brings vehicles
    // to 0.
    center->transform().SetPosition(kLotCenter);
    points->CenterOfGame = center;
    engine::GameObject* raceStart = world.Object("RaceStart");
    raceStart->transform().SetPosition({-3, 3, 0});
    points->raceStartPoint = raceStart;
    points->startPointBox = world.Object("BoxStart");

    auto* lots = world.Object("LotRows")->AddComponent<ParkingLotRepository>();
    lots->parkingLot = JsonHelper::getJsonArray<STRUCT_parkingLot>(
        engine::Resources::LoadText("Jsons/REPO_parkingLots").value());
    lot = world.Object("Lot")->AddComponent<ParkingLotManager>();
    lot->slotBoarder = [](engine::GameObject& border) { border.SetName("Border"); };
    race = world.Object("Race")->AddComponent<RacePathManager>();
    places = world.Object("Places")->AddComponent<RacePathLimitationManager>();
    places->singleSign = Sign();

    merging = world.Object("Merging")->AddComponent<MergingMechanism>();
    changing = world.Object("Changing")->AddComponent<ChangingMechanism>();
    gate = world.Object("Gate")->AddComponent<EventHandleManager>();
    tutorial = world.Object("Tutorial")->AddComponent<TutorialManager>();
    // Leaves drops unrestricted; DropTest sets lower steps such as 8 or 10 to narrow them.
    tutorial->currentTutorialId = 100;
    world.Object("Coins")->AddComponent<CoinManager>();
    topBar = TopBarWithTexts(world.Object("TopBar"));
    engine::GameObject* message = world.Object("WarningMsg");
    message->SetActive(false);
    topBar->warningMsg = message;
    pages = world.Object("Pages")->AddComponent<UIPagePriorityManager>();
    hub = world.Object("Hub")->AddComponent<HudEvenetHandler>();

    startPoint = Target("StartPoint", "StartPoint", "StartPointDistanceHandler", kStartPoint);
    trash = Target("Trash", "trash", "trashDistanceHandler", kTrash);
    trash->SetActive(false);
    world.Object("TrashBin")->AddComponent<TrashController>()->trash = trash;
    rt.EndBuild();

    // Merging two vehicles of level 10 therefore unlocks level 11. The value is static and set
    // again for each board, so an unlock in one test does not reach the next.
    CarRepository::lastFreeCar = 10;
    // Uses the repository built above, and comes before the wait so that the lot is made for this
    // level.
    level->currentLevel = LevelRepository::ins->GetLevelByIndex(playerLevel);
    // Past the lot's start-up and the first build of the race places.
    world.Advance(0.6);
}

// Writes the lot's record and plate number, then makes the object. ModelMismatch reports a vehicle
// without a record as well as a record without a vehicle. Whether the slot is already taken is not
// checked here.
engine::GameObject* MergeBoard::Place(int slot, int carIndex) {
    lot->AddUsedParkingLotIndex(slot, carIndex);
    lot->SetplateNumber(slot, carIndex);
    return lot->InstantiateCarInSlotByIndex(slot, carIndex, false, false);
}

// The slot must hold a vehicle, because the level is read from the parked one. The racer, the
// racing record and the locked parked copy are three separate states that have to change together.
// Free places on the path are not checked here.
void MergeBoard::Race(int slot) {
    CarDrag* drag = DragOn(slot);
    race->AddToRace(drag->carIndex, slot);
    lot->AddUndraggableCar(slot, true);
    drag->MakeCarUndraggable();
}

engine::GameObject* MergeBoard::CarOn(int slot) const {
    for (size_t i = 0; i < parked->childCount(); ++i) {
        engine::GameObject* car = parked->GetChild(i);
        const auto* drag = car->GetComponent<CarDrag>();
        const auto* look = car->GetComponent<ParkedCarController>();
        // A destroyed object can still be listed as a child, so it is passed over. One marked as
        // an illusion counts as the slot's vehicle only while its inBox is set.
        if (car->destroyed() || !drag || !look || (look->isItIllusion && !drag->inBox)) continue;
        if (drag->OriginSlotIndex() == slot) return car;
    }
    return nullptr;
}

CarDrag* MergeBoard::DragOn(int slot) const {
    engine::GameObject* car = CarOn(slot);
    return car ? car->GetComponent<CarDrag>() : nullptr;
}

ParkedCarController* MergeBoard::ParkedOn(int slot) const {
    engine::GameObject* car = CarOn(slot);
    return car ? car->GetComponent<ParkedCarController>() : nullptr;
}

engine::Vector3 MergeBoard::SlotPosition(int slot) const {
    return lot->GetSingleParkLotPosition(slot);
}

engine::Vector3 MergeBoard::ParkedPosition(int slot) const {
    const engine::Vector3 at = SlotPosition(slot);
    return {at.x + GameManager::ins->xOffset, at.y + GameManager::ins->yOffset, at.z - 1};
}

engine::Vector2 MergeBoard::Screen(engine::Vector3 world) const {
    return engine::Camera::main()->WorldToScreenPoint(world).xy();
}

void MergeBoard::Press(engine::GameObject* car) {
    // Aims at where the vehicle is now, so a press also finds one that is away from its slot.
    pointer_ = Screen(car->transform().position());
    engine::Input::QueuePointer({engine::PointerPhase::Down, pointer_});
    world.Frames(1);
}

void MergeBoard::MoveTo(engine::Vector3 to, int frames) {
    const engine::Vector2 from = pointer_, target = Screen(to);
    for (int i = 1; i <= frames; ++i) {
        // Steps evenly in screen space from the last pointer position. With six frames the factor
        // runs 1/6, 2/6 and so on to 1, so the last move lands on the target; with zero frames
        // nothing is queued.
        pointer_ = from + (target - from) * (static_cast<float>(i) / static_cast<float>(frames));
        engine::Input::QueuePointer({engine::PointerPhase::Move, pointer_});
        world.Frames(1);
    }
}

void MergeBoard::Release() {
    engine::Input::QueuePointer({engine::PointerPhase::Up, pointer_});
    world.Frames(1);
}

// Eight frames pass with the default count: one for the press, six for the moves, one for the
// release. Waits in the calling test start after them.
void MergeBoard::Drag(engine::GameObject* car, engine::Vector3 to, int moveFrames) {
    Press(car);
    MoveTo(to, moveFrames);
    Release();
}

void MergeBoard::Tap(engine::GameObject* car) {
    Press(car);
    Release();
}

int MergeBoard::Racing() const {
    return race->GetCarInRace();
}

std::string MergeBoard::ModelMismatch() const {
    std::string out;
    // A list per slot, so that two vehicles bound to one slot are noticed instead of one hiding
    // the other.
    std::map<int, std::vector<const CarDrag*>> onBoard;
    for (size_t i = 0; i < parked->childCount(); ++i) {
        const engine::GameObject* car = parked->GetChild(i);
        const auto* drag = car->GetComponent<CarDrag>();
        const auto* look = car->GetComponent<ParkedCarController>();
        // The same filter as in CarOn; if the two drift apart, the check judges other vehicles
        // than the tests handle.
        if (car->destroyed() || !drag || !look || (look->isItIllusion && !drag->inBox)) continue;
        onBoard[drag->OriginSlotIndex()].push_back(drag);
    }
    for (const auto& [slot, drags] : onBoard) {
        const int* recorded = lot->usedParkingLot.TryGet(slot);
        if (!recorded) out += "slot " + std::to_string(slot) + " is free but holds a vehicle; ";
        if (drags.size() > 1)
            out += "slot " + std::to_string(slot) + " holds " + std::to_string(drags.size()) + " vehicles; ";
        if (recorded && drags.front()->carIndex != *recorded)
            out += "slot " + std::to_string(slot) + " holds level " +
                   std::to_string(drags.front()->carIndex) + " but records " + std::to_string(*recorded) +
                   "; ";
    }
    std::set<int> free(lot->freeParkingLotIndexes.begin(), lot->freeParkingLotIndexes.end());
    for (const auto& [slot, carIndex] : lot->usedParkingLot) {
        // The loop above starts from the vehicles and cannot see a record without one, so this one
        // starts from the records.
        if (!onBoard.contains(slot))
            out += "slot " + std::to_string(slot) + " records a vehicle the board lacks; ";
        if (free.contains(slot)) out += "slot " + std::to_string(slot) + " is both used and free; ";
    }
    for (const auto& [slot, flag] : lot->undraggableCarsByLotIndex) {
        if (!race->carsInRace.ContainsKey(slot))
            out += "slot " + std::to_string(slot) + " races without a racer; ";
        if (onBoard.contains(slot) && onBoard.at(slot).front()->isDraggable)
            out += "slot " + std::to_string(slot) + " races but its parked copy is draggable; ";
    }
    // The opposite direction: a racer whose slot was not marked as racing.
    for (const auto& [slot, racer] : race->carsInRace)
        if (!lot->undraggableCarsByLotIndex.ContainsKey(slot))
            out += "slot " + std::to_string(slot) + " has a racer but no racing record; ";
    return out;
}

}  // namespace test
