#pragma once

namespace engine {
class GameObject;
}  // namespace engine

// Puts the request client (WebRequest: request queue, connectivity probe, network time), the
// self-contained network clock (Utility::NTPDate) and the game's API client (ServerApi) under
// keptRoot, with their scene values.
// Call it in the start scene after DevelopmentManager and LogManager exist; all three outlive scene
// loads.
void AddNetworkServices(engine::GameObject& keptRoot);
