/*
 * Claims the shared ins pointer when the component wakes and gives it up when it is destroyed.
 */
#include "ui/ParentsRepository.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"

namespace {
engine::StaticReset reset([] { ParentsRepository::ins = nullptr; });
}  // namespace

void ParentsRepository::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void ParentsRepository::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}
