#pragma once

// The rescue level's state; nothing enters `waiting`.
enum class GameState : int { None = 0, Running = 1, GameOver = 2, Win = 3, waiting = 4 };
