#include "session/UfoManager.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "session/GameManager.h"
#include "session/UfoController.h"
#include "ui/ParentsRepository.h"

namespace {
engine::StaticReset reset([] { UfoManager::ins = nullptr; });
}  // namespace

void UfoManager::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void UfoManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void UfoManager::StartGenerateHelicopter() {
    InstantiateHelicopter(true);
}

void UfoManager::InstantiateHelicopter(bool isfirst) {
    if (!ufoPrefab) return;
    if (isfirst && GameManager::enumRaceType != ENUM_raceType::central) return;
    engine::GameObject* map = ParentsRepository::ins ? ParentsRepository::ins->map.get() : nullptr;
    engine::GameObject* ufo = engine::GameObject::Instantiate(ufoPrefab, map);
    ufo->transform().SetPosition(transform().position());
    if (!isfirst) return;
    if (auto* controller = ufo->GetComponent<UfoController>()) controller->FirstTimeAnimation();
}
