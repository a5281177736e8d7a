/*
 * Tracks the free lucky-spin charges, saves them and refills them. Awake and Start compare the
 * stored day with the device's date and restore all charges when it differs. LoadLastChargeChance
 * reads the pair of count and time for the current race mode, and CalculateChance resumes a refill
 * that was under way. SetTimer begins a new refill, and the Timer routine counts it down and
 * restores the charges at the end. A timer of -1 means that no countdown is running, and the other
 * methods rely on that.
 */
#include "session/ChargeLuckyChanceManeger.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>

#include "engine/core/Clock.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "engine/storage/Preferences.h"
#include "foundations/ENUM_eventPrefsKeys.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/LogManager.h"
#include "foundations/TimeManager.h"
#include "foundations/UplayerPrefs.h"
#include "session/GameManager.h"
#include "session/LuckySpinMechanism.h"
#include "ui/HudEvenetHandler.h"
#include "ui/InGameNotification.h"

namespace {

engine::StaticReset reset([] { ChargeLuckyChanceManeger::ins = nullptr; });

// Serves as the default for an absent key, so a stored text of "-1" is treated as absent too.
constexpr const char* kMissing = "-1";

int NowSeconds() {
    return static_cast<int>(TimeManager::CurrentTime_seconds());
}

bool SpinWindowShown() {
    const HudEvenetHandler* hub = HudEvenetHandler::ins;
    return hub && hub->luckySpinWindow && hub->luckySpinWindow->activeInHierarchy();
}

std::string Two(int value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d", value);
    return buffer;
}

}  // namespace

void ChargeLuckyChanceManeger::Awake() {
    if (!engine::ClaimFirstInstance(ins, this)) return;
    const std::string key = ToString(ENUM_prefsKeys::LastCheckedDate);
    if (UplayerPrefs::HasKey(key)) {
        lastCheckDate = UplayerPrefs::GetString(key, "");
    } else {
        // On the first run today's date is recorded, so the check below finds no change of day.
        lastCheckDate = TodayText();
        UplayerPrefs::SetString(key, lastCheckDate);
    }
    CheckDateChange();
}

void ChargeLuckyChanceManeger::Start() {
    CheckDateChange();
}

void ChargeLuckyChanceManeger::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

std::string ChargeLuckyChanceManeger::TodayText() {
    const std::tm local = engine::DeviceClock::LocalNow();
    char buffer[16];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d", &local);
    return buffer;
}

// The main race and the event keep separate charges, whereas the date of the last check is stored
// under one key for both.
std::string ChargeLuckyChanceManeger::ModeKey() {
    return GameManager::IsMainRace() ? ToString(ENUM_prefsKeys::LastChargeChance)
                                     : ToString(ENUM_eventPrefsKeys::LastChargeChance_e);
}

void ChargeLuckyChanceManeger::CheckDateChange() {
    const std::string today = TodayText();
    if (today == lastCheckDate) return;
    chance_LastCharge = {kCharges, kNoChargeTime};
    lastCheckDate = today;
    // Saving at once makes a later load in this mode read the full charges instead of the previous
    // day's pair.
    SaveLastChargeChance();
}

void ChargeLuckyChanceManeger::LoadLastChargeChance() {
    const std::string text = UplayerPrefs::GetString(ModeKey(), kMissing);
    if (text == kMissing) {
        chance_LastCharge = {kCharges, kNoChargeTime};
        return;
    }
    // With exceptions turned off, malformed text yields a discarded value, which fails the array
    // test below and ends in full charges.
    const nlohmann::json stored = nlohmann::json::parse(text, nullptr, false);
    const bool pair = stored.is_array() && stored.size() == 2 && stored[0].is_number_integer() &&
                      stored[1].is_number_integer();
    if (!pair) {
        LogManager::Error("The stored lucky-spin charges are not a pair of numbers: " + text);
        chance_LastCharge = {kCharges, kNoChargeTime};
    } else {
        chance_LastCharge = {stored[0].get<int>(), stored[1].get<int>()};
        // A count above the limit discards the whole pair and a negative one only becomes 0: [7,
        // 100] turns into [5, -1], and [-2, 100] into [0, 100].
        if (chance_LastCharge[0] > kCharges) chance_LastCharge = {kCharges, kNoChargeTime};
        chance_LastCharge[0] = std::max(chance_LastCharge[0], 0);
    }
    CalculateChance();
}

void ChargeLuckyChanceManeger::CalculateChance() {
    // Set before the early return, because DisableTagAtStartCheck waits for it even when no refill
    // is due.
    gotChances = true;
    // A refill resumes only if a start time is known, no countdown is running and no charges are
    // left.
    if (chance_LastCharge[1] == kNoChargeTime || timer != -1 || chance_LastCharge[0] != 0) return;
    // Last charge used at 1000 and now 11000 gives 1000 + 43200 - 11000 = 33200 seconds. If the 12
    // hours have already passed, the result is zero or less and the first tick refills.
    timer = chance_LastCharge[1] + kRefillSeconds - NowSeconds();
    StartCountdown();
}

void ChargeLuckyChanceManeger::SaveLastChargeChance() {
    UplayerPrefs::SetString(ModeKey(), nlohmann::json(chance_LastCharge).dump());
    UplayerPrefs::SetString(ToString(ENUM_prefsKeys::LastCheckedDate), lastCheckDate);
    engine::Preferences::Save();
}

void ChargeLuckyChanceManeger::SetChanceCount(int count) {
    chance_LastCharge[0] = std::clamp(count, 0, kCharges);
}

// Starts a full refill without looking at the charge count. The start time is kept in memory until
// SaveLastChargeChance writes it, and a later run needs it to resume.
void ChargeLuckyChanceManeger::SetTimer() {
    if (InGameNotification::ins) InGameNotification::ins->HideSpineFreeTag();
    chance_LastCharge[1] = NowSeconds();
    timer = kRefillSeconds;
    // The first tick comes a second later, so the full "12 : 00 : 00" is written here.
    if (SpinWindowShown() && timerText) timerText->text = CountdownText(timer);
    StartCountdown();
}

void ChargeLuckyChanceManeger::StartCountdown() {
    // Two routines running together would take two seconds off the timer every second.
    if (IsRunning(countdown_)) StopCoroutine(countdown_);
    countdown_ = StartCoroutine(Timer());
}

std::string ChargeLuckyChanceManeger::CountdownText(int seconds) {
    const int hours = seconds / 3600;
    // 3725 seconds are 1 hour, 62 - 60 = 2 minutes and 5 seconds, shown as "01 : 02 : 05".
    const int minutes = seconds / 60 - hours * 60;
    return "Next Free Spin In " + Two(hours) + " : " + Two(minutes) + " : " + Two(seconds % 60);
}

engine::Routine ChargeLuckyChanceManeger::Timer() {
    while (true) {
        co_await engine::WaitForSeconds(1);
        --timer;
        if (timerText) timerText->text = CountdownText(timer);
        if (timer > 0) continue;
        // Back to the idle mark, so that CalculateChance can start another countdown later.
        timer = -1;
        // The refill is not saved here. If the old pair is loaded again, its elapsed time makes
        // CalculateChance refill once more after one tick.
        chance_LastCharge[0] = kCharges;
        if (timerText) timerText->text = "Give it a try!";
        if (InGameNotification::ins) InGameNotification::ins->ShowSpineFreeTag();
        if (SpinWindowShown() && LuckySpinMechanism::ins) {
            LuckySpinMechanism::ins->UpdateAdButtonInteractability();
            LuckySpinMechanism::ins->ShowChances();
        }
        co_return;
    }
}

engine::Routine ChargeLuckyChanceManeger::DisableTagAtStartCheck() {
    co_await engine::WaitUntil([this] { return gotChances; });
    co_await engine::WaitForSeconds(1);
    // The count is read after the waits, so charges refilled in the meantime keep the tag visible.
    if (chance_LastCharge[0] == 0 && HudEvenetHandler::ins && HudEvenetHandler::ins->luckySpinTag)
        HudEvenetHandler::ins->luckySpinTag->SetActive(false);
}

nlohmann::json ChargeLuckyChanceManeger::DumpState() const {
    return {{"charges", chance_LastCharge[0]},
            {"lastChargeTime", chance_LastCharge[1]},
            {"timer", timer},
            {"lastCheckDate", lastCheckDate},
            {"gotChances", gotChances},
            {"timerText", timerText ? timerText->text : ""}};
}
