#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

CanvasGroup::State CanvasGroup::Resolve(const GameObject& object) {
    State state;
    for (const GameObject* o = &object; o; o = o->parent()) {
        bool stop = false;
        for (CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
            if (!g->isActiveAndEnabled()) continue;
            state.alpha *= std::clamp(g->alpha, 0.f, 1.f);
            state.interactable = state.interactable && g->interactable;
            state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts;
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) break;
    }
    return state;
}

}  // namespace engine
