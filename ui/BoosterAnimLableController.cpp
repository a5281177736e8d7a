#include "ui/BoosterAnimLableController.h"

void BoosterAnimLableController::SetIcon(int iconIndex) {
    if (!iconParent || iconIndex < 0 || iconIndex >= static_cast<int>(icon.size())) return;
    if (const engine::Prefab& picture = icon[static_cast<size_t>(iconIndex)])
        engine::GameObject::Instantiate(picture, iconParent.get());
}

void BoosterAnimLableController::OnDisable() {
    if (!iconParent || iconParent->childCount() == 0) return;
    engine::GameObject::Destroy(iconParent->GetChild(0));
}
