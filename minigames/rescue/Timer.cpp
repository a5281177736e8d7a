/*
 * Runs the level clock in tenths of a second with one coroutine that draws the time, turns the
 * hand, switches the alarm and reacts at zero. Reaching zero either offers extra time or ends the
 * level, depending on how often it has happened in this run and whether the pack is owned.
 * ExtraTime answers the offer with a fresh countdown, directly or after a rewarded ad, and
 * ExitClicked forces the end. _tracker counts the zeros, while _run numbers the runs so that a
 * late ad answer can be told apart.
 */
#include "minigames/rescue/Timer.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>

#include "backend/ServerApi.h"
#include "engine/anim/Tweens.h"
#include "engine/core/Debug.h"
#include "engine/ui/Text.h"
#include "minigames/rescue/ButtonHandle.h"
#include "minigames/rescue/MiniSave.h"
#include "minigames/rescue/Parking.h"
#include "minigames/rescue/SoundPlayer.h"
#include "minigames/rescue/TweenScale.h"
#include "minigames/rescue/UiPoint.h"
#include "services/AppLovinAds.h"
#include "services/FirebaseAnalytics.h"

using MiniMergeGame::Scripts::MiniSave;

namespace {

constexpr engine::Color kRed{1, 0, 0, 1};
constexpr engine::Color kGreen{0, 1, 0, 1};

bool Running() {
    return Parking::Instance && Parking::Instance->GetGameState() == GameState::Running;
}

void AlarmSound(bool on) {
    if (SoundPlayer::instance) SoundPlayer::instance->PlayAlertClip(on);
}

}  // namespace

std::string Timer::Format(int remainingTenths) {
    // Drops the started second: 1259 tenths become 125 seconds and show as 02:05. Negative input
    // shows 00:00, and minutes wrap at 60, so a full hour also shows 00:00.
    const int seconds = remainingTenths > 0 ? remainingTenths / 10 : 0;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60 % 60, seconds % 60);
    return text;
}

void Timer::ShowTime() {
    if (timerText) timerText->text = Format(_remainingTenths);
}

void Timer::Alarm(bool on) {
    if (timerText) timerText->color = on ? kRed : engine::Color::White();
    if (alertImage) alertImage->SetActive(on);
    AlarmSound(on);
    for (auto& pulse : tweenScales)
        if (pulse) pulse->SetEnabled(on);
}

void Timer::StartTimer(float durationSeconds) {
    // A new number makes AdRoutine discard an answer requested during an earlier run.
    ++_run;
    _tracker = 0;
    if (alertImage) alertImage->SetActive(false);
    _time = durationSeconds;
    _remainingTenths = static_cast<int>(std::lround(durationSeconds * 10));
    StartCountdown(true);
    if (timerText) timerText->color = engine::Color::White();
    for (auto& pulse : tweenScales)
        if (pulse) pulse->SetEnabled(false);
}

// Every start ends the countdown before it: one clock runs at a time.
void Timer::StartCountdown(bool fresh) {
    if (_countdownRoutine) StopCoroutine(_countdownRoutine);
    _stopped = false;
    _countdownRoutine = StartCoroutine(Countdown(fresh));
}

void Timer::StopTimer() {
    AlarmSound(false);
    if (alertImage) alertImage->SetActive(false);
    // Only a live countdown marks the clock as stopped, so ResumeTimer does nothing after one that
    // ended by itself. The alarm is silenced above in either case.
    if (!_countdownRoutine || !IsRunning(_countdownRoutine)) return;
    StopCoroutine(_countdownRoutine);
    _countdownRoutine = {};
    _stopped = true;
}

// Resumed below the alarm line, the alarm comes on again at the next step.
void Timer::ResumeTimer() {
    if (!_stopped) return;
    // Not fresh: the remaining tenths are kept, and _time stays the full length the hand is
    // measured against.
    StartCountdown(false);
}

void Timer::ModifyRemainingTime(double deltaSeconds) {
    // A running countdown picks up the new value at its next step, so it needs no restart. A
    // change of 5 seconds is 50 tenths, and a loss stops at zero.
    _remainingTenths += static_cast<int>(std::lround(deltaSeconds * 10));
    if (_remainingTenths < 0) _remainingTenths = 0;
    ShowTime();
    const bool gain = deltaSeconds > 0;
    Invoke("TimeEffect", kEffectDelaySeconds, [this, gain] {
        if (!Parking::Instance) return;
        const engine::Vector3 at = ParticlePoint();
        Parking::Instance->ShowXpEffect({at.x + kEffectOffset, at.y, at.z}, gain ? "+5 Sec" : "-5 Sec",
                                        gain ? kGreen : kRed);
    });
}

engine::Vector3 Timer::ParticlePoint() const {
    // The second pulse marks the spot where effects appear and particles land; without it the
    // timer's own position serves.
    if (tweenScales.size() > 1 && tweenScales[1]) return WorldPointOfUi(tweenScales[1]->gameObject());
    return WorldPointOfUi(gameObject());
}

void Timer::MoveParticle(engine::GameObject* particle) {
    if (!particle) return;
    engine::Transform& flying = particle->transform();
    const engine::Vector3 to = ParticlePoint();
    // Time follows distance, so with the linear ease every particle flies at the same speed.
    const double seconds = (to - flying.position()).Magnitude() / kParticleSpeed;
    // The particle may be destroyed before it lands, so the callback checks this reference instead
    // of using the raw pointer.
    engine::Ref<engine::GameObject> made(particle);
    engine::Tweens::Move(flying, to, seconds)
        ->SetEase(engine::Ease::Linear)
        .OnComplete([made] {
            if (made) engine::GameObject::Destroy(made.get(), kParticleStaySeconds);
        })
        .SetTarget(particle);
}

engine::Routine Timer::Countdown(bool fresh) {
    // Remembers which side of the alarm line the clock was on, so Alarm is called only when the
    // line is crossed.
    _aboveAlarm = true;
    if (fresh) _remainingTenths = static_cast<int>(std::lround(_time * 10));
    while (_remainingTenths > 0 && Running()) {
        ShowTime();
        if (pivotHandle && _time > 0) {
            // Whole seconds make the hand tick once a second. With _time 60 and 455 tenths left,
            // 45 gives (45 - 60) / 60 * 360, or -90 degrees.
            const float whole = std::floor(static_cast<float>(_remainingTenths) / 10.f);
            pivotHandle->transform().SetLocalEulerZ((whole - _time) / _time * 360.f);
        }
        co_await engine::WaitForSeconds(kStepSeconds);
        --_remainingTenths;
        if (_aboveAlarm && _remainingTenths <= kAlarmTenths) {
            Alarm(true);
            // The other branch is needed because added time can lift the clock back over the line.
            _aboveAlarm = false;
        } else if (!_aboveAlarm && _remainingTenths > kAlarmTenths) {
            Alarm(false);
            _aboveAlarm = true;
        }
    }
    if (alertImage) alertImage->SetActive(false);
    AlarmSound(false);
    // Cleared before ReachedZero, so a StopTimer call made from there finds no countdown and does
    // not stop the routine it is running in.
    _countdownRoutine = {};
    // The loop also ends when the level stops running, and that must not count as reaching zero.
    if (!Running()) co_return;
    ReachedZero();
}

void Timer::ReachedZero() {
    ++_tracker;
    const bool pack = MiniSave::PackOwned();
    // Without the pack the first zero makes an offer and the second ends the level; with it there
    // are two offers and the third zero ends it.
    if ((pack && _tracker > 2) || (!pack && _tracker > 1)) {
        if (timerText) timerText->text = "00:00";
        Parking::Instance->ChangeGameState(GameState::GameOver);
        return;
    }
    engine::Debug::Log("Tracker is " + std::to_string(_tracker));
    if (ButtonHandle::ins) ButtonHandle::ins->ShowExtraTimePopup();
}

void Timer::ExtraTime() {
    if (MiniSave::PackOwned()) {
        // Pack owners get the extra seconds at once, without an ad.
        if (ButtonHandle::ins) ButtonHandle::ins->ClosePurchaseExtraTimePopup();
        _time = kExtraSeconds;
        StartCountdown(true);
        if (Parking::Instance) Parking::Instance->HoldBoard(false);
        return;
    }
    // Repeated clicks while an ad is awaited are ignored.
    if (_adPending) return;
    StartCoroutine(AdRoutine(_run));
}

// One request at a time; offline nothing is asked and the popup stays for the player. A late
// answer after the exit or a replay belongs to a run that is over.
engine::Routine Timer::AdRoutine(int run) {
    if (!ServerApi::CheckInternetConnection() || !AppLovinAds::ins) {
        co_await engine::NextFrame();
        co_return;
    }
    FirebaseAnalytics::LogEvent("req_ad_miniGame");
    FirebaseAnalytics::LogEvent("req_ad_total");
    // Shared with the callback, which may fire after this routine is gone. An empty value means no
    // answer yet, and false means no reward was given.
    auto answer = std::make_shared<std::optional<bool>>();
    _adPending = true;
    AppLovinAds::ins->ShowRewardBasedAd([answer](bool given) { *answer = given; });
    while (!answer->has_value()) co_await engine::NextFrame();
    // Cleared before the checks below, so a refused or outdated answer still lets the player ask
    // again.
    _adPending = false;
    if (run != _run || !**answer || Counting() || !Running()) co_return;
    FirebaseAnalytics::LogEvent("req_ad_minigame_lifeExtend");
    if (ButtonHandle::ins) ButtonHandle::ins->CloseExtraTimePopup();
    _time = kExtraSeconds;
    StartCountdown(true);
    if (Parking::Instance) Parking::Instance->HoldBoard(false);
}

void Timer::ExitClicked() {
    if (ButtonHandle::ins) {
        if (MiniSave::PackOwned())
            ButtonHandle::ins->ClosePurchaseExtraTimePopup();
        else
            ButtonHandle::ins->CloseExtraTimePopup();
    }
    // Drops the answer of an ad that is still pending.
    ++_run;
    _remainingTenths = 0;
    _time = 0;
    // ReachedZero raises this to 4, above the limit with or without the pack, so no further offer
    // is made.
    _tracker = 3;
    // With _time at 0 the countdown has no steps to run and goes straight to ReachedZero if the
    // level is still running.
    StartCountdown(true);
    if (timerText) timerText->text = "00:00";
}
