/*
 * Claims the shared ins pointer on Awake and releases it on destruction, giving other code access
 * to the anchors.
 */
#include "playfield/ImportantPointsRepository.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"

namespace {
engine::StaticReset reset([] { ImportantPointsRepository::ins = nullptr; });
}  // namespace

void ImportantPointsRepository::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void ImportantPointsRepository::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}
