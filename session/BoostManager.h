#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "session/ENUM_wrapState.h"

// The boosts tab: three time warps for diamonds, each showing what it would pay now.
class BoostManager : public engine::Component {
  public:
    static constexpr int kFourHourPrice = 45;
    static constexpr int kOneDayPrice = 225;
    static constexpr int kTwoDayPrice = 400;

    engine::Ref<engine::Text> FourDayCostTxt;
    engine::Ref<engine::Text> OneDayCostTxt;
    engine::Ref<engine::Text> TwoDayCostTxt;
    // The base income per second measured when the tab was shown.
    double incomPerSec = 0;
    int ratioDivision = 1;

    void UpdateCosts(const std::string& _fourDayCost, const std::string& _oneDayCost,
                     const std::string& _twoDayCost);
    void FourDayWrap();
    void OneDayWrap();
    void TwoDayWrap();
    // Measures the income and writes the three amounts.
    void Refresh();

  protected:
    void OnEnable() override;

  private:
    void Buy(int price, const char* event, ENUM_wrapState view, double seconds);
};
