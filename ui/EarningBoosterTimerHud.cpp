/*
 * Polls the booster each frame and writes to the screen only when the text differs.
 */
#include "ui/EarningBoosterTimerHud.h"

#include "session/EarningBoosterManager.h"
#include "session/SpeedBoosterButtonGui.h"

void EarningBoosterTimerHud::Update() {
    if (!timer) return;
    const EarningBoosterManager* booster = EarningBoosterManager::ins;
    const bool running = booster && booster->isTimerRunning && booster->remainingTime > 0;
    const std::string text = running ? SpeedBoosterButtonGui::TimeText(booster->remainingTime) : "";
    // shown_ starts without a value, so a first idle frame still hides the icon.
    if (text == shown_) return;
    shown_ = text;
    timer->text = text;
    timer->gameObject().SetActive(running);
}
