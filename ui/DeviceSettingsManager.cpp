#include "ui/DeviceSettingsManager.h"

#include "engine/core/Screen.h"

int DeviceSettingsManager::GetDeviceType() {
    if (engine::Screen::width <= 0) return 0;
    const double ratio = static_cast<double>(engine::Screen::height) / engine::Screen::width;
    return ratio > 1.8 ? 1 : 0;
}
