#pragma once

namespace engine {
class GameObject;
}  // namespace engine

// Fills the level-up page and the unlocked-vehicle page (windows of the hub made bare by the
// window builder) with their controllers and the objects those write.
void BuildLevelUpPage(engine::GameObject& page);
void BuildUnlockedCarPage(engine::GameObject& page);
