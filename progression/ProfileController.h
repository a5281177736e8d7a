#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Image.h"

// One item of the picture gallery.
class ProfileController : public engine::Component {
  public:
    engine::Ref<engine::Image> profilePicture;
    // Position in the picture list, 0-based.
    int id = 0;

    void SetPictureAndId(const std::string& picture, int _id);
    // The item's button: the player's picture becomes this one and the gallery closes.
    void ChangeProfilePicture();
    const std::string& picture() const { return picture_; }

  private:
    std::string picture_;
};
