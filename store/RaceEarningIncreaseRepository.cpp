#include "store/RaceEarningIncreaseRepository.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"

namespace {
engine::StaticReset reset([] { RaceEarningIncreaseRepository::ins = nullptr; });
}  // namespace

void RaceEarningIncreaseRepository::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void RaceEarningIncreaseRepository::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

STRUCT_shopItemProps RaceEarningIncreaseRepository::GetCurrenItem() const {
    return ownedItem.value_or(STRUCT_shopItemProps{});
}
