/*
 * Keeps the reset functions in a function-local static, which exists by the first Register
 * whatever order files are initialised in.
 */
#include "engine/core/Statics.h"

#include <vector>

namespace engine {
namespace {
std::vector<std::function<void()>>& Registry() {
    static std::vector<std::function<void()>> registry;
    return registry;
}
}  // namespace

void Statics::Register(std::function<void()> reset) {
    Registry().push_back(std::move(reset));
}

void Statics::ResetAll() {
    for (auto& reset : Registry()) reset();
}

}  // namespace engine
