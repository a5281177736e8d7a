/*
 * Shows the booster's state on its button by swapping a picture for a countdown. Each SetTimerText
 * call with time left also switches the button to its running look if the picture is still up;
 * going back to idle takes a call to InactiveSpeedBooster.
 */
#include "session/SpeedBoosterButtonGui.h"

#include <cstdio>

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "session/SpeedBoosterManager.h"

namespace {

engine::StaticReset reset([] { SpeedBoosterButtonGui::ins = nullptr; });

constexpr int kHour = 3600;
constexpr int kDay = 86400;
constexpr int kTwoDays = 2 * kDay;
constexpr int kMonth = SpeedBoosterManager::kPackageThresholdSeconds;
constexpr int kTwoMonths = 2 * kMonth;

std::string Plural(bool many) {
    return many ? "s" : "";
}

// TimeText calls this below one hour, so the minutes stay within two digits.
std::string MinutesAndSeconds(int t) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", t / 60, t % 60);
    return text;
}

}  // namespace

void SpeedBoosterButtonGui::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void SpeedBoosterButtonGui::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

std::string SpeedBoosterButtonGui::TimeText(int t) {
    if (t >= SpeedBoosterManager::kUnlimitedDisplaySeconds) return "Unlimited";
    if (t < kHour) return MinutesAndSeconds(t);
    // The remainder is taken before the division: 3900 seconds leave 300 after the hour, giving
    // "1h 5m".
    if (t < kDay) return std::to_string(t / kHour) + "h " + std::to_string(t % kHour / 60) + "m";
    // Whole days only: 172799 seconds read "1 day" and 172800 read "2 days".
    if (t < kMonth) return std::to_string(t / kDay) + " day" + Plural(t >= kTwoDays);
    const std::string months = std::to_string(t / kMonth) + " month" + Plural(t >= kTwoMonths);
    const int rest = t % kMonth;
    if (rest < kDay) return months;
    return months + " " + std::to_string(rest / kDay) + " day" + Plural(rest >= kTwoDays);
}

void SpeedBoosterButtonGui::SetTimerText(int remainingTime) {
    // A negative time resets the text without changing which of the two objects is visible.
    if (remainingTime < 0) {
        if (timer) timer->text = "00:00";
        return;
    }
    if (nitroImage && nitroImage->activeSelf()) ActiveSpeedBooster();
    if (timer) timer->text = TimeText(remainingTime);
}

void SpeedBoosterButtonGui::ActiveSpeedBooster() {
    if (nitroImage) nitroImage->SetActive(false);
    if (timer) timer->gameObject().SetActive(true);
}

void SpeedBoosterButtonGui::InactiveSpeedBooster() {
    if (nitroImage) nitroImage->SetActive(true);
    if (timer) timer->gameObject().SetActive(false);
}
