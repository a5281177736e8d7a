/*
 * Hands out property ids from one locked table shared by all callers, and reads a material's
 * floats by id.
 */
#include "engine/world/Material.h"

#include <mutex>
#include <unordered_map>

namespace engine {

int Material::PropertyToID(const std::string& name) {
    static std::mutex guard;
    static std::unordered_map<std::string, int> ids;
    std::lock_guard lock(guard);
    // The size is read before the insertion, so the first name gets 1 and the second 2; a known
    // name keeps its id.
    auto [at, added] = ids.try_emplace(name, static_cast<int>(ids.size()) + 1);
    return at->second;
}

float Material::GetFloat(int id) const {
    auto at = floats_.find(id);
    return at == floats_.end() ? 0.f : at->second;
}

}  // namespace engine
