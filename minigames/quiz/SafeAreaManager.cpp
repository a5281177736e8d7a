/*
 * Turns the safe area's pixels into anchor fractions at Awake and again when the area changes.
 */
#include "minigames/quiz/SafeAreaManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/RectTransform.h"

void SafeAreaManager::Awake() {
    rectTransform = &engine::RectTransform::Require(gameObject());
    ApplySafeArea();
}

void SafeAreaManager::ApplySafeArea() {
    const engine::Rect area = engine::Screen::safeArea;
    lastSafeArea = area;
    const float w = static_cast<float>(engine::Screen::width), h = static_cast<float>(engine::Screen::height);
    if (!rectTransform || w <= 0 || h <= 0) return;
    // On a 1000 by 2000 screen, an area from y 100 to 1900 gives vertical anchors 0.05 and 0.95.
    rectTransform->SetAnchors({area.x / w, area.y / h}, {area.xMax() / w, area.yMax() / h});
}

void SafeAreaManager::Update() {
    if (engine::Screen::safeArea != lastSafeArea) ApplySafeArea();
}
