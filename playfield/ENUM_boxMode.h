#pragma once

// Delivery box kinds; 0 to 3 open into a vehicle, 4 to 9 are buttons.
enum class ENUM_boxMode : int {
    _randomBox = 0,
    _bonusBox = 1,
    _shopBox = 2,
    _ultimateBox = 3,
    _rewardBox = 4,
    _firstCross = 5,
    _secondCross = 6,
    _thirdCross = 7,
    _oneTimeOffer = 8,
    _vip = 9,
};
