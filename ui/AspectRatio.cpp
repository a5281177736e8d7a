/*
 * Multiplies the ratio by n = 1, 2, 3 and so on until the product is whole to two decimals.
 */
#include "ui/AspectRatio.h"

#include <cmath>

namespace {

// Half to even, the default rounding mode.
double RoundTo(double value, double scale) {
    return std::nearbyint(value * scale) / scale;
}

}  // namespace

engine::Vector2 AspectRatio::GetAspectRatio(int x, int y, bool /*debug*/) {
    if (x <= 0 || y <= 0) return {0, 0};
    const float f = static_cast<float>(x) / static_cast<float>(y);
    if (!std::isfinite(f)) return {0, 0};
    double p = f;
    int n = 1;
    // For 1920 x 1080, n = 1 gives 1.78 against 2 and fails; n = 9 gives 16.00, so the result is
    // (16, 9).
    for (; n <= kMaxSteps; ++n) {
        p = static_cast<double>(f * static_cast<float>(n));
        if (RoundTo(p, 100) == std::nearbyint(p)) break;
    }
    // A loop that runs out leaves n at 1001, hence the min.
    return {static_cast<float>(RoundTo(p, 100)), static_cast<float>(std::min(n, kMaxSteps))};
}
