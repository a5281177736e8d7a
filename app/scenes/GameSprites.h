#pragma once

// The game's named pictures: without art, each is a coloured shape with a short label.
class GameSprites {
  public:
    static void RegisterAll();
};
