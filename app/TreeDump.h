#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

// The scene tree as JSON: per object its name, active flags and children, plus whatever the
// describers add for its components (the UI adds the text of text elements).
class TreeDump {
  public:
    using Describer = std::function<void(const engine::Component&, nlohmann::json&)>;

    void AddDescriber(Describer describer) { describers_.push_back(std::move(describer)); }
    // A describer called only for components of type T.
    template <class T>
    void AddDescriberFor(std::function<void(const T&, nlohmann::json&)> describe) {
        AddDescriber([describe = std::move(describe)](const engine::Component& c, nlohmann::json& out) {
            if (auto* t = dynamic_cast<const T*>(&c)) describe(*t, out);
        });
    }

    nlohmann::json Describe(const engine::GameObject& object) const;
    // The scene's root objects in order; objects waiting for destruction are left out.
    nlohmann::json DescribeRoots(const engine::Scene& scene) const;

  private:
    std::vector<Describer> describers_;
};
