#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "minigames/rescue/MiniConfig.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

// The box kinds' colours on the board and in the guide, whose words name them: green boxes give
// time, blue boxes score, red boxes and dynamite take them.
inline constexpr engine::Color kBoxTimer{0.25f, 0.65f, 0.3f, 1};
inline constexpr engine::Color kBoxXp{0.25f, 0.45f, 0.9f, 1};
inline constexpr engine::Color kBoxBomb{0.25f, 0.25f, 0.3f, 1};
inline constexpr engine::Color kBoxTrap{0.8f, 0.2f, 0.2f, 1};
inline constexpr engine::Color kBoxXpTrap{0.75f, 0.4f, 0.15f, 1};

// The rescue game's canvas sorts under the main game's (0), whose windows and messages show over
// it; inside its band, counted from its order, the captain (700, 960 at a win) and the tool (950)
// sort over the board, and the windows, the map and the guide over them.
inline constexpr int kRescueCanvasOrder = -2000;
inline constexpr int kRescueWindowsOrder = kRescueCanvasOrder + 1000;
inline constexpr int kRescueGuideOrder = kRescueCanvasOrder + 1100;
// The layer `object` draws on: over the captain and the tool.
void RescueLayer(engine::GameObject& object, int order = kRescueWindowsOrder);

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
