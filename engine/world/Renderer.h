#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Anything drawn in the world: sprites, world texts, particles, skeletons. A frontend draws
// DrawOrder() in list order, which is back to front: by sorting layer, then sorting order, then
// depth (farthest first).
class Renderer : public Component {
  public:
    ~Renderer() override;

    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    // Axis-aligned world rectangle covered, for culling and picking.
    virtual Rect bounds() const = 0;
    // Depth used for sorting within one order: larger is farther from the camera.
    virtual float SortDepth() const;
    uint64_t serial() const { return serial_; }

    // Enabled renderers on active objects, back to front.
    static std::vector<Renderer*> DrawOrder();
    // True when a draws before (behind) b.
    static bool DrawsBefore(const Renderer& a, const Renderer& b);
    static const std::vector<Renderer*>& All();

  protected:
    Renderer();

  private:
    // The rank of sortingLayerName in the layer list of rankedAt_, kept so drawing looks no
    // layer up while the name and the list stay the same.
    int LayerRank() const;

    uint64_t serial_;
    mutable std::string rankedLayer_;
    mutable int layerRank_ = 0;
    mutable uint64_t rankedAt_ = 0;
};

// World-space corners of a local rectangle centred on the object, as an axis-aligned rectangle.
Rect TransformedBounds(const Component& owner, Vector2 localCenter, Vector2 localSize);

}  // namespace engine
