#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "support/TestWorld.h"

class CarDrag;
class ChangingMechanism;
class EventHandleManager;
class GameHudController;
class HudEvenetHandler;
class LevelManager;
class MergingMechanism;
class ParkedCarController;
class ParkingLotManager;
class RacePathLimitationManager;
class RacePathManager;
class TutorialManager;
class UIPagePriorityManager;

namespace test {

// A main-race board at a player level, built from the shipped tables: the lot of that level with
// its slots at depth 1 (parked vehicles at depth 0, where the drop probe finds them), the race
// path with its places, a race start point and a trash bin below the lot, a camera over it all,
// and the managers the drag and the merge call. Pointer gestures go through the real input.
class MergeBoard {
  public:
    static constexpr engine::Vector3 kLotCenter{0, 0, 1};
    static constexpr engine::Vector3 kStartPoint{0, -2.5f, 0};
    static constexpr engine::Vector3 kTrash{2.5f, -2.5f, 0};

    explicit MergeBoard(TestWorld& world, int playerLevel = 3);

    TestWorld& world;
    ParkingLotManager* lot = nullptr;
    RacePathManager* race = nullptr;
    RacePathLimitationManager* places = nullptr;
    MergingMechanism* merging = nullptr;
    ChangingMechanism* changing = nullptr;
    LevelManager* level = nullptr;
    UIPagePriorityManager* pages = nullptr;
    HudEvenetHandler* hub = nullptr;
    GameHudController* topBar = nullptr;
    EventHandleManager* gate = nullptr;
    TutorialManager* tutorial = nullptr;
    engine::GameObject* parked = nullptr;
    engine::GameObject* startPoint = nullptr;
    engine::GameObject* trash = nullptr;

    // A vehicle of that level recorded and placed on the slot, as a merge places one.
    engine::GameObject* Place(int slot, int carIndex);
    // The slot's vehicle sent to race, as a drop on the start point does.
    void Race(int slot);
    // The vehicle (not a copy) bound to the slot, or null.
    engine::GameObject* CarOn(int slot) const;
    CarDrag* DragOn(int slot) const;
    ParkedCarController* ParkedOn(int slot) const;
    engine::Vector3 SlotPosition(int slot) const;
    // Where a vehicle on the slot stands.
    engine::Vector3 ParkedPosition(int slot) const;

    // Press on the vehicle, move it over a few frames, release at `to` (world point).
    void Drag(engine::GameObject* car, engine::Vector3 to, int moveFrames = 6);
    void Tap(engine::GameObject* car);
    void Press(engine::GameObject* car);
    void MoveTo(engine::Vector3 to, int frames = 6);
    void Release();

    // "" when the slot model and the vehicle objects on the board agree: one vehicle of the
    // recorded level on every used slot, none on a free one, racing slots racing with an
    // undraggable parked copy. Otherwise what differs.
    std::string ModelMismatch() const;
    int Racing() const;

  private:
    engine::Vector2 Screen(engine::Vector3 world) const;
    engine::Vector2 pointer_;
};

}  // namespace test
