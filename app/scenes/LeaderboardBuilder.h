#pragma once

namespace engine {
class GameObject;
}

// The game-server client, the leaderboard page with its tabs, lists and pinned rows, the rank
// keeper and the main screen's rank control.
void BuildLeaderboards(engine::GameObject& canvasRoot, engine::GameObject& managers);
