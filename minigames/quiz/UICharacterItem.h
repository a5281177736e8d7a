#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
class Image;
class Slider;
class Text;
}  // namespace engine

// One story character's bar on the level list: name, face and saved value.
class UICharacterItem : public engine::Component {
  public:
    engine::Ref<engine::Text> Title, progressText;
    engine::Ref<engine::Slider> progressBar;
    engine::Ref<engine::Image> image;

    void setData(const std::string& name, const std::string& sprite);
};
