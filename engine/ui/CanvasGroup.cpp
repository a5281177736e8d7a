/*
 * Combines the active groups from an object up to the root and keeps one counter that tells
 * callers when a combined result may be out of date. Changed settings, groups made or destroyed,
 * and structure changes all raise it.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"

namespace engine {
namespace {
uint64_t version = 1;
uint64_t seenStructure = 0;
StaticReset reset([] { ++version; });
}  // namespace

CanvasGroup::CanvasGroup() {
    NoteChange();
}

CanvasGroup::~CanvasGroup() {
    NoteChange();
}

void CanvasGroup::NoteChange() {
    ++version;
}

uint64_t CanvasGroup::StateVersion() {
    if (seenStructure != GameObject::structureVersion()) {
        seenStructure = GameObject::structureVersion();
        ++version;
    }
    return version;
}

CanvasGroup::State CanvasGroup::Resolve(const GameObject& object) {
    State state;
    for (const GameObject* o = &object; o; o = o->parent()) {
        bool stop = false;
        for (CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
            if (!g->isActiveAndEnabled()) continue;
            // Each alpha is clamped before it is multiplied in, so two nested groups at 0.5 give
            // 0.25.
            state.alpha *= std::clamp(static_cast<float>(g->alpha), 0.f, 1.f);
            state.interactable = state.interactable && g->interactable;
            state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts;
            stop = stop || g->ignoreParentGroups;
        }
        // Checked after the inner loop, so other groups on the same object still count.
        if (stop) break;
    }
    return state;
}

}  // namespace engine
