#include "minigames/rescue/Timer.h"

#include <cmath>
#include <cstdio>

#include "engine/ui/Text.h"
#include "minigames/rescue/Parking.h"

namespace {
bool Running() {
    return Parking::Instance && Parking::Instance->GetGameState() == GameState::Running;
}
}  // namespace

std::string Timer::Format(int remainingTenths) {
    const int seconds = remainingTenths > 0 ? remainingTenths / 10 : 0;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60 % 60, seconds % 60);
    return text;
}

void Timer::ShowTime() {
    if (timerText) timerText->text = Format(_remainingTenths);
}

void Timer::StartTimer(float durationSeconds) {
    _tracker = 0;
    _time = durationSeconds;
    _remainingTenths = static_cast<int>(std::lround(durationSeconds * 10));
    if (_countdownRoutine) StopCoroutine(_countdownRoutine);
    _stopped = false;
    _countdownRoutine = StartCoroutine(Countdown());
}

void Timer::StopTimer() {
    if (!_countdownRoutine || !IsRunning(_countdownRoutine)) return;
    StopCoroutine(_countdownRoutine);
    _stopped = true;
}

void Timer::ResumeTimer() {
    if (!_stopped) return;
    _stopped = false;
    _countdownRoutine = StartCoroutine(Countdown());
}

void Timer::ModifyRemainingTime(double deltaSeconds) {
    _remainingTenths += static_cast<int>(std::lround(deltaSeconds * 10));
    if (_remainingTenths < 0) _remainingTenths = 0;
    ShowTime();
}

void Timer::MoveParticle(engine::GameObject* particle) {
    if (particle) engine::GameObject::Destroy(particle, 1);
}

engine::Routine Timer::Countdown() {
    while (_remainingTenths > 0 && Running()) {
        ShowTime();
        co_await engine::WaitForSeconds(kStepSeconds);
        --_remainingTenths;
    }
    _countdownRoutine = {};
    if (!Running()) co_return;
    ++_tracker;
    _remainingTenths = 0;
    ShowTime();
    Parking::Instance->ChangeGameState(GameState::GameOver);
}
