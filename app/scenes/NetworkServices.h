#pragma once

namespace engine {
class GameObject;
}  // namespace engine

// Puts the request client (WebRequest: request queue, connectivity probe, network time) and
// the self-contained network clock (Utility::NTPDate) under keptRoot, with their scene values.
// Call it in the start scene after DevelopmentManager and LogManager exist; both components
// outlive scene loads.
void AddNetworkServices(engine::GameObject& keptRoot);
