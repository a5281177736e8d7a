#include "ui/TourElementHandler.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"

namespace {
engine::StaticReset reset([] { TourElementHandler::ins = nullptr; });
}  // namespace

void TourElementHandler::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void TourElementHandler::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}
