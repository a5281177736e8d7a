#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

// Big-number display (leading digits plus a unit), random and arithmetic helpers and a colour
// parser shared by many managers. Random draws go through engine::Random so tests can fix them.
class CommonFunctions : public engine::Component {
  public:
    static constexpr size_t kUnitCount = 682;

    static inline CommonFunctions* ins = nullptr;
    // "", "", "K", "M", "B", "T", then "aa" .. "zz"; entry i stands for 10^(3 (i - 1)).
    static inline std::array<std::string, kUnitCount> _unitLetters;

    // Real-time counter at creation, in seconds.
    double awakeTime = 0;

    static std::string GetShowableCoinWithUnit(double quantity);
    static std::string GetShowableCoinQuantity(double quantity);
    static int GetCoinQuantity(double quantity);
    static std::string GetUnitByDigitCount(int digitCount);
    static std::string GetUnitByArrayIndex(int index);
    static void CalculateUnits();

    // A fraction, not multiplied by 100.
    static double TurnToPercentage(double allVal, double givenVal);
    // True when rate is at least a uniform draw from 0 to 99.
    static bool IsInRate(int rate);
    // In [0, 1).
    double GenerateRandomDouble();
    float GenerateRandomFloat(float min, float max);
    // Sorts in place, descending, and returns the same list.
    std::vector<int>& SortingList(std::vector<int>& array);

    // "RRGGBB" gives the byte values; "RGB" gives (d + 1)^2 per digit. Throws on any other
    // length or on a character that is not a hex digit.
    static std::array<float, 3> GetRgbFromHex(std::string_view hex);

    static engine::Routine WaitSeconds(int seconds);
    // Real time since creation as "hh:mm:ss.ff".
    std::string PrintTimeStamp(std::string_view debugLog, std::string_view url) const;

  protected:
    void Awake() override;
    void OnDestroy() override;
};
