/*
 * Walks game objects depth first and builds nested JSON, letting the registered describers add
 * fields for the components of each object.
 */
#include "app/TreeDump.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

nlohmann::json TreeDump::Describe(const engine::GameObject& object) const {
    nlohmann::json out = {
        {"name", object.name()},
        {"activeSelf", object.activeSelf()},
        {"activeInHierarchy", object.activeInHierarchy()},
    };
    // Describers see disabled components too, but not destroyed ones. They run before "children"
    // is set, so a describer's own value under that key would be overwritten.
    for (const auto& component : object.components())
        if (!component->destroyed())
            for (const auto& describe : describers_) describe(*component, out);
    nlohmann::json children = nlohmann::json::array();
    // A destroyed child is skipped together with everything below it.
    for (size_t i = 0; i < object.childCount(); ++i)
        if (const engine::GameObject* child = object.GetChild(i); !child->destroyed())
            children.push_back(Describe(*child));
    out["children"] = std::move(children);
    return out;
}

nlohmann::json TreeDump::DescribeRoots(const engine::Scene& scene) const {
    nlohmann::json roots = nlohmann::json::array();
    for (const engine::GameObject* root : scene.GetRootGameObjects())
        if (!root->destroyed()) roots.push_back(Describe(*root));
    return roots;
}
