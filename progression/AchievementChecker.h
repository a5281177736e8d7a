#pragma once

#include "engine/core/Component.h"

// Marks the scene's achievement object; the ladders themselves are AchievementManager's.
class AchievementChecker : public engine::Component {};
