#pragma once

#include <string>

#include "app/frontend/DrawList.h"
#include "app/frontend/PictureTable.h"

namespace frontend {

// The commands that draw one picture row in a rectangle: the picture, turned to face
// `headingDegrees` when the row says which way it faces (else turned by it as it stands),
// and the badge in the tier colour at its lower right corner.
class PictureShapes {
  public:
    static void Add(DrawList& list, const Picture& picture, engine::Rect rect, engine::Color tint,
                    float headingDegrees, bool flipX, const std::string& source);

    // Turn and mirroring of a picture that faces `facing` shown heading `heading`.
    struct Pose {
        float degrees;
        bool flipX;
    };
    static Pose PoseFor(const Picture& picture, float headingDegrees);
};

}  // namespace frontend
