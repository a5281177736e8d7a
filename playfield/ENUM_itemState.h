#pragma once

// How the shop sells a vehicle level.
enum class ENUM_itemState : int {
    interactable = 0,
    notInteractable = 1,
    byWatchingAd = 2,
    byDiamond = 3,
    lockedByInfo = 4,
    lockedUnknown = 5,
};
