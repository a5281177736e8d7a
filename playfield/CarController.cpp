/*
 * Drives one vehicle round the race path and pays out coins at the end line. Start reads the
 * vehicle's record, picks a start place in the lap and sets the animator going. The animation then
 * feeds lap fractions to FollowPath, which moves the vehicle, keeps a running lap total and calls
 * PassEndLine for each crossing. Speed reaches the motion through the animator, while
 * movementSpeed holds the value before the booster's doubling. The two static flags are shared by
 * all vehicles, so one vehicle's change is seen by the rest.
 */
#include "playfield/CarController.h"

#include <cmath>
#include <random>

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "playfield/CarRepository.h"
#include "playfield/EndpointController.h"
#include "playfield/PlayfieldLevel.h"
#include "playfield/RacePathManager.h"
#include "session/CoinManager.h"
#include "session/EarningBoosterManager.h"
#include "session/GameManager.h"
#include "session/GoldHudManager.h"
#include "session/ShopManager.h"
#include "session/SpeedBoosterManager.h"
#include "ui/ParticleController.h"
#include "ui/ParticleManager.h"
#include "ui/ShopGuiController.h"

namespace {
engine::StaticReset reset([] {
    CarController::instantiatRewardCoin = true;
    CarController::isCarsFaster = false;
});

bool EarningBoosterHasTime() {
    return EarningBoosterManager::ins && EarningBoosterManager::ins->remainingTime > 0;
}

double RandomLapStart() {
    return std::uniform_real_distribution<double>(0.0, 1.0)(engine::Random::Generator());
}
}  // namespace

bool CarController::SpeedBoosterRunning() const {
    return SpeedBoosterManager::ins && SpeedBoosterManager::ins->isTimerRunning;
}

// Remaining time and a running timer are separate tests: the launch boost and its end look at the
// time, while the doubled animator speed in the upgrade methods looks at the timer.
bool CarController::SpeedBoosterHasTime() const {
    return SpeedBoosterManager::ins && SpeedBoosterManager::ins->remainingTime > 0;
}

void CarController::Start() {
    instantiatRewardCoin = true;
    _currentCar = CarRepository::GetCarByIndex(carIndex);
    _coinEarning = _currentCar.coinEarning;
    _animator = gameObject().GetComponent<engine::Animator>();
    movementSpeed = _currentCar.movementSpeed;
    initialSpeed = _currentCar.initialSpeed;
    const bool spread = GameManager::ins && GameManager::ins->isRunnningGame;
    // A random start spreads vehicles over the lap instead of stacking them at its beginning. The
    // animator must start at the same fraction, because FollowPath measures its first step from
    // lapPosition_.
    lapPosition_ = spread ? RandomLapStart() : 0;
    if (_animator) _animator->Play("Round", 0, static_cast<float>(lapPosition_));
    // Must be set before FollowPath, which returns at once for a vehicle that is not racing. The
    // direct call puts the vehicle on the path without waiting for the animation.
    racing_ = true;
    FollowPath(static_cast<float>(lapPosition_));
    SetAnimatorSpeed(_currentCar.movementSpeed);
    if (SpeedBoosterRunning()) {
        MakeCarsSpeedFaster();
    } else if (GameManager::IsMainRace()) {
        MakeCarsSpeedNormal();
    }
    if (EarningBoosterManager::ins && EarningBoosterManager::ins->isTimerRunning)
        _coinEarning *= kEarningBoosterFactor;
    // Launch boost: a new vehicle runs its first lap at double speed.
    if (GameManager::IsMainRace() && !SpeedBoosterHasTime()) MakeCarsSpeedFaster();
}

void CarController::SetAnimatorSpeed(float speed) {
    if (_animator) _animator->speed = speed;
}

float CarController::AnimatorSpeed() const {
    return _animator ? _animator->speed : 0;
}

void CarController::SetMovementSpeed(float speed) {
    SetAnimatorSpeed(speed);
}

void CarController::MakeCarsSpeedFaster() {
    isCarsFaster = true;
    // The doubled value goes to the animator and not into movementSpeed, so repeated calls do not
    // compound: a speed of 1.5 gives 3 each time.
    SetAnimatorSpeed(movementSpeed * kBoosterSpeedFactor);
    // Clearing comes before the new trail is made, since the removal takes everything under the
    // exhaust point.
    DesableFireAnimation();
    EnableTurboParticle();
}

void CarController::MakeCarsSpeedNormal() {
    isCarsFaster = false;
    SetAnimatorSpeed(movementSpeed);
    DesableTurboParticle();
    if (GameManager::IsMainRace()) EnableFireAnimation();
}

// Both removals take every exhaust effect off: the exhaust point holds nothing else.
void CarController::DesableTurboParticle() {
    if (!exhaustPosition) return;
    for (size_t i = 0; i < exhaustPosition->childCount(); ++i)
        engine::GameObject::Destroy(exhaustPosition->GetChild(i));
}

void CarController::DesableFireAnimation() {
    DesableTurboParticle();
}

void CarController::EnableTurboParticle() {
    const ParticleManager* fx = ParticleManager::ins;
    if (!fx || !fx->turboParticle || !exhaustPosition) return;
    engine::GameObject* turbo = engine::GameObject::Instantiate(fx->turboParticle, exhaustPosition.get());
    if (auto* trail = turbo->GetComponent<ParticleController>()) {
        trail->SetStartLifeTime(_currentCar.movementSpeed * 2);
        trail->SetParticleColor(_currentCar.hexColor);
    }
}

void CarController::EnableFireAnimation() {
    const ParticleManager* fx = ParticleManager::ins;
    if (fx && fx->fireParticle && exhaustPosition)
        engine::GameObject::Instantiate(fx->fireParticle, exhaustPosition.get());
}

void CarController::MakeCarsSpeedFaster(int percentage) {
    // Works from initialSpeed, so a new percentage replaces the old one. With an initial speed of
    // 2, 25 percent gives 2.5, membership raises that to 3.75, and a running speed booster plays
    // it at 7.5.
    movementSpeed = initialSpeed + initialSpeed * static_cast<float>(percentage) / 100;
    if (PlayfieldLevel::IsMember()) movementSpeed += movementSpeed * 0.5f;
    SetAnimatorSpeed(movementSpeed * (SpeedBoosterRunning() ? kBoosterSpeedFactor : 1));
}

void CarController::MakeCarsSpeedFasterShip(int percentage) {
    movementSpeed += movementSpeed * static_cast<float>(percentage) / 100;
    SetAnimatorSpeed(movementSpeed * (SpeedBoosterRunning() ? kBoosterSpeedFactor : 1));
}

void CarController::MakeCarsEarningIncrease() {
    // Multiplies whatever is there, so each call needs one MakeCarsEarningNormal to undo it: 10
    // becomes 50, then 10 again. Start has already applied the factor if the booster's timer was
    // running.
    _coinEarning *= kEarningBoosterFactor;
}

void CarController::MakeCarsEarningNormal() {
    _coinEarning /= kEarningBoosterFactor;
}

void CarController::BackToReferenceSlot() {
    // Stops FollowPath from moving or paying for this vehicle if the animation calls again, and
    // ends a payout loop in progress.
    racing_ = false;
    engine::GameObject::Destroy(&gameObject());
}

void CarController::FollowPath(float lapFraction) {
    if (!racing_) return;
    const RacePathManager* race = RacePathManager::ins;
    if (race && !race->path.empty()) {
        const RacePath::Pose pose = race->path.PoseAt(lapFraction, &pathHint_);
        const engine::Vector3 world = race->transform().TransformPoint({pose.point.x, pose.point.y, 0});
        transform().SetPlanarPose({world.x, world.y}, pose.heading);
    }
    // The animation hands over the place within the lap; whole laps are counted here.
    double step = lapFraction - (lapPosition_ - RacePath::WholeLaps(lapPosition_, wholeLaps_));
    // A jump of more than half a lap is read as crossing the lap's start. From 2.95 to fraction
    // 0.05 the raw step is -0.9, which becomes 0.1 and gives 3.05. The next line does the same for
    // a small step backwards over the start.
    if (step < -0.5) step += 1;
    if (step > 0.5) step -= 1;
    const double previous = lapPosition_;
    lapPosition_ += step;
    const int passes = EndpointController::ins
                           ? EndpointController::ins->PassesBetween(previous, lapPosition_, &lineLaps_)
                           : 0;
    for (int i = 0; i < passes && racing_; ++i) PassEndLine();
}

void CarController::PassEndLine() {
    EndpointController* line = EndpointController::ins;
    // The shared flag holds back only the coin particle, size change and text. Sound and coins
    // still come with each crossing.
    if (instantiatRewardCoin && line) ShowEndLineReward();
    if (line) line->PlayEndlineSoundFx();
    // The payment is worked out from the vehicle's record and the booster's remaining time.
    // _coinEarning supplies the amount shown in the coin text.
    CoinManager::Add(_currentCar.coinEarning * (EarningBoosterHasTime() ? kEarningBoosterFactor : 1));
    if (GoldHudManager::ins) GoldHudManager::ins->UpdateStatistics();
    // An open shop shows at once which vehicles the new balance buys.
    if (ShopGuiController::ins && ShopGuiController::ins->isActiveAndEnabled() && ShopManager::ins)
        ShopManager::ins->UpdateCarBuyablePossibility();
    // This ends the launch boost at the first crossing, however much of the lap the vehicle had to
    // run to get there.
    if (GameManager::IsMainRace() && !SpeedBoosterHasTime()) MakeCarsSpeedNormal();
}

void CarController::ShowEndLineReward() {
    // Used without a null test, so the caller must have checked that an end line exists.
    EndpointController* line = EndpointController::ins;
    line->ShowCoinParticle();
    instantiatRewardCoin = false;
    line->PlayChangingSize();
    line->ShowCoinIndicator(_coinEarning, transform().position());
    StartCoroutine(ReopenCoinText());
}

engine::Routine CarController::ReopenCoinText() {
    co_await engine::WaitForSeconds(kCoinTextThrottleSeconds);
    instantiatRewardCoin = true;
}
