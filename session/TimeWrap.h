#pragma once

#include <string>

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
    // What a warp of that many hours pays at this moment, not paid.
    static double CoinsForHours(float hourQuantity);
    // The store's warp packs: pays the pack's hours and shows them; an unknown SKU pays nothing.
    static void BuyPowerUpWrap(const std::string& SKU);
    // The hours a store pack pays; 0 for an unknown SKU.
    static int PackHours(const std::string& SKU);

  private:
    static void AddToCoinByHour(float hourQuantity);
    static double EarningDivisor();
    static double CalculateCoinforHour(int hour);
};
