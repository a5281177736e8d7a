#pragma once

#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace engine {

// Calls `call(handler)` on every component of `object` that implements H. As in a typical engine,
// disabled components hear these events too; components already destroyed, and objects that are
// inactive or being destroyed, do not. Handlers may create or destroy anything meanwhile; what
// one throws is logged under `callback` and the others still hear the event.
template <class H, class F>
void SendToHandlers(GameObject& object, const char* callback, F&& call) {
    if (!object.activeInHierarchy() || object.destroyed()) return;
    std::vector<std::pair<Ref<Component>, H*>> targets;
    for (auto& c : object.components())
        if (!c->destroyed())
            if (auto* handler = dynamic_cast<H*>(c.get())) targets.emplace_back(c.get(), handler);
    // Not a structured binding: clang before 16 cannot capture one in a lambda.
    for (auto& target : targets) {
        Component* c = target.first.get();
        H* handler = target.second;
        if (c && !c->destroyed() && c->gameObject().activeInHierarchy())
            Runtime::Dispatch(*c, callback, [&] { call(*handler); });
    }
}

}  // namespace engine
