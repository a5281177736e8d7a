#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// The 32 object layers. Default (0), TransparentFX (1), Ignore Raycast (2), Water (4) and UI (5)
// are fixed; the scene builder names the game's own layers in the free slots.
class LayerMask {
  public:
    static constexpr int kLayerCount = 32;
    static constexpr int kIgnoreRaycast = 2;

    // -1 for a name no layer has.
    static int NameToLayer(std::string_view name);
    // Empty for an unnamed or out-of-range layer.
    static std::string LayerToName(int layer);
    // Unknown names add nothing to the mask.
    static int GetMask(std::initializer_list<std::string_view> names);
    // Refused (false, with a warning) for a fixed layer or an index outside 0..31.
    static bool SetLayerName(int layer, std::string name);
    static bool Contains(int mask, int layer) {
        return layer >= 0 && layer < kLayerCount && ((static_cast<unsigned>(mask) >> layer) & 1u);
    }

    static void Reset();
};

}  // namespace engine
