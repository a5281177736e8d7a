#include "progression/QuestRepository.h"

#include "engine/core/Statics.h"

namespace {
engine::StaticReset reset([] { QuestRepository::currentGloryQuest = 0; });
}  // namespace
