/*
 * Builds one JSON object from the registered writers and the StateSource components it finds.
 * Writers go first, so a component with the same name replaces a writer's entry.
 */
#include "engine/core/StateDump.h"

#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {
std::map<std::string, StateDump::Writer>& Writers() {
    static std::map<std::string, StateDump::Writer> writers;
    return writers;
}
}  // namespace

void StateDump::Register(const std::string& name, Writer writer) {
    Writers()[name] = std::move(writer);
}

void StateDump::Unregister(const std::string& name) {
    Writers().erase(name);
}

nlohmann::json StateDump::Collect() {
    nlohmann::json out = nlohmann::json::object();
    for (auto& [name, writer] : Writers()) out[name] = writer();
    // Without a current runtime the result holds the writers' entries alone.
    if (!Runtime::Current()) return out;
    for (StateSource* source : GameObject::FindObjectsOfType<StateSource>(true))
        out[source->StateName()] = source->DumpState();
    return out;
}

}  // namespace engine
