#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {
class Text;
}

class TweenScale;

// The rescue level's clock: counts the level's time down in tenths of a second while the level
// runs, sounds the alarm in the last ten seconds and, at zero, offers extra time (free with the
// pack, twice; for a sponsored break without it, once) before the level is lost.
class Timer : public engine::Component {
  public:
    static constexpr double kStepSeconds = 0.1;
    static constexpr int kAlarmTenths = 100;
    static constexpr float kExtraSeconds = 15;
    static constexpr double kEffectDelaySeconds = 0.4;
    static constexpr float kEffectOffset = 1;
    static constexpr float kParticleSpeed = 250;
    static constexpr double kParticleStaySeconds = 1;

    engine::Ref<engine::Text> timerText;
    // Pulses while the alarm is on; entry 1 is where particles fly.
    std::vector<engine::Ref<TweenScale>> tweenScales;
    engine::Ref<engine::GameObject> alertImage;
    engine::Ref<engine::GameObject> pivotHandle;

    void StartTimer(float durationSeconds);
    // Stops the countdown where it is; ResumeTimer goes on from there.
    void StopTimer();
    void ResumeTimer();
    void ModifyRemainingTime(double deltaSeconds);
    // A particle flying to the clock goes a second after it arrives.
    void MoveParticle(engine::GameObject* particle);
    // The take-time button of the extra-time popups.
    void ExtraTime();
    // Their exit button: the level is lost at once.
    void ExitClicked();

    double RemainingSeconds() const { return _remainingTenths / 10.0; }
    bool Counting() const { return static_cast<bool>(_countdownRoutine); }
    bool AlarmOn() const { return !_aboveAlarm; }
    int Tracker() const { return _tracker; }
    bool AdRequestPending() const { return _adPending; }
    // "01:00" for a minute left.
    static std::string Format(int remainingTenths);

  private:
    engine::Routine Countdown(bool fresh);
    engine::Routine AdRoutine(int run);
    void StartCountdown(bool fresh);
    void ShowTime();
    void Alarm(bool on);
    void ReachedZero();
    engine::Vector3 ParticlePoint() const;

    float _time = 0;
    int _remainingTenths = 0;
    int _tracker = 0;
    bool _aboveAlarm = true;
    bool _stopped = false;
    // Runs of the clock: a level start, an exit. An ad's answer counts only in its own run.
    int _run = 0;
    bool _adPending = false;
    engine::RoutineHandle _countdownRoutine;
};
