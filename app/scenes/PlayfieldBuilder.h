#pragma once

#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

// The board of the main scene: the parking lot, the race path with its end line and race places,
// the scene anchors, the trash bin, the parents the playfield creates its objects under, and the
// board's managers with their scene values.
//
// World layout (units): the slots of every lot lie within x -1.3..1.3, y -2.0..2.4 around the
// lot's origin; the race path is a loop round them (x = ±2.5, y -3.3..3.6) that starts and ends
// in the middle of its left side, where the race start point and the end line stand; the race
// places stack beside it inside the loop.
void BuildPlayfield(engine::GameObject& root);

namespace playfield_layout {
inline constexpr engine::Vector2 kPathCenter{0, 0.15f};
inline constexpr float kPathHalfWidth = 2.5f;
inline constexpr float kPathHalfHeight = 3.45f;
inline constexpr float kPathCornerRadius = 0.8f;
// At a depth the drop probe sees (it starts at -0.31).
inline constexpr engine::Vector3 kRaceStartPoint{-2.5f, 0.15f, 0};
// Bottom left, clear of the quick-buy button and the booster button along the bottom edge.
inline constexpr engine::Vector3 kTrash{-2.1f, -4.3f, 0};
inline constexpr engine::Vector3 kSignsAnchor{-2.05f, 3.3f, -0.2f};
inline constexpr engine::Vector3 kBoxStart{0, 5.6f, 0};
}  // namespace playfield_layout
