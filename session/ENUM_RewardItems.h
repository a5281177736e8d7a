#pragma once

// Where a running earning boost came from.
enum class ENUM_RewardItems : int { nothing = 0, bySpine = 1, byHelicopter = 2 };
