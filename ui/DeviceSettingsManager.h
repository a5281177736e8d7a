#pragma once

// The screen class that short-screen layouts ask for.
class DeviceSettingsManager {
  public:
    // 1 when the screen's height / width is above 1.8, else 0.
    static int GetDeviceType();
};
