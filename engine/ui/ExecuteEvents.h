#pragma once

#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace engine {

// Delivery of UI events to the handler components of an object. Only active and enabled
// components receive events; a handler that throws is logged and the frame goes on.
class ExecuteEvents {
  public:
    template <class H>
    static bool CanHandle(const GameObject* object) {
        if (!object) return false;
        for (auto& c : object->components())
            if (Receives(*c) && dynamic_cast<H*>(c.get())) return true;
        return false;
    }

    // Calls every handler of type H on the object; true when there was one.
    template <class H>
    static bool Execute(GameObject* object, const std::function<void(H&)>& call) {
        if (!object) return false;
        std::vector<std::pair<Ref<Component>, H*>> targets;
        for (auto& c : object->components())
            if (Receives(*c))
                if (auto* h = dynamic_cast<H*>(c.get())) targets.emplace_back(Ref<Component>(c.get()), h);
        for (auto& [ref, handler] : targets) {
            if (!ref || !Receives(*ref)) continue;
            try {
                call(*handler);
            } catch (const std::exception& e) {
                Debug::LogError("UI event handler on '" + object->name() + "' failed: " + e.what());
            }
        }
        return !targets.empty();
    }

    // The object itself or its nearest ancestor that has a handler of type H.
    template <class H>
    static GameObject* GetEventHandler(GameObject* start) {
        for (GameObject* o = start; o; o = o->parent())
            if (CanHandle<H>(o)) return o;
        return nullptr;
    }

    // Executes on GetEventHandler(start); returns the object that handled it.
    template <class H>
    static GameObject* ExecuteHierarchy(GameObject* start, const std::function<void(H&)>& call) {
        GameObject* handler = GetEventHandler<H>(start);
        if (handler) Execute<H>(handler, call);
        return handler;
    }

  private:
    static bool Receives(const Component& c) { return !c.destroyed() && c.isActiveAndEnabled(); }
};

}  // namespace engine
