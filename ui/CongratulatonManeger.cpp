#include "ui/CongratulatonManeger.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"

namespace {
engine::StaticReset reset([] { CongratulatonManeger::ins = nullptr; });
}  // namespace

void CongratulatonManeger::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void CongratulatonManeger::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}
