/*
 * Anchors a panel to the safe area, once on creation and again for each area its listener receives
 * while the component is enabled.
 */
#include "ui/SafeAreaControl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Statics.h"
#include "engine/ui/RectTransform.h"
#include "ui/SafeAreaDetection.h"

namespace {
engine::StaticReset reset([] { SafeAreaControl::safeAreaActive = false; });
}  // namespace

void SafeAreaControl::Awake() {
    RefreshPanel(engine::Screen::safeArea);
}

void SafeAreaControl::OnEnable() {
    SafeAreaDetection::Subscribe(this, [this](engine::Rect area) { RefreshPanel(area); });
}

void SafeAreaControl::OnDisable() {
    SafeAreaDetection::Unsubscribe(this);
}

void SafeAreaControl::RefreshPanel(engine::Rect area) {
    const float width = static_cast<float>(engine::Screen::width);
    const float height = static_cast<float>(engine::Screen::height);
    // Avoids dividing by zero; the anchors and the flag stay as they were.
    if (width <= 0 || height <= 0) return;
    auto& panel = engine::RectTransform::Require(gameObject());
    // Anchors are fractions of the screen: on 1000 x 2000, an area at y 100 with height 1800 spans
    // 0.05 to 0.95 vertically.
    panel.SetAnchors({area.x / width, area.y / height},
                     {(area.x + area.width) / width, (area.y + area.height) / height});
    safeAreaActive = true;
}
