#pragma once

#include "engine/core/Component.h"

namespace engine {

// Overrides the sizes a layout group reads for this object; a negative value leaves that size
// to the object's content. ignoreLayout takes it out of its parent's layout altogether.
class LayoutElement final : public Component {
  public:
    bool ignoreLayout = false;
    float minWidth = -1;
    float minHeight = -1;
    float preferredWidth = -1;
    float preferredHeight = -1;
    float flexibleWidth = -1;
    float flexibleHeight = -1;
};

}  // namespace engine
