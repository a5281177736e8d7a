#pragma once

#include "engine/core/Component.h"
#include "session/ENUM_raceType.h"

// The session controller. So far the race in force, the start-up flag and the playfield's
// tuning values.
class GameManager : public engine::Component {
  public:
    static inline GameManager* ins = nullptr;
    // Central in the main game; any other value makes the economy use the event catalogue's keys.
    static ENUM_raceType enumRaceType;

    // While set, a vehicle put on the race path starts at a random point of the lap.
    bool isRunnningGame = true;

    // A parked vehicle's place relative to its slot.
    float xOffset = 0.009f;
    float yOffset = 0.275f;
    float ParkingYOffeset = 0.2f;
    float DistanceTolleranceMin = 0;
    float DistanceTolleranceCarMax = 0.7f;
    float DistanceTolleranceParkingMax = 0.7f;
    float DistanceTolleranceStartPointMax = 1;
    float DistanceTolleranceTrashMax = 0.5f;

    bool IsRunningGame() const { return isRunnningGame; }

  protected:
    void Awake() override;
    void OnDestroy() override;
    // Hides the trash bin whenever the primary pointer button is released.
    void Update() override;
};
