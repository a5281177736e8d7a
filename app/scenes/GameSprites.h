#pragma once

// The game's named sprites as shapes: a colour and a short label, drawn when the picture table
// (resources/Sprites/pictures.json) has no picture for the name or the picture font is missing.
class GameSprites {
  public:
    static void RegisterAll();
};
