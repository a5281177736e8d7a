#pragma once

namespace engine {
class GameObject;
}

// The quests in the main scene: the quest tables and claim managers, the achievement and
// play-time trackers, the hub's quest button hidden until quests are unlocked, and the quest
// window's two lists inside the hub's quest window.
void BuildQuests(engine::GameObject& canvas);
