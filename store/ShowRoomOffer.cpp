#include "store/ShowRoomOffer.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"

namespace {
engine::StaticReset reset([] { ShowRoomOffer::ins = nullptr; });
}  // namespace

void ShowRoomOffer::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void ShowRoomOffer::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}
