/*
 * Sorts the screen into a device class by its shape and works out its physical diagonal.
 */
#include "ui/DeviceSettingsManager.h"

#include <cmath>

#include "engine/core/Screen.h"

int DeviceSettingsManager::GetDeviceType() {
    // A width not yet known would divide by zero.
    if (engine::Screen::width <= 0) return static_cast<int>(ENUM_Device_Type::Tablet);
    const float ratio =
        static_cast<float>(engine::Screen::height) / static_cast<float>(engine::Screen::width);
    // 2400 x 1080 gives 2.22, a Phone; 1920 x 1080 gives 1.78, a Tablet.
    return static_cast<int>(ratio > 1.8f ? ENUM_Device_Type::Phone : ENUM_Device_Type::Tablet);
}

double DeviceSettingsManager::DeviceDiagonalSizeInInches() {
    const double dpi = engine::Screen::dpi;
    if (dpi <= 0) return 0;
    return std::hypot(engine::Screen::width / dpi, engine::Screen::height / dpi);
}
