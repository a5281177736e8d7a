#pragma once

// Time warps: the coins the race would earn in some hours at the current income, paid at once.
class TimeWrap {
  public:
    static void FourHourWrap();
    static void OneDayWrap();
    static void TwoDayWrap();
    static void DaysWarp(int days);
    static void HoursWarp(float hours);
    // The coins of that many days, not paid.
    static double GetCoinByDays(int days);

  private:
    static void AddToCoinByHour(float hourQuantity);
    static double EarningDivisor();
};
