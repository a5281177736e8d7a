#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/StateDump.h"
#include "playfield/InsertionOrderedMap.h"
#include "playfield/STRUCT_parkingLot.h"

class SingleParkLotController;

// The board: the slot model (which slot holds which vehicle level, which of them race, which are
// still boxed, which slots are free), the lot object of the player's level, the parked vehicles
// on it and their number plates, the rebuilds on level up and membership change, and the save of
// the slot model. Every other part of the playfield asks here where a vehicle may go and tells
// here when a slot changes.
class ParkingLotManager : public engine::Component, public engine::StateSource {
  public:
    static constexpr double kStartUpDelaySeconds = 0.5;
    static constexpr double kQueuedBoxDelaySeconds = 1;

    static inline ParkingLotManager* ins = nullptr;

    engine::Prefab slotBoarder;
    STRUCT_parkingLot currentParking;
    engine::Ref<engine::GameObject> currentInstantiatedParking;
    // Slot to vehicle level, for every slot holding a vehicle, a boxed vehicle or a racing
    // vehicle's parked copy.
    InsertionOrderedMap<int, int> usedParkingLot;
    // Slots whose vehicle races; only the presence of a key is read.
    InsertionOrderedMap<int, bool> undraggableCarsByLotIndex;
    // Template child order first, freed slots appended.
    std::vector<int> freeParkingLotIndexes;
    std::vector<int> carInBoxByLotIdex;
    bool isLoadedCar = false;
    bool _areParkingCarsSaved = false;

    // ---- queries ----
    int GetDraggableCarIndex(int slotIndex) const;
    int GetUnDraggableCarIndex(int slotIndex) const;
    int GetUnDraggableCarInRaceLineIndex(int slotIndex) const;
    int GetCarIndexBySlotIndex(int slotIndex) const;
    std::vector<int> GetCarIndexInParkings() const;
    uint8_t GetCarQuantityInParkingByIndex(int carIndex) const;
    int GetParkingSlotCount() const;
    bool IsParkingFull() const;
    bool IsDestinationFull(int destinationSlotIndex) const;
    int GetFreeRandomParking() const;
    int GetFreeParkingByIndex(int index) const;
    // These throw "CUSTOM ERROR! slot index is not in parking lots!" for a slot the lot lacks.
    engine::Vector3 GetSingleParkLotPosition(int slotIndex) const;
    engine::Vector3 GetSingleVipParkLotPosition(int slotIndex) const;
    engine::GameObject* GetParkingSlotByIndex(int index) const;
    SingleParkLotController* GetSingleParkLotControllerBySlotIndex(int slotIndex) const;
    engine::GameObject* GetVipSlot() const;

    // ---- slot changes ----
    void AddUsedParkingLotIndex(int slotIndex, int carIndex);
    void RemoveUsedParkingLotIndex(int slotIndex);
    void AddUndraggableCar(int slotIndex, bool isDraggable);
    void RemoveUndraggableCar(int slotIndex);
    void AddBoxCar(int slotIndex);
    void RemoveBoxCar(int slotIndex);
    void RemoveAllInBoxCar();
    void AddToFreeParkingList(int slot);
    void RemoveFromFreeParkingList(int slot);
    void SetplateNumber(int slotIndex, int carIndex);
    void ChangeCarPos(engine::GameObject* car, engine::GameObject* originSlot,
                      engine::GameObject* destinationSlot);
    void SetCurrentParkingLot(int levelIndex);

    // ---- vehicle objects ----
    engine::GameObject* InstantiateCarInSlotByIndex(int slotIndex, int carIndex, bool levelUp,
                                                    bool isValidCount);
    engine::GameObject* GetInstantiateCarInSlotByIndex(int slotIndex, int carIndex, bool transparent);
    void InstantiateAndAddToUsed(int slotIndex, int carIndex);
    void GenerateButtonCar(int carIndex, int slotIndex);
    void GenerateRandomCar(int carIndex);
    void MakeBordeInParkingByIndex(int carIndex, int slotIndex);
    void DeleteSlotBoarders();
    void DeleteInstantiatedCarByLotIndex(int parkingLotIndex);
    void RemoveNonCarBox(int bikeIndex);
    void RemoveThreeOrLessForBooster(int carIndex);

    // ---- rebuilds and persistence ----
    void LevelUpMap(bool gotoNextLevel);
    void MemberShipMap();
    void SaveDraggableAndUndraggableCarsInTheParking();
    void LoadDraggableAndUndraggableCarsInTheParking();

    // The stored forms: {"slot": level, ...} and {"slot": true|false, ...}, in map order.
    static std::string CarsToJson(const InsertionOrderedMap<int, int>& cars);
    static std::string RacingToJson(const InsertionOrderedMap<int, bool>& racing);
    // Members that do not parse are left out, and slots past `most` cut, each with one line for
    // the whole map; a text that is not an object (or is beyond the limits of a saved value)
    // gives nothing (false).
    static bool CarsFromJson(const std::string& text, InsertionOrderedMap<int, int>& out,
                             size_t most = std::numeric_limits<size_t>::max());
    static bool RacingFromJson(const std::string& text, InsertionOrderedMap<int, bool>& out,
                               size_t most = std::numeric_limits<size_t>::max());

    std::string StateName() const override { return "ParkingLotManager"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    engine::Routine StartUp();
    engine::Routine QueuedBoxCheck();
    engine::Routine AddToPist(int slotIndex);

    void InstantiateCurrentParkingLot();
    void SetFreeParkingLotIndexes();
    void ChangingCarPositionWhenExpiredSub();
    void UpdateCarsInRace();
    void InitSavedCarsInParking();
    void DeletePreviousCarsInParking();
    void RebuildFor(int levelIndex);
    void MarkUnsaved() { _areParkingCarsSaved = false; }
    void StartProgressRefresh();
    void ForgetRacing(int slotIndex);
    void DropUnknownRacingRecords();
    static size_t SavedSlotsLimit();

    bool IsBoxed(int slotIndex) const;
    bool IsRacing(int slotIndex) const { return undraggableCarsByLotIndex.ContainsKey(slotIndex); }
    bool IsInFreeList(int slot) const;
    bool LotHasSlot(int slotIndex) const;
    engine::GameObject* FindSlot(int slotIndex) const;
    engine::GameObject* SlotOrThrow(int slotIndex) const;
    engine::Vector3 ParkedPosition(const engine::GameObject& slot) const;
    engine::GameObject* ParkedCarsParent() const;
    engine::GameObject* CreateParkedCar(int slotIndex, int carIndex);
    std::vector<engine::GameObject*> ParkedCars() const;
};
