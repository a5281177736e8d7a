#pragma once

namespace engine {

// Where content sits inside a rectangle (text alignment, layout child alignment).
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// 0 left, 0.5 centre, 1 right.
inline constexpr float HorizontalFraction(TextAnchor anchor) {
    return static_cast<float>(static_cast<int>(anchor) % 3) * 0.5f;
}
// 0 top, 0.5 middle, 1 bottom.
inline constexpr float FractionFromTop(TextAnchor anchor) {
    return static_cast<float>(static_cast<int>(anchor) / 3) * 0.5f;
}

}  // namespace engine
