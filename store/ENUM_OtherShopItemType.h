#pragma once

// The two gold ladders of the others shop.
enum class ENUM_OtherShopItemType { carDiscount = 0, raceEarningIncreasement = 1 };
