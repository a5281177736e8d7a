#include "ui/HudEvenetHandler.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"

namespace {
engine::StaticReset reset([] { HudEvenetHandler::ins = nullptr; });
}  // namespace

void HudEvenetHandler::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void HudEvenetHandler::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

engine::Routine HudEvenetHandler::OpenLoginWarning() {
    co_return;
}

void HudEvenetHandler::OpenDiamondShop(bool byOther) {
    openWindow = true;
    byOtherPage = byOther;
    if (DiamondShopWindow) DiamondShopWindow->SetActive(true);
}
