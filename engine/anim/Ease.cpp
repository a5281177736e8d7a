/*
 * Maps linear progress to eased progress with one closed formula per curve. EaseValue clamps its
 * input first, so the formulas and helpers below it work on [0, 1]. The In and InOut bounces are
 * made from OutBounce by mirroring and halving. Nothing is kept between calls.
 */
#include "engine/anim/Ease.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
constexpr float kPi = 3.14159265358979f;
// Sets how far the back eases overshoot: InBack is below 0 until t passes kBack / (kBack + 1),
// about 0.63.
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

// Four parabola arcs that meet at their ends; each later arc shifts t to its own middle and adds
// the height of its lowest point. At t = 1 / d the first arc gives 1, and the second gives 0.25 +
// 0.75 = 1, so there is no jump.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float InOutBack(float t) {
    if (t < 0.5f) return (4 * t * t * ((kBackInOut + 1) * 2 * t - kBackInOut)) / 2;
    // u runs from -1 at the midpoint to 0 at the end. At u = -1 the result is (-1 + 2) / 2 = 0.5,
    // where the first half stops.
    float u = 2 * t - 2;
    return (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2) / 2;
}
}  // namespace

float EaseValue(Ease ease, float t) {
    // Also keeps the circular eases real: InCirc at t = 1.2 would take the root of -0.44.
    t = std::clamp(t, 0.f, 1.f);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : 1 - (2 - 2 * t) * (2 - 2 * t) / 2;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1 - (1 - t) * (1 - t) * (1 - t);
        case Ease::InOutCubic:
            return t < 0.5f ? 4 * t * t * t : 1 - std::pow(2 - 2 * t, 3.f) / 2;
        case Ease::InBack:
            return t * t * ((kBack + 1) * t - kBack);
        case Ease::OutBack: {
            float u = t - 1;
            return 1 + u * u * ((kBack + 1) * u + kBack);
        }
        case Ease::InOutBack:
            return InOutBack(t);
        case Ease::InBounce:
            return 1 - OutBounce(1 - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
        case Ease::InCirc:
            return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc:
            return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                            : (std::sqrt(1 - (2 - 2 * t) * (2 - 2 * t)) + 1) / 2;
    }
    // Reached only by a value outside the enumeration, which then eases linearly.
    return t;
}

}  // namespace engine
