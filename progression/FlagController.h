#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// One item of the flag gallery.
class FlagController : public engine::Component {
  public:
    engine::Ref<engine::Image> flagPicture;
    // Position in the flag list, 0-based: flag number id + 1.
    int id = 0;
    engine::Ref<engine::Text> countryNameText;

    void SetFlag(const std::string& picture, int _id, const std::string& countryName);
    // The item's button: the player's flag becomes this one and the gallery closes.
    void ChangeFlagPicture();
    const std::string& picture() const { return picture_; }

  private:
    std::string picture_;
};
