#include "store/CarDiscountRepository.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"

namespace {
engine::StaticReset reset([] { CarDiscountRepository::ins = nullptr; });
}  // namespace

void CarDiscountRepository::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void CarDiscountRepository::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}
