#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
class Image;
class SkeletonAnimation;
}  // namespace engine

// Draws a quiz figure's skin: the "body" and "head" attachments of the skin its skeleton wears
// pick the pictures "quiz_look_<body>" and "quiz_head_<head>", redrawn at each setup-pose reset.
// A sad animation greys the figure a little.
class QuizFigureLook : public engine::Component {
  public:
    engine::Ref<engine::SkeletonAnimation> skeleton;
    engine::Ref<engine::Image> body, head;

    // The skin's name parts, e.g. "tier_4+head_2"; empty before the first dressing.
    std::string Worn() const;

  protected:
    void LateUpdate() override;

  private:
    int drawn_ = 0;
};
