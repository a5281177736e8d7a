/*
 * Copies the API client's packs and pushes them to the linked page, on enable and again at start.
 */
#include "store/DiamondShopNewManager.h"

#include "backend/ServerApi.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "store/DiamondShopNewHud.h"

namespace {
engine::StaticReset reset([] { DiamondShopNewManager::ins = nullptr; });
}  // namespace

void DiamondShopNewManager::Awake() {
    engine::ClaimFirstInstance(ins, this, engine::DuplicateRule::DestroyComponent);
}

void DiamondShopNewManager::OnEnable() {
    if (ins == this) LoadData();
}

void DiamondShopNewManager::Start() {
    if (ins == this) LoadData();
}

void DiamondShopNewManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void DiamondShopNewManager::LoadData() {
    if (ServerApi::ins) diamondShopResult = ServerApi::ins->GemShop;
    // Set before the page is called: `FillDiamondShop` calls `LoadData` while this is false, so
    // the two would otherwise call each other without end.
    resultLoaded = true;
    if (diamondHud) diamondHud->FillDiamondShop();
}
