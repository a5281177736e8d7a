#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
std::vector<CanvasGroup*>& Groups() {
    static std::vector<CanvasGroup*> groups;
    return groups;
}
uint64_t version = 1;
uint64_t seenStructure = 0;
int64_t comparedFrame = -1;
StaticReset reset([] {
    ++version;
    comparedFrame = -1;
});
}  // namespace

CanvasGroup::CanvasGroup() {
    Groups().push_back(this);
    seen_ = values();
}

CanvasGroup::~CanvasGroup() {
    std::erase(Groups(), this);
    ++version;
}

uint64_t CanvasGroup::StateVersion() {
    if (Time::frameCount != comparedFrame) {
        comparedFrame = Time::frameCount;
        for (CanvasGroup* g : Groups())
            if (g->values() != g->seen_) {
                g->seen_ = g->values();
                ++version;
            }
    }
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
