/*
 * Keeps a table of layer names indexed by layer number, which the lookups search in order and the
 * masks are built from. Slot 0 doubles as the sign that the table is filled: a lookup or rename
 * that finds it empty runs Reset first, so the fixed names are there before any use.
 */
#include "engine/world/LayerMask.h"

#include <array>

#include "engine/core/Debug.h"
#include "engine/core/Statics.h"

namespace engine {
namespace {
std::array<std::string, LayerMask::kLayerCount> names;
StaticReset reset([] { LayerMask::Reset(); });

bool IsFixed(int layer) {
    return layer == 0 || layer == 1 || layer == 2 || layer == 4 || layer == 5;
}
}  // namespace

void LayerMask::Reset() {
    names = {};
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
}

int LayerMask::NameToLayer(std::string_view name) {
    if (names[0].empty()) Reset();
    // Unnamed slots hold empty strings, so without the empty test an empty name would match the
    // first free slot.
    for (int i = 0; i < kLayerCount; ++i)
        if (!name.empty() && names[i] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (names[0].empty()) Reset();
    return layer >= 0 && layer < kLayerCount ? names[layer] : std::string();
}

int LayerMask::GetMask(std::initializer_list<std::string_view> layerNames) {
    unsigned mask = 0;
    for (auto name : layerNames) {
        int layer = NameToLayer(name);
        // Layers 4 and 5 give 16 | 32 = 48. The shift is unsigned because layer 31 reaches the
        // sign bit.
        if (layer >= 0) mask |= 1u << layer;
    }
    return static_cast<int>(mask);
}

bool LayerMask::SetLayerName(int layer, std::string name) {
    if (names[0].empty()) Reset();
    if (layer < 0 || layer >= kLayerCount || IsFixed(layer)) {
        Debug::LogWarning("Layer " + std::to_string(layer) + " cannot be named '" + name + "'");
        return false;
    }
    names[layer] = std::move(name);
    return true;
}

}  // namespace engine
