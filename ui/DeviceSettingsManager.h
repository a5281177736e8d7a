#pragma once

enum class ENUM_Device_Type : int { Tablet = 0, Phone = 1 };

// Screen classes that layouts ask for.
class DeviceSettingsManager {
  public:
    // 1 (Phone) when the screen's height / width is above 1.8, else 0 (Tablet).
    static int GetDeviceType();
    // From the screen's size and dots per inch; 0 without a dpi.
    static double DeviceDiagonalSizeInInches();
};
