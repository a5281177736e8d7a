#pragma once

// The state of one speed-reward item: resting, waiting for the bar, collectable.
enum class ENUM_boosterRewardState : int { notAvailable = 0, available = 1, complate = 2 };
