#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class Text;
}

// The rescue level's clock: counts the level's time down in tenths of a second while the level
// runs, and loses the level at zero.
class Timer : public engine::Component {
  public:
    static constexpr double kStepSeconds = 0.1;

    engine::Ref<engine::Text> timerText;

    void StartTimer(float durationSeconds);
    // Stops the countdown where it is; ResumeTimer goes on from there.
    void StopTimer();
    void ResumeTimer();
    void ModifyRemainingTime(double deltaSeconds);
    // A particle flying to the clock goes when it arrives.
    void MoveParticle(engine::GameObject* particle);

    double RemainingSeconds() const { return _remainingTenths / 10.0; }
    bool Counting() const { return static_cast<bool>(_countdownRoutine); }
    // "01:00" for a minute left.
    static std::string Format(int remainingTenths);

  private:
    engine::Routine Countdown();
    void ShowTime();

    float _time = 0;
    int _remainingTenths = 0;
    int _tracker = 0;
    bool _stopped = false;
    engine::RoutineHandle _countdownRoutine;
};
