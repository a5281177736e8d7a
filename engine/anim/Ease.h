#pragma once

namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    InCirc,
    OutCirc,
    InOutCirc,
};

// The eased progress for t in [0, 1]; 0 maps to 0 and 1 to 1. Back eases overshoot.
float EaseValue(Ease ease, float t);

}  // namespace engine
