#pragma once

#include "engine/core/GameObject.h"
#include "engine/world/SpriteRef.h"

// The vehicle templates of a level: the parked vehicle (isometric view) and the racing vehicle
// (top-down view). Both are placeholders: a rounded rectangle in the level's colour labelled with
// the level.
class CarTemplates {
  public:
    // Layer of parked vehicles, the layer the drop probe looks at (mask 512).
    static constexpr int kParkedCarLayer = 9;
    static constexpr float kZoomInSeconds = 0.3f;
    static constexpr float kMergeShakeSeconds = 0.45f;
    static constexpr float kHighlightedSlotScale = 0.1578202f / 0.1396639f;

    static engine::Prefab ParkedCar(int carIndex);
    static engine::Prefab RacingCar(int carIndex);
    // The picture of a level: the first sprite of its parked vehicle.
    static engine::SpriteRef ParkedArt(int carIndex);

    // The catalogue's quad-copters, which wear a turning rotor.
    static bool IsQuadCopter(int carIndex);

  private:
    static engine::Color LevelColor(int carIndex);
    // A rotor above the vehicle's picture: its bars, one showing at a time, take turns.
    static void AddRotor(engine::GameObject& car, engine::Vector2 artSize, int order);
};
