#pragma once

#include <string>

// What a choice in the picture or flag gallery changes: the player's profile in memory and on
// the game's API. The preferences follow at the next save of the game.
class ProfileChoice {
  public:
    // Picture `id` (0-based) becomes the player's; the API hears id + 1.
    static void ChangeProfilePicture(const std::string& picture, int id);
    // Flag position `id` (0-based) becomes the player's flag number id + 1, sent to the API.
    static void ChangeProfileFlag(const std::string& picture, int id);
};
