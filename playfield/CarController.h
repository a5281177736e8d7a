#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "playfield/STRUCT_car.h"

namespace engine {
class Animator;
}

// A racing vehicle. Its animator's looping state "Round" carries it once round the race path per
// lap at the animator's speed (a lap lasts 60 s at speed 1); each time it crosses the end line it
// pays its level's coins.
class CarController : public engine::Component {
  public:
    static constexpr float kBoosterSpeedFactor = 2;
    static constexpr double kEarningBoosterFactor = 5;
    static constexpr double kCoinTextThrottleSeconds = 0.3;

    // Shared by every racing vehicle: at most one coin text and particle per 0.3 s.
    static inline bool instantiatRewardCoin = true;
    // Racing vehicles run at double speed.
    static inline bool isCarsFaster = false;

    engine::Ref<engine::GameObject> exhaustPosition;
    int carIndex = 0;
    float movementSpeed = 0;
    float initialSpeed = 0;

    // Speed booster on and off.
    void MakeCarsSpeedFaster();
    void MakeCarsSpeedNormal();
    // Tycoon speed upgrade.
    void MakeCarsSpeedFaster(int percentage);
    // Membership start: compounds on the current speed.
    void MakeCarsSpeedFasterShip(int percentage);
    void MakeCarsEarningIncrease();
    void MakeCarsEarningNormal();
    void SetMovementSpeed(float speed);
    void SetCoinEarning(double coinEarning) { _coinEarning = coinEarning; }
    int GetCarIndex() const { return carIndex; }
    double GetCoinEarning() const { return _coinEarning; }
    const STRUCT_car& GetCurrentCar() const { return _currentCar; }
    void BackToReferenceSlot();
    // Exhaust effects at exhaustPosition: the turbo trail while fast, the fire otherwise.
    void EnableTurboParticle();
    void EnableFireAnimation();
    void DesableTurboParticle();
    void DesableFireAnimation();

    // Called by the lap animation with the place in the current lap (0 to 1).
    void FollowPath(float lapFraction);
    // Laps run since it started racing, counted from its start point on the path.
    double LapPosition() const { return lapPosition_; }
    float AnimatorSpeed() const;

  protected:
    void Start() override;

  private:
    void SetAnimatorSpeed(float speed);
    bool SpeedBoosterRunning() const;
    bool SpeedBoosterHasTime() const;
    void PassEndLine();
    void ShowEndLineReward();
    engine::Routine ReopenCoinText();

    engine::Animator* _animator = nullptr;
    STRUCT_car _currentCar;
    double _coinEarning = 0;
    bool racing_ = false;
    double lapPosition_ = 0;
    // Where on the race path the last pose was found.
    size_t pathHint_ = 0;
    // floor(lapPosition_) as RacePath::WholeLaps last worked it out.
    double wholeLaps_ = 0;
    // The whole laps past the end line, as EndpointController::PassesBetween keeps them.
    double lineLaps_ = 0;
};
