#include "session/GameManager.h"

#include "engine/core/Statics.h"

ENUM_raceType GameManager::enumRaceType = ENUM_raceType::central;

namespace {
engine::StaticReset reset([] { GameManager::enumRaceType = ENUM_raceType::central; });
}  // namespace
