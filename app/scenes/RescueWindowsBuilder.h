#pragma once

#include <vector>

#include "minigames/rescue/MiniConfig.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

class Map;
class Parking;
class PopUps;

// The rescue game's pictures in the "ui" atlas: one adventure picture per level, four game-over icons.
void RegisterRescuePictures(const std::vector<MiniConfig>& levels);
// The level card, the guide, the game-over, win, repair and leave windows and the developer panel.
void BuildRescueWindows(engine::GameObject& screen, Parking& parking, PopUps& popUps);
// The scrolling level map with its 48 points, hidden until the game opens.
Map& BuildRescueMap(engine::GameObject& screen, Parking& parking, PopUps& popUps,
                    std::vector<MiniConfig> levels);
// The top of the board: its scenery by story and weather, and the captain; the captain's parent.
engine::RectTransform* BuildRescueTop(engine::GameObject& screen, PopUps& popUps);
// The sound player and its sources and clips on `object`.
void BuildRescueSound(engine::GameObject& object);
// The rescue game's own guide layer, over everything else.
void BuildRescueTutorial(engine::GameObject& screen);
