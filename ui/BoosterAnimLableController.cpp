/*
 * Puts a booster icon under the label's parent for a showing and removes it when the label is
 * disabled.
 */
#include "ui/BoosterAnimLableController.h"

#include "engine/ui/Text.h"

void BoosterAnimLableController::SetIcon(int iconIndex, const std::string& caption) {
    if (!iconParent || iconIndex < 0 || iconIndex >= static_cast<int>(icon.size())) return;
    const engine::Prefab& picture = icon[static_cast<size_t>(iconIndex)];
    if (!picture) return;
    engine::GameObject* shown = engine::GameObject::Instantiate(picture, iconParent.get());
    if (caption.empty() || !shown) return;
    if (auto* label = shown->GetComponentInChildren<engine::Text>(true)) label->text = caption;
}

// Undoes one SetIcon by destroying the first child, so it relies on a single icon per showing and
// on no other child standing before it.
void BoosterAnimLableController::OnDisable() {
    if (!iconParent || iconParent->childCount() == 0) return;
    engine::GameObject::Destroy(iconParent->GetChild(0));
}
