#include "progression/QuestRepository.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"

namespace {
engine::StaticReset reset([] {
    QuestRepository::ins = nullptr;
    QuestRepository::currentGloryQuest = 0;
});
}  // namespace

void QuestRepository::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void QuestRepository::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}
