#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/StateDump.h"

class CarDrag;
namespace engine {
class AudioSource;
}

// The merge rule: two vehicles of one level become one vehicle of the next level in the
// target's slot; the first merge that reaches a new level unlocks it. The pair is recorded by the
// drop decision (or the auto-merge move): first the dropped vehicle, then the target.
class MergingMechanism : public engine::Component, public engine::StateSource {
  public:
    static constexpr double kPlaceSeconds = 0.45;
    static constexpr double kExperienceSeconds = 0.5;
    static constexpr const char* kNotSet = "CUSTOM ERROR! planes are not set to merge!";
    static constexpr const char* kLastCarMessage =
        "Congratulations. You have unlocked the last available car.";
    static constexpr const char* kLastPlaneMessage =
        "Congratulations. You have unlocked the last available plane.";

    static inline MergingMechanism* ins = nullptr;

    static inline engine::Ref<engine::GameObject> _firstCar;
    static inline engine::Ref<CarDrag> _firstCarDragComponent;
    static inline int _firstSlotIndex = 0;
    static inline int _firstCarIndex = 0;
    static inline engine::Ref<engine::GameObject> _secondCar;
    static inline engine::Ref<CarDrag> _secondCarDragComponent;
    static inline int _secondSlotIndex = 0;
    static inline int _secondCarIndex = 0;
    static inline bool _isFromNotDraggable = false;

    engine::Ref<engine::AudioSource> AudioSource;
    engine::Ref<engine::GameObject> roundingFX;
    bool isMergingInProgress = false;

    static void SetCars(engine::GameObject* firstCar, engine::GameObject* secondCar);
    static void UnsetCars();

    // True when a merge started. Throws kNotSet when the pair is incomplete.
    bool Brantels();
    engine::Routine DeleteCarsAfterMerge(engine::Ref<engine::GameObject> firstCar,
                                         engine::Ref<engine::GameObject> secondCar, int firstSlotIndex,
                                         int secondSlotIndex, int firstCarIndex);
    void UnlockNewCar(int firstCarIndex);
    void RemoveUsedSlotsFromParking(int firstSlot, int secondSlot);
    engine::Routine AddXp(int carIndex);
    void ResetDailyMergesIfNeeded();

    std::string StateName() const override { return "MergingMechanism"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    bool TargetIsRacing() const;
    void TakeTargetOffRace();
    void StartMerge();
    void ReportMerge();
    void BlockTapsWhileUnlockingOrLevellingUp();
    void SendMergedCarToRace();
    void PlayDropToRaceSounds();
    void PlaceMergedCar(int firstSlotIndex, int secondSlotIndex, int mergedLevel);
    void PlayMergeEffects(const engine::GameObject* target);
};
